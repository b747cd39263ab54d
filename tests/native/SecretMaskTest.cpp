/*
 * Checks MaskSecrets on a table of lines. Whatever follows each /pwd, in any letter case and even
 * with no space between, becomes eight asterisks up to white space or a closing quote. A quote
 * left open masks to the end and gains no closing quote, while /pw or a /pwd with nothing after it
 * stays unchanged.
 */
#include <gtest/gtest.h>

#include "core/SecretMask.h"

TEST(MaskSecrets, HidesEveryDatabasePassword)
{
    struct Case {
        const char* line;
        const char* masked;
    } cases[] = {
        {"Command line: db.mdb", "Command line: db.mdb"},
        {"db.mdb /pwd secret /x", "db.mdb /pwd ******** /x"},
        {"db.mdb /PWD secret", "db.mdb /PWD ********"},
        {"db.mdb /Pwd \"two words\" /x", "db.mdb /Pwd \"********\" /x"},
        {"db.mdb /pwd \"unterminated rest", "db.mdb /pwd \"********"},
        {"db.mdb /pwd\tsecret", "db.mdb /pwd\t********"},
        {"a /pwd one b /pwd two", "a /pwd ******** b /pwd ********"},
        {"db.mdb /pwd", "db.mdb /pwd"},
        {"db.mdb /pwd   ", "db.mdb /pwd   "},
        {"/pwdsecret", "/pwd********"},
        {"/pw x", "/pw x"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(MaskSecrets(c.line), c.masked);
    }
}
