#include "core/LanguageCode.h"

#include <cstdio>

std::shared_ptr<LanguageTable> MakeLanguageTable()
{
    return std::make_shared<LanguageTable>(LanguageTable{
        {"Default", "0000"},
        {"English", "0409"},
        {"French", "040C"},
        {"Arabic", "0401"},
        {"Chinese Simplified", "0004"},
        {"Chinese Traditional", "7C04"},
        {"German", "0407"},
        {"Hebrew", "040D"},
        {"Italian", "0410"},
        {"Japanese", "0411"},
        {"Korean", "0412"},
        {"Spanish", "0C0A"},
        {"Thai", "041E"},
    });
}

std::string FormatLanguageCode(int languageId)
{
    // A negative number prints as its two's-complement bit pattern, which names no row either.
    char text[32] = {};
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned int>(languageId));
    return text;
}

std::string FindInLanguageOrder(int languageId, const LanguageTable& table, const LanguageQuery& query)
{
    // Each question starts from an empty path, so nothing of an earlier answer can leak into it.
    std::string path;
    const auto installed = [&](const LanguageCode& language) {
        path.clear();
        return query(language, path);
    };
    if (languageId > 0) {
        const std::string code = FormatLanguageCode(languageId);
        for (const LanguageCode& language : table) {
            if (language.code == code) {
                if (installed(language)) {
                    return path;
                }
                break;
            }
        }
    }
    for (const LanguageCode& language : table) {
        if (installed(language)) {
            return path;
        }
    }
    return {};
}
