/*
 * Turns the translation resource into one key map per language and answers lookups from the map of
 * the current language. Text goes through parse, which checks the JSON layout, then load, which
 * builds the maps and selects a language. Init runs both once, and the lookups call it first, so
 * their callers need no setup. GetLanguage and languageList do not: before a load they can give
 * only the default or last set language and an empty list.
 */
#include "localization/Localization.h"

#include <nlohmann/json.hpp>

#include "engine/serialization/JsonText.h"

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"

namespace game {

const std::string Localization::LANGUAGE = "Language";
const std::string Localization::FILE_NAME = "lang";

// Doubles as the loaded flag: Init returns early once it holds a value, even an empty Lang or one
// passed straight to load.
std::optional<Localization::Lang> Localization::lang;
std::map<SystemLanguage, std::map<std::string, std::string>> Localization::languages;
SystemLanguage Localization::currentLanguage = SystemLanguage::English;
std::vector<Localization::Listener> Localization::onLanguageChanged;

namespace {

using Json = nlohmann::json;

void setError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

}  // namespace

void Localization::Init() {
    if (lang) return;
    const std::string text = engine::Resources::loadText(FILE_NAME);
    std::string error;
    auto parsed = parse(text, &error);
    if (!parsed) {
        engine::log::error("cannot read the translations: " + error);
        parsed = Lang{};  // never retried: every text then says its language is missing
    }
    load(*parsed);
}

std::optional<Localization::Lang> Localization::LoadResourceTextfile(const std::string& path) {
    std::string error;
    auto parsed = parse(engine::Resources::loadText(path), &error);
    if (!parsed) engine::log::error("cannot read the text resource " + path + ": " + error);
    return parsed;
}

std::optional<Localization::Lang> Localization::parse(std::string_view text, std::string* error) {
    const auto parsed = engine::parseJson<Json>(text, error);
    if (!parsed) return std::nullopt;
    const Json& j = *parsed;
    // A root that is no object yields the end iterator, so the one test below covers a wrong root,
    // a missing array and a wrong type.
    auto list = j.is_object() ? j.find("langEntries") : j.end();
    if (!j.is_object() || list == j.end() || !list->is_array()) {
        setError(error, "expected an object with the array langEntries");
        return std::nullopt;
    }
    Lang result;
    // Damage stays local: a malformed language entry is dropped alone, and a malformed text costs
    // only itself, counted so that each language logs one line.
    for (const Json& entry : *list) {
        auto language = entry.is_object() ? entry.find("language") : entry.end();
        auto entries = entry.is_object() ? entry.find("entries") : entry.end();
        if (!entry.is_object() || language == entry.end() || !language->is_string() ||
            entries == entry.end() || !entries->is_array()) {
            engine::log::error(
                "translations: a language entry without a language name and entries");
            continue;
        }
        LangEntry le{language->get<std::string>(), {}};
        std::size_t skipped = 0;
        for (const Json& t : *entries) {
            auto key = t.is_object() ? t.find("key") : t.end();
            auto value = t.is_object() ? t.find("value") : t.end();
            if (!t.is_object() || key == t.end() || !key->is_string() || value == t.end() ||
                !value->is_string()) {
                ++skipped;
                continue;
            }
            le.entries.push_back({key->get<std::string>(), value->get<std::string>()});
        }
        if (skipped)
            engine::log::error("translations: " + std::to_string(skipped) + " entries of " +
                               le.language + " are not a key and a text");
        result.langEntries.push_back(std::move(le));
    }
    return result;
}

void Localization::load(const Lang& source) {
    // Set before the listeners run at the end of this method: one that calls Translate re-enters
    // Init, which must find the table loaded and return.
    lang = source;
    languages.clear();
    for (const LangEntry& entry : source.langEntries) {
        std::map<std::string, std::string> table;
        for (const TextEntry& t : entry.entries) table[t.key] = t.value;
        const auto language = parseLanguage(entry.language);
        if (!language) {
            engine::log::error("translations: unknown language name \"" + entry.language + "\"");
            continue;
        }
        // Replaces the whole map, no merging: two entries for one language, the first with key a
        // and the second with key b, leave only b.
        languages[*language] = std::move(table);
    }
    // The player's earlier choice outlasts a restart; without one (or for a language the
    // table no longer has) the device's language decides. Nothing is stored here: only a
    // language the player picks is, so without a pick the game keeps following the device.
    const SystemLanguage stored = storedLanguage();
    // With tables for English and German, a stored French and a German device, this selects
    // German.
    useLanguage(languages.count(stored) ? stored : preferredLanguage());
}

// Needs languages to be filled first. English is returned even when it has no table; Translate
// then answers with its "not supported" text.
SystemLanguage Localization::preferredLanguage() {
    const auto system = parseLanguage(engine::Device::systemLanguage());
    if (system && languages.count(*system)) return *system;
    return SystemLanguage::English;
}

// A stored name that cannot be parsed gives English, not the device's language. Whether the result
// has a table is left for load to check.
SystemLanguage Localization::storedLanguage() {
    if (!engine::Prefs::hasKey(LANGUAGE)) return preferredLanguage();
    return parseLanguage(engine::Prefs::getString(LANGUAGE, "English"))
        .value_or(SystemLanguage::English);
}

std::string Localization::Translate(Language::Strings s) {
    return Translate(std::string(Language::name(s)));
}

// A failed lookup returns a readable message instead of an empty text, so callers that must tell
// the difference ask HasTranslation.
std::string Localization::Translate(const std::string& s) {
    Init();
    const auto table = languages.find(currentLanguage);
    if (table == languages.end())
        return "Language " + languageName(currentLanguage) + " is not supported";
    const auto text = table->second.find(s);
    if (text == table->second.end()) return s + " missing in " + languageName(currentLanguage);
    return text->second;
}

bool Localization::HasTranslation(const std::string& s) {
    Init();
    const auto table = languages.find(currentLanguage);
    return table != languages.end() && table->second.count(s) != 0;
}

// Accepts a language without a table. Flushing the preferences is left to the caller, as
// LanguageSelect does.
void Localization::SetLanguage(SystemLanguage language) {
    engine::Prefs::setString(LANGUAGE, languageName(language));
    useLanguage(language);
}

void Localization::useLanguage(SystemLanguage language) {
    // Changed before anyone is told, since listeners such as LocalizationUI translate at once.
    // Choosing the same language again still notifies them.
    currentLanguage = language;
    // A copy: a listener may subscribe another while it is told.
    const std::vector<Listener> listeners = onLanguageChanged;
    for (const Listener& l : listeners) l(language);
}

SystemLanguage Localization::GetLanguage() {
    return currentLanguage;
}

std::vector<SystemLanguage> Localization::languageList() {
    std::vector<SystemLanguage> list;
    for (const auto& [language, table] : languages) list.push_back(language);
    return list;
}

// The listener is not called on registration and stays until reset, so subscribers show the
// current language themselves and capture weakly.
void Localization::addListener(Listener listener) {
    onLanguageChanged.push_back(std::move(listener));
}

// Placeholders have a single digit, and inserted arguments are not scanned again. "{0} of {2}"
// with the arguments 3 and 5 gives "3 of {2}", as index 2 is out of range.
std::string Localization::format(const std::string& pattern, const std::vector<std::string>& args) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' &&
            pattern[i + 1] >= '0' && pattern[i + 1] <= '9') {
            const auto n = static_cast<std::size_t>(pattern[i + 1] - '0');
            if (n < args.size()) {
                out += args[n];
                i += 2;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

// The stored preference is kept, so the next Init reads the resource again and may select the same
// language.
void Localization::reset() {
    lang.reset();
    languages.clear();
    currentLanguage = SystemLanguage::English;
    onLanguageChanged.clear();
}

}  // namespace game
