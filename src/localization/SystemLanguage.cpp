/*
 * Converts between language values and their names through two arrays indexed by the numeric
 * value. languageName gives the English name, which Localization stores as the preference and
 * parseLanguage reads back; ownLanguageName gives the name in the language itself and has no
 * reverse lookup.
 */
#include "localization/SystemLanguage.h"

#include <array>

namespace game {
namespace {

// Position is the key: entry i names the language with value i, here and in OWN_NAMES. The
// spellings are also data, because stored preferences and the translation resource are matched
// against them, so a renamed entry no longer parses from its old name. Too few entries would still
// compile and leave null pointers at the end.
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

// Each language in its own words, where the interface font has the letters; the scripts it
// lacks (Chinese, Japanese, Korean, Thai) keep the English name.
constexpr std::array<const char*, SYSTEM_LANGUAGE_COUNT> OWN_NAMES = {
    "Afrikaans",
    "\u0627\u0644\u0639\u0631\u0628\u064A\u0629",
    "Euskara",
    "\u0411\u0435\u043B\u0430\u0440\u0443\u0441\u043A\u0430\u044F",
    "\u0411\u044A\u043B\u0433\u0430\u0440\u0441\u043A\u0438",
    "Catal\u00E0",
    "Chinese",
    "\u010Ce\u0161tina",
    "Dansk",
    "Nederlands",
    "English",
    "Eesti",
    "F\u00F8royskt",
    "Suomi",
    "Fran\u00E7ais",
    "Deutsch",
    "\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC",
    "\u05E2\u05D1\u05E8\u05D9\u05EA",
    "Magyar",
    "\u00CDslenska",
    "Bahasa Indonesia",
    "Italiano",
    "Japanese",
    "Korean",
    "Latvie\u0161u",
    "Lietuvi\u0173",
    "Norsk",
    "Polski",
    "Portugu\u00EAs",
    "Rom\u00E2n\u0103",
    "\u0420\u0443\u0441\u0441\u043A\u0438\u0439",
    "Srpskohrvatski",
    "Sloven\u010Dina",
    "Sloven\u0161\u010Dina",
    "Espa\u00F1ol",
    "Svenska",
    "Thai",
    "T\u00FCrk\u00E7e",
    "\u0423\u043A\u0440\u0430\u0457\u043D\u0441\u044C\u043A\u0430",
    "Ti\u1EBFng Vi\u1EC7t",
    "ChineseSimplified",
    "ChineseTraditional",
    "Unknown",
};

}  // namespace

// A value outside the array gives "Unknown"; a negative one becomes a huge index in the cast and
// fails the same test.
std::string ownLanguageName(SystemLanguage language) {
    const auto i = static_cast<std::size_t>(language);
    return i < OWN_NAMES.size() ? OWN_NAMES[i] : "Unknown";
}

std::string languageName(SystemLanguage language) {
    const auto i = static_cast<std::size_t>(language);
    return i < NAMES.size() ? NAMES[i] : "Unknown";
}

// The match is exact and case-sensitive: "English" parses, "english" gives nullopt. "Unknown" is
// an entry too, so it parses to a value of its own.
std::optional<SystemLanguage> parseLanguage(std::string_view name) {
    for (std::size_t i = 0; i < NAMES.size(); ++i) {
        if (name == NAMES[i]) return static_cast<SystemLanguage>(i);
    }
    return std::nullopt;
}

}  // namespace game
