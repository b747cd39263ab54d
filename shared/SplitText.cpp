/*
 * Walks the text one piece at a time: it skips a run of delimiters, takes everything up to the
 * next delimiter, trims trailing spaces and appends the piece.
 */
#include "shared/SplitText.h"

std::size_t Split(std::string_view text, std::string_view delimiters, std::vector<std::string>& list)
{
    std::size_t count = 0;
    std::size_t position = 0;
    for (;;) {
        const std::size_t start = text.find_first_not_of(delimiters, position);
        if (start == std::string_view::npos) {
            return count;
        }
        const std::size_t end = text.find_first_of(delimiters, start);
        std::string piece(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        const std::size_t lastKept = piece.find_last_not_of(' ');
        piece.erase(lastKept == std::string::npos ? 0 : lastKept + 1);
        list.push_back(std::move(piece));
        ++count;
        if (end == std::string_view::npos) {
            return count;
        }
        position = end;
    }
}
