#include "localization/SystemLanguage.h"

#include <array>

namespace game {
namespace {

constexpr std::array<const char*, SYSTEM_LANGUAGE_COUNT> NAMES = {
    "Afrikaans",
    "Arabic",
    "Basque",
    "Belarusian",
    "Bulgarian",
    "Catalan",
    "Chinese",
    "Czech",
    "Danish",
    "Dutch",
    "English",
    "Estonian",
    "Faroese",
    "Finnish",
    "French",
    "German",
    "Greek",
    "Hebrew",
    "Hungarian",
    "Icelandic",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Norwegian",
    "Polish",
    "Portuguese",
    "Romanian",
    "Russian",
    "SerboCroatian",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Vietnamese",
    "ChineseSimplified",
    "ChineseTraditional",
    "Unknown",
};

}  // namespace

std::string languageName(SystemLanguage language) {
    const auto i = static_cast<std::size_t>(language);
    return i < NAMES.size() ? NAMES[i] : "Unknown";
}

std::optional<SystemLanguage> parseLanguage(std::string_view name) {
    for (std::size_t i = 0; i < NAMES.size(); ++i) {
        if (name == NAMES[i]) return static_cast<SystemLanguage>(i);
    }
    return std::nullopt;
}

}  // namespace game
