/*
 * Implements the forward-only cursor. Reads move position towards end, which is the text length
 * capped at INT_MAX; Rest only looks at the text.
 */
#include "core/TextScanner.h"

#include <limits>
#include <stdexcept>

TextScanner::TextScanner(std::string source) : text(std::move(source))
{
    // The cursor is an int by design; a text beyond that range is scanned up to its limit.
    const auto limit = static_cast<std::size_t>(std::numeric_limits<int>::max());
    end = static_cast<int>(text.size() < limit ? text.size() : limit);
}

std::string TextScanner::Read(Predicate pred, bool whileMatching)
{
    const int start = position;
    // Stops at end or at the first character whose test differs from whileMatching;
    // ReadUntil(IsSpace) on "ab c" returns "ab" and leaves the cursor on the blank.
    while (position < end && pred(text[static_cast<std::size_t>(position)]) == whileMatching) {
        ++position;
    }
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(position - start));
}

std::string TextScanner::ReadWhitespace()
{
    return Read(IsSpace, true);
}

bool TextScanner::Expect(char c)
{
    if (position < end && text[static_cast<std::size_t>(position)] == c) {
        ++position;
        return true;
    }
    // The message is built only on failure; at the end of the text it stops after the quote that
    // opens the found character.
    std::string message = "Expected next character to be '";
    message += c;
    message += "', but it was '";
    if (position < end) {
        message += text[static_cast<std::size_t>(position)];
        message += "'";
    }
    throw std::runtime_error(message);
}

std::string TextScanner::Rest() const
{
    if (position >= end) {
        return {};
    }
    return text.substr(static_cast<std::size_t>(position), static_cast<std::size_t>(end - position));
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsSwitchWordEnd(char c)
{
    // A tab does not end a switch word, so "-CAPTURE\tx" reads as one word.
    return c == ' ' || c == '=';
}

bool IsQuote(char c)
{
    return c == '"';
}
