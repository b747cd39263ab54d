/*
 * Copies a log line and replaces each value that follows "/pwd", in any letter case, with a fixed
 * run of asterisks.
 */
#include "core/SecretMask.h"

#include "shared/TextCompare.h"
#include "core/TextScanner.h"

namespace {

constexpr char passwordSwitch[] = "/pwd";
constexpr std::size_t passwordSwitchLength = sizeof(passwordSwitch) - 1;
constexpr char mask[] = "********";

}  // namespace

std::string MaskSecrets(const std::string& line)
{
    std::string result;
    result.reserve(line.size());
    std::size_t i = 0;
    while (i < line.size()) {
        if (line.size() - i < passwordSwitchLength ||
            !EqualsIgnoreCase(std::string_view(line).substr(i, passwordSwitchLength), passwordSwitch)) {
            result += line[i++];
            continue;
        }
        // The switch keeps its own letter case, along with the blanks that follow it.
        result.append(line, i, passwordSwitchLength);
        i += passwordSwitchLength;
        while (i < line.size() && IsSpace(line[i])) {
            result += line[i++];
        }
        if (i < line.size() && IsQuote(line[i])) {
            // Quoted: /pwd "my secret" x becomes /pwd "********" x; with no closing quote, the
            // rest of the line is masked and no closing quote is added.
            const std::size_t close = line.find('"', i + 1);
            const std::size_t valueEnd = close == std::string::npos ? line.size() : close + 1;
            result += '"';
            result += mask;
            if (close != std::string::npos) {
                result += '"';
            }
            i = valueEnd;
        } else if (i < line.size()) {
            // Unquoted: the run up to the next white space is dropped, so "/PWD abc x" gives "/PWD
            // ******** x", and "/pwdabc" masks "abc" as well.
            while (i < line.size() && !IsSpace(line[i])) {
                ++i;
            }
            result += mask;
        }
    }
    return result;
}
