#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "localization/Language.h"
#include "localization/SystemLanguage.h"

namespace game {

// The translation table: loaded once from the "lang" resource, one key map per
// language, the interface language and the listeners told when it changes.
class Localization {
  public:
    struct TextEntry {
        std::string key;
        std::string value;  // may hold {0}, {1}, {2}
    };
    struct LangEntry {
        std::string language;
        std::vector<TextEntry> entries;
    };
    struct Lang {
        std::vector<LangEntry> langEntries;
    };
    using Listener = std::function<void(SystemLanguage)>;

    static const std::string LANGUAGE;   // preference key "Language"
    static const std::string FILE_NAME;  // resource "lang"

    // Loads the table once; does nothing when it is loaded.
    static void Init();
    static std::string Translate(Language::Strings s);
    static std::string Translate(const std::string& s);
    static bool HasTranslation(const std::string& s);
    // The player's pick: made current and stored under the preference key.
    static void SetLanguage(SystemLanguage language);
    static SystemLanguage GetLanguage();
    static std::optional<Lang> LoadResourceTextfile(const std::string& path);

    // The resource's text as a Lang: entries that break the layout are logged and left
    // out; text that is no JSON object with langEntries gives nullopt.
    static std::optional<Lang> parse(std::string_view text, std::string* error = nullptr);
    // Builds the table from lang (later keys and languages replace earlier ones) and
    // selects the stored or else the preferred language, without storing it.
    static void load(const Lang& lang);
    // The device's language when the table has it, else English.
    static SystemLanguage preferredLanguage();
    // The language last stored under the preference key; the preferred language when
    // there is none.
    static SystemLanguage storedLanguage();
    // Languages that have a table, in the order of the system language list.
    static std::vector<SystemLanguage> languageList();

    static void addListener(Listener listener);
    // pattern with {0}, {1}, ... replaced by args; other braces stay as they are.
    static std::string format(const std::string& pattern, const std::vector<std::string>& args);

    // Forgets the table, the language and the listeners (tests).
    static void reset();

  private:
    // Makes language current and tells the listeners, storing nothing.
    static void useLanguage(SystemLanguage language);

    static std::optional<Lang> lang;
    static std::map<SystemLanguage, std::map<std::string, std::string>> languages;
    static SystemLanguage currentLanguage;
    static std::vector<Listener> onLanguageChanged;
};

}  // namespace game
