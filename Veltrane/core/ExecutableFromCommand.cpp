/*
 * Returns the executable path at the head of a shell command, quoted or not, without the leading
 * blanks or the arguments.
 */
#include "core/ExecutableFromCommand.h"

#include "core/TextScanner.h"

std::string ExecutableFromCommand(const std::string& command)
{
    TextScanner scanner(command);
    scanner.SkipWhitespace();
    TextScanner::Predicate pathEnd = IsSpace;
    if (!scanner.AtEnd() && IsQuote(scanner.Peek())) {
        scanner.Expect('"');
        pathEnd = IsQuote;
    }
    return scanner.ReadUntil(pathEnd);
}
