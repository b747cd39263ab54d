/*
 * Splits an engine command at blanks outside quotes and drops the quote characters. Element 0
 * keeps the whole command, so arguments start at index 1.
 */
#include "aclcore/AclArguments.h"

std::vector<std::string> SplitAclCommand(std::string_view command)
{
    std::vector<std::string> arguments;
    arguments.emplace_back(command);
    std::string current;
    bool currentHasText = false;
    bool quoted = false;
    // A leading blank still splits, since '\0' is not a blank: " x" gives " x", "", "x".
    char previous = '\0';  // the first character has no blank before it
    for (const char c : command) {
        // A blank right after a blank joins the next argument: "a  b" gives "a  b", "a", " b".
        if (c == ' ' && !quoted && previous != ' ') {
            arguments.push_back(std::move(current));
            current.clear();
            currentHasText = false;
        } else if (c == '"') {
            quoted = !quoted;
        } else {
            current += c;
            currentHasText = true;
        }
        previous = c;
    }
    // Quotes add no text, so "a \"\"" also ends without an empty last argument.
    if (currentHasText) {
        arguments.push_back(std::move(current));
    }
    return arguments;
}
