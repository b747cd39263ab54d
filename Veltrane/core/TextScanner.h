#pragma once

#include <string>

// A forward-only cursor over its own copy of a text, for the command line and shell commands.
class TextScanner {
public:
    using Predicate = bool (*)(char);

    explicit TextScanner(std::string text);

    // Takes characters while pred(c) == whileMatching; returns them ("" when none).
    std::string Read(Predicate pred, bool whileMatching);
    std::string ReadUntil(Predicate pred) { return Read(pred, false); }
    std::string ReadWhitespace();
    void SkipWhitespace() { ReadWhitespace(); }

    // Moves past c when it is the next character; otherwise throws std::runtime_error with
    // "Expected next character to be '<c>', but it was '<found>'" (nothing after the last
    // quote's opening when the text has ended).
    bool Expect(char c);

    // The text from the cursor to the end; the cursor stays.
    std::string Rest() const;

    bool AtEnd() const { return position >= end; }
    // The next character; only meaningful when !AtEnd().
    char Peek() const { return text[static_cast<std::size_t>(position)]; }
    int Position() const { return position; }

private:
    std::string text;
    int position = 0;
    int end = 0;
};

// blank, tab, line feed, vertical tab, form feed, carriage return; no byte from 0x80 up.
bool IsSpace(char c);
// A switch word ends at a blank or "=", not at a tab.
bool IsSwitchWordEnd(char c);
bool IsQuote(char c);
