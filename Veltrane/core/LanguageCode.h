#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

// One row of the Office language table: a language's name and its four-hex-digit code as it
// appears in the runtimes' product codes.
struct LanguageCode {
    LanguageCode(std::string name, std::string code) : name(std::move(name)), code(std::move(code)) {}

    std::string name;
    std::string code;
};

using LanguageTable = std::vector<LanguageCode>;

// A new table of the 13 languages on every call, "Default" first.
std::shared_ptr<LanguageTable> MakeLanguageTable();

// The number as at least four upper-case hexadecimal digits: 1033 gives "0409".
std::string FormatLanguageCode(int languageId);

// Asks whether one language is installed; on true, path holds where.
using LanguageQuery = std::function<bool(const LanguageCode& language, std::string& path)>;

// Asks query first for the row whose code is languageId (when it is above 0 and names a row),
// then for every row in table order, that row again included. Gives the path of the first
// language that answers, or "" when none does.
std::string FindInLanguageOrder(int languageId, const LanguageTable& table, const LanguageQuery& query);
