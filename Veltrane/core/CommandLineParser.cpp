/*
 * Reads the switches at the front of a command line into CommandLineOptions and keeps the rest of
 * the line. Parse walks the text with one TextScanner and passes each word that starts with '-' to
 * HandleSwitch. HandleSwitch finds the word in switchRules by name, ignoring case, and reads a
 * number or quoted value if the switch takes one. Then it calls the rule's apply function. Each
 * value reader leaves the shared cursor past the value and the white space after it, which is
 * where Parse looks for the next '-'.
 */
#include "core/CommandLineParser.h"

#include <climits>

#include "shared/TextCompare.h"

namespace {

enum class SwitchKind { Flag, Number, Quoted };

struct SwitchRule {
    const char* name;
    SwitchKind kind;
    void (*apply)(CommandLineOptions&, const std::string& value);
};

// Order matters only in that the first match wins; the names are all different.
const SwitchRule switchRules[] = {
    {"-OPENKEYS", SwitchKind::Flag, [](CommandLineOptions& o, const std::string&) { o.openKeys = true; }},
    {"-CAPTURE", SwitchKind::Flag, [](CommandLineOptions& o, const std::string&) { o.capture = true; }},
    {"-RESTORE", SwitchKind::Flag, [](CommandLineOptions& o, const std::string&) { o.restore = true; }},
    {"-NOPROGRESS", SwitchKind::Flag, [](CommandLineOptions& o, const std::string&) { o.noProgress = true; }},
    {"-MIN", SwitchKind::Flag, [](CommandLineOptions& o, const std::string&) { o.showCommand = 2; }},
    {"-NORMAL", SwitchKind::Flag, [](CommandLineOptions& o, const std::string&) { o.showCommand = 1; }},
    {"-LOGGING", SwitchKind::Flag, [](CommandLineOptions& o, const std::string&) { o.logging = true; }},
    {"-SUBFOLDERS", SwitchKind::Flag, [](CommandLineOptions& o, const std::string&) { o.subfolders = true; }},
    {"-WINDOWSPROFILE", SwitchKind::Flag, [](CommandLineOptions& o, const std::string&) { o.windowsProfile = true; }},
    {"-WAITFORACCESSTOCLOSE", SwitchKind::Flag,
     [](CommandLineOptions& o, const std::string&) { o.waitForAccessToClose = true; }},
    {"-LANG", SwitchKind::Number,
     [](CommandLineOptions& o, const std::string& v) {
         // A 0 never replaces a language given earlier.
         if (!v.empty() && ParseLeadingInt(v) != 0) {
             // Any other result replaces the language, a negative one included; "abc" parses to 0
             // and is ignored as well.
             o.languageId = ParseLeadingInt(v);
         }
     }},
    // The edition is fixed when the program is built; the number is read and dropped.
    {"-VER", SwitchKind::Number, [](CommandLineOptions&, const std::string&) {}},
    {"-WAIT", SwitchKind::Number,
     [](CommandLineOptions& o, const std::string& v) {
         if (!v.empty()) {
             // An empty value keeps the earlier wait; a value with no leading digits, such as
             // "abc", sets it to 0.
             o.waitMs = ParseLeadingInt(v);
         }
     }},
    {"-CMD", SwitchKind::Quoted, [](CommandLineOptions& o, const std::string& v) { o.cmdKey = v; }},
    {"-VALUE", SwitchKind::Quoted, [](CommandLineOptions& o, const std::string& v) { o.valueName = v; }},
    {"-TRUSTEDFOLDER", SwitchKind::Quoted, [](CommandLineOptions& o, const std::string& v) { o.trustedFolder = v; }},
    {"-SECFILE", SwitchKind::Quoted, [](CommandLineOptions& o, const std::string& v) { o.secFile = v; }},
};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

bool CommandLineParser::Parse(const std::string& commandLine, CommandLineOptions& options)
{
    TextScanner scanner(commandLine);
    scanner.SkipWhitespace();
    // Switches are read only at the front: the first word that does not start with '-' ends them,
    // and the text from that word on becomes parsedCommandLine.
    while (!scanner.AtEnd() && scanner.Peek() == '-') {
        // A word ends at a blank or '=', so "-WAIT=5" gives "-WAIT" and leaves "=5" for the value
        // reader.
        const std::string word = scanner.ReadUntil(IsSwitchWordEnd);
        HandleSwitch(word, scanner, options);
        scanner.SkipWhitespace();
    }
    options.parsedCommandLine = scanner.Rest();
    return true;
}

void CommandLineParser::HandleSwitch(const std::string& word, TextScanner& scanner, CommandLineOptions& options)
{
    for (const SwitchRule& rule : switchRules) {
        if (!EqualsIgnoreCase(word, rule.name)) {
            continue;
        }
        switch (rule.kind) {
        case SwitchKind::Flag:
            rule.apply(options, {});
            break;
        case SwitchKind::Number:
            rule.apply(options, ReadNumberValue(scanner));
            break;
        case SwitchKind::Quoted:
            rule.apply(options, ReadQuotedValue(scanner));
            break;
        }
        return;
    }
    // An unknown word consumes no value, so in "-FOO=1 x" the scanner stops at '=', which is not
    // '-', and "=1 x" becomes the remaining command line.
    if (log.IsEnabled()) {
        log.Write("Unknown command encountered: " + word);
    }
}

// After the word come optional white space, a required '=' (Expect throws without it), and
// optional white space, then every character up to the next white space; "-WAIT = 500 db" gives
// "500".
std::string ReadNumberValue(TextScanner& scanner)
{
    scanner.SkipWhitespace();
    scanner.Expect('=');
    scanner.SkipWhitespace();
    std::string value = scanner.ReadUntil(IsSpace);
    scanner.SkipWhitespace();
    return value;
}

// Works like ReadNumberValue, but the value must be in double quotes and runs to the next quote
// with no escapes, so it may hold blanks; a missing '=' or a missing quote throws.
std::string ReadQuotedValue(TextScanner& scanner)
{
    scanner.SkipWhitespace();
    scanner.Expect('=');
    scanner.SkipWhitespace();
    scanner.Expect('"');
    std::string value = scanner.ReadUntil(IsQuote);
    scanner.Expect('"');
    scanner.SkipWhitespace();
    return value;
}

int ParseLeadingInt(const std::string& value)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) {
        negative = value[i] == '-';
        ++i;
    }
    // With no digit after the optional sign, as in "", "+" or "x1", the result is 0.
    if (i >= value.size() || !IsDigit(value[i])) {
        return 0;
    }
    // Accumulate towards the sign's limit so that INT_MIN itself is reachable.
    long long magnitude = 0;
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    for (; i < value.size() && IsDigit(value[i]); ++i) {
        magnitude = magnitude * 10 + (value[i] - '0');
        // Clamping at each step keeps magnitude small, so "99999999999" ends at INT_MAX and
        // "-2147483648" at INT_MIN.
        if (magnitude >= limit) {
            magnitude = limit;
            // Skip the remaining digits: the value saturates.
        }
    }
    return negative ? static_cast<int>(-magnitude) : static_cast<int>(magnitude);
}
