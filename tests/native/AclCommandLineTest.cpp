/*
 * Drives ParseAclCommandLine end to end. Each command string is split by SplitAclCommand and
 * parsed into a fresh AclCommand while stdout is captured, and the test then checks the return
 * code, the printed text and the engine fields the parser filled in. The codes seen here are 0 for
 * an accepted line, 1 for help, 2 when either pointer is null and 3 for any rejected line. Each
 * rejection prints its own message lines, mostly followed by the shared hint. ACE parameters are
 * checked field by field: trustee, SID flag, permissions, inheritance bits, access mode and which
 * list the entry joins.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aclcore/AclArguments.h"
#include "aclcore/AclCommand.h"
#include "aclcore/AclCommandLine.h"
#include "aclcore/AclConstants.h"

namespace {

// Closes each command-line error message. An object that cannot be set is reported without it, as
// the empty-name case below shows, while a refused ACE still gets it.
const std::string Hint = "\nType 'AclEngine -help' for help.\n";

struct Parsed {
    // Starts at -1, which is not among the codes the parser is seen to return here.
    int result = -1;
    std::string output;
};

// Arguments are split the same way the tool splits them, so element 0 holds the whole line and the
// options start at element 1. Capture wraps only the parse call, so the output is exactly what the
// parser printed.
Parsed Parse(const std::string& command, AclCommand& engine)
{
    const std::vector<std::string> arguments = SplitAclCommand(command);
    testing::internal::CaptureStdout();
    Parsed parsed;
    parsed.result = ParseAclCommandLine(&arguments, &engine);
    parsed.output = testing::internal::GetCapturedStdout();
    return parsed;
}

TEST(AclCommandLine, TheRepairCommandParsesToItsRequest)
{
    AclCommand engine;
    const Parsed parsed = Parse(
        "-on \"HKEY_LOCAL_MACHINE\\SOFTWARE\\CLASSES\\.ACCDB\" -ot reg -actn ace -ace \"n:S-1-5-32-545;p:full;s:y\" "
        "-actn clear -clr \"dacl,sacl\"",
        engine);
    EXPECT_EQ(parsed.result, 0);
    EXPECT_EQ(parsed.output, "");
    EXPECT_EQ(engine.objectName, "HKEY_LOCAL_MACHINE\\SOFTWARE\\CLASSES\\.ACCDB");
    EXPECT_EQ(engine.objectType, 4);
    // 0x31 is the ace bit 0x1 plus the dacl clear bit 0x10 and the sacl clear bit 0x20, the values
    // seen one by one in the next test.
    EXPECT_EQ(engine.actions, 0x31u);
    EXPECT_EQ(engine.daclAceCount, 1);
    EXPECT_EQ(engine.saclAceCount, 0);
    ASSERT_EQ(engine.aceList.size(), 1u);
    const CACE& ace = *engine.aceList[0];
    EXPECT_EQ(ace.trustee.name, "S-1-5-32-545");
    EXPECT_TRUE(ace.trustee.isSid);
    EXPECT_EQ(ace.permissions, "full");
    // No i: entry was given, so inheritance stays 0 and is marked as not specified; AddACE only
    // checks inheritance that is marked as given.
    EXPECT_EQ(ace.inheritance, 0u);
    EXPECT_FALSE(ace.inheritanceSpecified);
    EXPECT_EQ(ace.accessMode, AccessModeSet);
    EXPECT_EQ(ace.aclType, AclTypeDacl);
    // The mask is still 0 after parsing: permission words become bits only later, in
    // BuildAccessMasks.
    EXPECT_EQ(ace.accessMask, 0u);
}

TEST(AclCommandLine, AcceptedCommands)
{
    struct Case {
        std::string command;
        std::string objectName;
        int objectType;
        std::uint32_t actions;
    };
    // Options and keywords match in any letter case. Name and type reach the engine only together:
    // a name with no -ot, or an empty name, leaves the object unset. The clear bits need both
    // -actn clear and a -clr list, in either order; either one alone sets no bit, while -actn ace
    // alone sets 0x1. A repeated -on keeps the last name.
    const std::vector<Case> cases = {
        {"-ot reg -on x", "x", 4, 0},
        {"-ON x -OT REG", "x", 4, 0},
        {"-on x", "", 0, 0},  // no type: the object is not set
        {"-clr dacl,sacl -actn clear", "", 0, 0x30},
        {"-actn clear -clr sacl,dacl", "", 0, 0x30},
        {"-actn clear", "", 0, 0},
        {"-clr dacl", "", 0, 0},
        {"-actn clear -clr dacl", "", 0, 0x10},
        {"-clr SACL -actn CLEAR", "", 0, 0x20},
        {"-actn ace", "", 0, 0x1},
        {"-on a -on b -ot reg", "b", 4, 0},
        {"-on \"\" -ot reg", "", 0, 0},  // an empty name never reaches the engine
    };
    for (const Case& c : cases) {
        AclCommand engine;
        const Parsed parsed = Parse(c.command, engine);
        EXPECT_EQ(parsed.result, 0) << c.command << "\n" << parsed.output;
        EXPECT_EQ(engine.objectName, c.objectName) << c.command;
        EXPECT_EQ(engine.objectType, c.objectType) << c.command;
        EXPECT_EQ(engine.actions, c.actions) << c.command;
    }
}

TEST(AclCommandLine, ErrorsWriteOneMessageAndGiveCode3)
{
    struct Case {
        std::string command;
        std::string output;
    };
    // Empty input prints only the hint. A leading blank makes the first argument empty, so the
    // option named in the message is empty too. An option followed straight by another option has
    // no parameter. An -ace parameter with one entry or with seven entries is refused as a wrong
    // count. Each entry must be key:value with exactly one colon, a known key and a valid value,
    // and an empty entry between two separators is refused. Errors found by AddACE print its own
    // line first, then the processing error, then the hint.
    const std::vector<Case> cases = {
        {"", Hint + "\n"},
        {"-on", "ERROR in command line: No parameter found for option -on!" + Hint + "\n"},
        {"-on -ot reg", "ERROR in command line: No parameter found for option -on!" + Hint + "\n"},
        {"-ot file", "ERROR in command line: Invalid object type specified: file!" + Hint + "\n"},
        {"-actn list", "ERROR in command line: Invalid action specified: list!" + Hint + "\n"},
        {"-clr owner", "ERROR in command line: Invalid parameter for option -clr specified: owner!" + Hint + "\n"},
        {"-rec yes", "ERROR in command line: Invalid option specified: -rec!" + Hint + "\n"},
        {"x y", "ERROR in command line: Invalid option specified: x!" + Hint + "\n"},
        {" -on x", "ERROR in command line: No parameter found for option !" + Hint + "\n"},
        {"-ot reg -on \"\" -actn ace",
         "ERROR while processing command line: object (name, type):  could not be set!\n\n"},
        {"-ace n:x", "ERROR in command line: Invalid number of entries in parameter for option -ace specified: n:x!" +
                         Hint + "\n"},
        {"-ace a:1;b:2;c:3;d:4;e:5;f:6;g:7",
         "ERROR in command line: Invalid number of entries in parameter for option -ace specified: "
         "a:1;b:2;c:3;d:4;e:5;f:6;g:7!" + Hint + "\n"},
        {"-ace n:x;full",
         "ERROR in command line: Invalid entry full in a parameter option -ace specified: n:x;full!" + Hint + "\n"},
        {"-ace n:x;p:", "ERROR in command line: Invalid entry p: in a parameter option -ace specified: n:x;p:!" +
                            Hint + "\n"},
        {"-ace n:x;p:a:b",
         "ERROR in command line: Invalid entry p:a:b in a parameter option -ace specified: n:x;p:a:b!" + Hint + "\n"},
        {"-ace n:x;;p:full",
         "ERROR in command line: Invalid entry  in a parameter option -ace specified: n:x;;p:full!" + Hint + "\n"},
        {"-ace n:x;s:maybe",
         "ERROR in command line: Invalid SID entry s:maybe in a parameter option -ace specified: n:x;s:maybe!" + Hint +
             "\n"},
        {"-ace n:x;i:so,xx",
         "ERROR in command line: Invalid inheritance entry i:so,xx in a parameter option -ace specified: n:x;i:so,xx!" +
             Hint + "\n"},
        {"-ace n:x;m:allow",
         "ERROR in command line: Invalid access mode entry m:allow in a parameter option -ace specified: "
         "n:x;m:allow!" + Hint + "\n"},
        {"-ace n:x;w:both",
         "ERROR in command line: Invalid ACL type (where) entry w:both in a parameter option -ace specified: "
         "n:x;w:both!" + Hint + "\n"},
        {"-ace n:x;q:1", "ERROR in command line: Invalid entry q:1 in a parameter option -ace specified: n:x;q:1!" +
                             Hint + "\n"},
        {"-ace p:full;s:y",
         "ERROR: AddACE: No trustee specified.\n"
         "ERROR while processing command line: ACE: p:full;s:y could not be set!\n" + Hint + "\n"},
        {"-ace n:x;m:aud_succ",
         "ERROR: AddACE: Invalid access mode for this ACL type specified.\n"
         "ERROR while processing command line: ACE: n:x;m:aud_succ could not be set!\n" + Hint + "\n"},
        {"-ace n:x;w:sacl;m:grant",
         "ERROR: AddACE: Invalid access mode for this ACL type specified.\n"
         "ERROR while processing command line: ACE: n:x;w:sacl;m:grant could not be set!\n" + Hint + "\n"},
    };
    for (const Case& c : cases) {
        AclCommand engine;
        const Parsed parsed = Parse(c.command, engine);
        EXPECT_EQ(parsed.result, 3) << c.command;
        EXPECT_EQ(parsed.output, c.output) << c.command;
    }
}

TEST(AclCommandLine, AceEntries)
{
    struct Case {
        std::string parameter;
        bool isSid;
        std::string permissions;
        std::uint32_t inheritance;
        int accessMode;
        int aclType;
    };
    // Keys and the s: and m: values match in any case, and a repeated key keeps its last value, so
    // s:y;s:n ends with no SID. The words so, sc, np and io together give bits 0xF, sc alone gives
    // 0x2, and a trailing comma adds nothing. aud_succ,aud_fail together give the both-audit mode.
    // Without w:sacl an entry goes to the DACL, and only that list's count rises.
    const std::vector<Case> cases = {
        {"n:x;s:Y", true, "", 0, AccessModeSet, AclTypeDacl},
        {"n:x;s:y;s:n", false, "", 0, AccessModeSet, AclTypeDacl},  // the last value holds
        {"N:x;P:read,notify;I:so,sc,np,io", false, "read,notify", 0xF, AccessModeSet, AclTypeDacl},
        {"n:x;m:grant", false, "", 0, AccessModeGrant, AclTypeDacl},
        {"n:x;m:DENY", false, "", 0, AccessModeDeny, AclTypeDacl},
        {"n:x;m:revoke;w:sacl", false, "", 0, AccessModeRevoke, AclTypeSacl},
        {"n:x;m:aud_succ;w:sacl", false, "", 0, AccessModeAuditSuccess, AclTypeSacl},
        {"n:x;m:aud_fail;w:sacl", false, "", 0, AccessModeAuditFailure, AclTypeSacl},
        {"n:x;m:aud_succ,aud_fail;w:sacl", false, "", 0, AccessModeAuditBoth, AclTypeSacl},
        {"n:x;i:sc,", false, "", 0x2, AccessModeSet, AclTypeDacl},
        {"n:x;n:y", false, "", 0, AccessModeSet, AclTypeDacl},
    };
    for (const Case& c : cases) {
        AclCommand engine;
        const Parsed parsed = Parse("-ace \"" + c.parameter + "\"", engine);
        ASSERT_EQ(parsed.result, 0) << c.parameter << "\n" << parsed.output;
        ASSERT_EQ(engine.aceList.size(), 1u);
        const CACE& ace = *engine.aceList[0];
        EXPECT_EQ(ace.trustee.isSid, c.isSid) << c.parameter;
        EXPECT_EQ(ace.permissions, c.permissions) << c.parameter;
        EXPECT_EQ(ace.inheritance, c.inheritance) << c.parameter;
        // Every case here that names inheritance yields nonzero bits, so the specified flag can be
        // read off the expected value.
        EXPECT_EQ(ace.inheritanceSpecified, c.inheritance != 0) << c.parameter;
        EXPECT_EQ(ace.accessMode, c.accessMode) << c.parameter;
        EXPECT_EQ(ace.aclType, c.aclType) << c.parameter;
        EXPECT_EQ(engine.daclAceCount, c.aclType == AclTypeDacl ? 1 : 0);
        EXPECT_EQ(engine.saclAceCount, c.aclType == AclTypeSacl ? 1 : 0);
    }
    AclCommand engine;
    ASSERT_EQ(Parse("-ace n:x;n:y", engine).result, 0);
    // Of two n: entries the later one names the trustee.
    EXPECT_EQ(engine.aceList[0]->trustee.name, "y");
}

TEST(AclCommandLine, HelpAndMissingPieces)
{
    AclCommand engine;
    // Help returns 1 even with other options after it, and -? does the same.
    const Parsed help = Parse("-HELP -on x", engine);
    EXPECT_EQ(help.result, 1);
    EXPECT_FALSE(help.output.empty());
    EXPECT_EQ(Parse("-? x", engine).result, 1);

    const std::vector<std::string> arguments = SplitAclCommand("-on x");
    // A null argument list or a null engine gives 2.
    EXPECT_EQ(ParseAclCommandLine(nullptr, &engine), 2);
    EXPECT_EQ(ParseAclCommandLine(&arguments, nullptr), 2);
}

}  // namespace
