/*
 * Tests how the game picks its language, looks up texts and copes with missing or damaged tables,
 * and then checks the shipped translation table itself. The fixture tests write a small lang.json,
 * reset the static Localization state and call Init or Translate to load it again. A restart is
 * imitated by flushing and reloading the preferences before that reset, so what survives has
 * passed through storage. The format test needs no table, and the shipped one is parsed straight
 * from the source tree.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "EnglishLocaleFolder.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/Prefs.h"
#include "localization/Localization.h"

namespace game {
namespace {

using testing::LogCapture;

class LocalizationTest : public testing::EnglishLocaleFolder {
  protected:
    // SOUND appears twice in English and not at all in German: the tests use this for the rule
    // that the later entry wins and for the text shown for a missing key.
    static constexpr const char* TWO_LANGUAGES = R"({"langEntries":[
        {"language":"English","entries":[{"key":"YES","value":"Yes"},{"key":"SOUND","value":"Sound"},
                                         {"key":"SOUND","value":"Sound on"}]},
        {"language":"German","entries":[{"key":"YES","value":"Ja"}]}]})";
};

TEST_F(LocalizationTest, SystemLanguageIsUsedWhenTheTableHasItElseEnglish) {
    resource(TWO_LANGUAGES);
    const struct {
        const char* lang;
        SystemLanguage expected;
    } cases[] = {
        {"de_DE.UTF-8", SystemLanguage::German},
        {"ja_JP.UTF-8", SystemLanguage::English},  // a known language without a table
        {"xx_XX", SystemLanguage::English},        // a language the platform does not know
        {"C", SystemLanguage::English},
    };
    for (const auto& c : cases) {
        ::setenv("LANG", c.lang, 1);
        engine::Prefs::deleteKey(Localization::LANGUAGE);  // no earlier choice
        // Without the reset, the language found in the previous case would carry over.
        Localization::reset();
        // Until Init runs the language is English, even when LANG already says German.
        EXPECT_EQ(Localization::GetLanguage(), SystemLanguage::English);
        Localization::Init();
        EXPECT_EQ(Localization::GetLanguage(), c.expected) << c.lang;
    }
    // The last case, "C", ended in English, so the English text is expected.
    EXPECT_EQ(Localization::Translate(Language::Strings::YES), "Yes");
}

// The device is set to "C", which yields English, so German can only come from the stored choice.
// A stored name counts only if it is a known language and the table has it; "Japanese" fails the
// second condition and "Nonsense" the first.
TEST_F(LocalizationTest, AStoredChoiceOutlastsARestartUnlessTheTableLacksIt) {
    resource(TWO_LANGUAGES);
    ::setenv("LANG", "C", 1);
    const struct {
        const char* stored;
        SystemLanguage expected;
    } cases[] = {
        {"German", SystemLanguage::German},
        {"Japanese", SystemLanguage::English},  // no table any more: the device decides
        {"Nonsense", SystemLanguage::English},
    };
    for (const auto& c : cases) {
        engine::Prefs::setString(Localization::LANGUAGE, c.stored);
        // Written out and read back, so that the choice is taken from storage as after a real
        // restart.
        ASSERT_TRUE(engine::Prefs::flush());
        engine::Prefs::reload();
        Localization::reset();
        Localization::Init();
        EXPECT_EQ(Localization::GetLanguage(), c.expected) << c.stored;
    }
}

// The device's language is followed, never stored: a later flush of the preferences (a
// throw configuration chosen) leaves no choice behind, so a device set to another language
// is followed at the next start. Only the player's pick is stored.
TEST_F(LocalizationTest, OnlyAPickedLanguageIsStored) {
    resource(TWO_LANGUAGES);
    ::setenv("LANG", "de_DE.UTF-8", 1);
    Localization::Init();
    ASSERT_EQ(Localization::GetLanguage(), SystemLanguage::German);
    EXPECT_FALSE(engine::Prefs::hasKey(Localization::LANGUAGE));
    // An unrelated change makes the flush write something; had Init also set the language in
    // memory, it would be saved along with it and would win over the English device below.
    engine::Prefs::setInt("SelectedConfig", 1);
    ASSERT_TRUE(engine::Prefs::flush());

    ::setenv("LANG", "en_GB.UTF-8", 1);
    engine::Prefs::reload();
    Localization::reset();
    Localization::Init();
    EXPECT_EQ(Localization::GetLanguage(), SystemLanguage::English) << "the device is followed";

    Localization::SetLanguage(SystemLanguage::German);
    ASSERT_TRUE(engine::Prefs::flush());
    engine::Prefs::reload();
    Localization::reset();
    Localization::Init();
    EXPECT_EQ(Localization::GetLanguage(), SystemLanguage::German) << "the pick is kept";
}

// Within one language block a repeated key keeps its last value. A second block for the same
// language replaces the whole first block instead of merging with it, so French knows B but no
// longer A.
TEST_F(LocalizationTest, LaterEntriesReplaceEarlierOnes) {
    resource(R"({"langEntries":[
        {"language":"English","entries":[{"key":"A","value":"first"},{"key":"A","value":"second"}]},
        {"language":"French","entries":[{"key":"A","value":"un"}]},
        {"language":"French","entries":[{"key":"B","value":"deux"}]}]})");
    // No Init has been called: the first lookup loads the table by itself.
    EXPECT_EQ(Localization::Translate("A"), "second");
    Localization::SetLanguage(SystemLanguage::French);
    EXPECT_FALSE(Localization::HasTranslation("A"));
    EXPECT_EQ(Localization::Translate("B"), "deux");
}

// A lookup that fails gives a readable text naming the key and language, or just the language if
// it has no table at all. There is no fallback to English: SOUND exists there, yet German reports
// it missing. HasTranslation tells such marker texts from real ones.
TEST_F(LocalizationTest, MissingKeysAndLanguagesGiveMarkerTexts) {
    resource(TWO_LANGUAGES);
    EXPECT_EQ(Localization::Translate("NOPE"), "NOPE missing in English");
    EXPECT_FALSE(Localization::HasTranslation("NOPE"));
    EXPECT_TRUE(Localization::HasTranslation("SOUND"));
    EXPECT_EQ(Localization::Translate(Language::Strings::SOUND), "Sound on");
    Localization::SetLanguage(SystemLanguage::German);
    EXPECT_EQ(Localization::Translate(Language::Strings::SOUND), "SOUND missing in German");
    // SetLanguage takes a language without a table; the lookups are what report it.
    Localization::SetLanguage(SystemLanguage::Japanese);
    EXPECT_EQ(Localization::Translate(Language::Strings::YES),
              "Language Japanese is not supported");
    EXPECT_FALSE(Localization::HasTranslation("YES"));
}

TEST_F(LocalizationTest, SetLanguageStoresTheNameAndTellsListenersInOrder) {
    resource(TWO_LANGUAGES);
    Localization::Init();
    std::vector<std::string> told;
    Localization::addListener([&](SystemLanguage l) { told.push_back("a:" + languageName(l)); });
    Localization::addListener([&](SystemLanguage l) { told.push_back("b:" + languageName(l)); });
    Localization::SetLanguage(SystemLanguage::German);
    // Each listener is told once, in the order of registration, and is given the new language.
    EXPECT_EQ(told, (std::vector<std::string>{"a:German", "b:German"}));
    EXPECT_EQ(engine::Prefs::getString(Localization::LANGUAGE), "German");
    EXPECT_EQ(Localization::storedLanguage(), SystemLanguage::German);
    // Init and SetLanguage leave the list of languages as the table gives it, English first here.
    EXPECT_EQ(Localization::languageList(),
              (std::vector<SystemLanguage>{SystemLanguage::English, SystemLanguage::German}));
}

TEST_F(LocalizationTest, DamagedResourcesAreLoggedAndNeverStopTheGame) {
    // The first four cases leave no usable table: empty text, an array at the top, a number too
    // large for a double, and an object where the list belongs. The last two damage single items:
    // the unknown language and the stray 7 are passed over and English still loads, but a YES with
    // no value or with a number as value does not count as a translation.
    const struct {
        const char* json;
        const char* english;  // the translation of YES afterwards
    } cases[] = {
        {"", "Language English is not supported"},
        {"[1]", "Language English is not supported"},
        {R"({"langEntries":[],"n":1e9999})", "Language English is not supported"},
        {R"({"langEntries":{}})", "Language English is not supported"},
        {R"({"langEntries":[{"language":"Klingon","entries":[]},
             {"language":"English","entries":[{"key":"YES","value":"Yes"}]}]})",
         "Yes"},
        {R"({"langEntries":[7,{"language":"English","entries":[{"key":"YES"},{"key":"YES","value":2},
             {"key":"NO","value":"No"}]}]})",
         "YES missing in English"},
    };
    for (const auto& c : cases) {
        resource(c.json);
        Localization::reset();
        // Made anew for each case, so that the errors counted below belong to this table alone.
        LogCapture log;
        EXPECT_EQ(Localization::Translate("YES"), c.english) << c.json;
        EXPECT_FALSE(log.errors.empty()) << c.json;
        // Loaded once: a second call reads nothing again and logs nothing more.
        const auto logged = log.errors.size();
        Localization::Translate("YES");
        EXPECT_EQ(log.errors.size(), logged);
    }
}

// Placeholders are filled by number, not by position, so {1} may come before {0}. One without an
// argument, like {5} with two arguments, and one that is no number, like {x}, stay in the text as
// they are.
TEST(LocalizationFormat, ReplacesNumberedPlaceholders) {
    EXPECT_EQ(Localization::format("Level {0}, {1}/{2}", {"3", "1", "4"}), "Level 3, 1/4");
    EXPECT_EQ(Localization::format("{1} then {0} {5} {x}", {"a", "b"}), "b then a {5} {x}");
}

// The shipped table: every key the code uses, in every language it offers, with the
// same placeholders as the English text.
TEST(ShippedTranslations, EveryLanguageHasEveryKeyWithItsPlaceholders) {
    const auto text = engine::files::readText(std::string(JS_SOURCE_DIR) + "/assets/lang.json");
    ASSERT_TRUE(text);
    std::string error;
    const auto lang = Localization::parse(*text, &error);
    ASSERT_TRUE(lang) << error;
    // These keys are listed by hand; the loops below add those of the Strings enumeration and the
    // names and descriptions of levels 1 to 29, such as LEVEL_1_NAME and LEVEL_1_1_DESC.
    std::vector<std::string> keys = {"CLAP", "BALANCE_CLUB", "SINGLE_PIROUETTE",
                                     "DOUBLE_PIROUETTE"};
    for (int i = 0; i < Language::STRING_COUNT; ++i)
        keys.push_back(Language::name(static_cast<Language::Strings>(i)));
    for (int level = 1; level <= 29; ++level) {
        keys.push_back("LEVEL_" + std::to_string(level) + "_NAME");
        keys.push_back("LEVEL_" + std::to_string(level) + "_1_DESC");
    }
    // Collects each {digit} in a text. A multiset ignores the order, which translations may
    // change, but keeps the count, so a placeholder used twice in English must appear twice in the
    // translation.
    auto placeholders = [](const std::string& s) {
        std::multiset<std::string> found;
        // Written as i + 2 < size because size() - 2 would wrap round to a huge number for texts
        // shorter than two characters.
        for (std::size_t i = 0; i + 2 < s.size(); ++i) {
            if (s[i] == '{' && s[i + 2] == '}' && s[i + 1] >= '0' && s[i + 1] <= '9')
                found.insert(s.substr(i, 3));
        }
        return found;
    };
    std::map<std::string, std::map<std::string, std::string>> tables;
    for (const auto& entry : lang->langEntries) {
        EXPECT_TRUE(parseLanguage(entry.language)) << entry.language;
        for (const auto& t : entry.entries) tables[entry.language][t.key] = t.value;
    }
    for (const char* name : {"English", "German", "French", "Spanish", "Hungarian"}) {
        ASSERT_TRUE(tables.count(name)) << name;
        for (const std::string& key : keys) {
            // Stops at the first missing key; this also matters because the operator[] below would
            // quietly insert an empty text for it.
            ASSERT_TRUE(tables[name].count(key)) << key << " in " << name;
            EXPECT_FALSE(tables[name][key].empty()) << key << " in " << name;
        }
        // Goes through all English entries, not just the keys above. A key the translation lacks
        // reads as empty text here, so it fails if the English text has placeholders.
        for (const auto& [key, value] : tables["English"]) {
            EXPECT_EQ(placeholders(tables[name][key]), placeholders(value))
                << key << " in " << name;
        }
    }
    // Fixed expectations for two English texts, since the comparison above would also pass if a
    // placeholder were lost from every language alike.
    EXPECT_EQ(placeholders(tables["English"]["DELETE_THROW_DESC"]),
              (std::multiset<std::string>{"{0}", "{1}"}));
    EXPECT_EQ(placeholders(tables["English"]["PRESS_BUTTON"]), (std::multiset<std::string>{"{0}"}));
}

}  // namespace
}  // namespace game
