/*
 * Tests the widgets that show translated text and let the player pick a language, together with
 * the real Localization state behind them. A pick in the dropdown sets the language, which is
 * stored and announced to the listening labels and to the list itself. A change made elsewhere
 * takes the same path back to the list. The widgets begin to listen during a frame, so a test runs
 * one before it changes the language.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "EnglishLocaleFolder.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "localization/LanguageSelect.h"
#include "localization/Localization.h"
#include "localization/LocalizationUI.h"

namespace game {
namespace {

// A settings screen with two labels and the language list, over a two-language table.
class LocalizationWidgetsTest : public testing::EnglishLocaleFolder {
  protected:
    // The base SetUp must come first, since it points the resource folder at the place where the
    // table is written.
    void SetUp() override {
        EnglishLocaleFolder::SetUp();
        resource(R"({"langEntries":[
            {"language":"English","entries":[{"key":"SOUND","value":"Sound"},{"key":"LANGUAGE","value":"Language"}]},
            {"language":"Hungarian","entries":[{"key":"SOUND","value":"Hang és zene"},{"key":"LANGUAGE","value":"Nyelv"}]}]})");
        Localization::Init();
    }

    // The node is inactive while the key and the capitals flag are set, so the label does not
    // become active without its key.
    engine::Text& label(const char* key, bool caps) {
        engine::Node& n = scene.createNode(key);
        n.setActive(false);
        auto& t = n.addComponent<engine::Text>();
        auto& ui = n.addComponent<LocalizationUI>();
        ui.key = key;
        ui.capitalLetters = caps;
        n.setActive(true);
        return t;
    }
    // Options and languages are matched by position: value 1 is Magyar in the list and the second
    // entry of languages, so both need the same order.
    engine::Dropdown& languageList(std::vector<SystemLanguage> languages) {
        engine::Node& n = scene.createNode("LanguageList");
        n.setActive(false);
        auto& d = n.addComponent<engine::Dropdown>();
        d.addOptions({"English", "Magyar"});
        n.addComponent<LanguageSelect>().supportedLanguages = std::move(languages);
        n.setActive(true);
        return d;
    }

    // Destroyed after TearDown has run, so Localization is reset while the widgets still exist.
    engine::Scene scene;
};

TEST_F(LocalizationWidgetsTest, PickingALanguageRelabelsEveryOpenLabelAtOnce) {
    engine::Text& sound = label("SOUND", false);
    engine::Text& title = label("LANGUAGE", true);
    engine::Dropdown& list = languageList({SystemLanguage::English, SystemLanguage::Hungarian});
    scene.frame(0.0);  // the widgets start and listen
    EXPECT_EQ(sound.text, "Sound");
    EXPECT_EQ(title.text, "LANGUAGE");
    EXPECT_EQ(list.value(), 0);

    // No frame runs between this and the checks: the labels have to change within the call.
    list.setValue(1);
    EXPECT_EQ(Localization::GetLanguage(), SystemLanguage::Hungarian);
    EXPECT_EQ(sound.text, "Hang és zene");
    EXPECT_EQ(title.text, "NYELV");
    EXPECT_EQ(engine::Prefs::getString(Localization::LANGUAGE, ""), "Hungarian");

    Localization::SetLanguage(SystemLanguage::English);  // from elsewhere: the list follows
    EXPECT_EQ(list.value(), 0);
    EXPECT_EQ(sound.text, "Sound");
}

TEST_F(LocalizationWidgetsTest, ALabelDestroyedBeforeALanguageChangeIsNotCalled) {
    engine::Text& sound = label("SOUND", false);
    scene.frame(0.0);
    // A frame runs after the destroy, so that the label is gone before the language changes.
    scene.destroy(sound.node());
    scene.frame(0.0);
    Localization::SetLanguage(SystemLanguage::Hungarian);  // must not touch the dead label
    SUCCEED();
}

// The cases cover ß, which grows to two letters, accented Latin letters, Cyrillic, and signs such
// as × and the dash, which must pass through unchanged.
TEST(ToUpperUtf8Test, CapitalisesTheShippedLanguagesLetters) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"play again", "PLAY AGAIN"},
        {"größte Höhe", "GRÖSSTE HÖHE"},
        {"hosszú dobás, rövid ütő", "HOSSZÚ DOBÁS, RÖVID ÜTŐ"},
        {"élan, garçon, œuvre", "ÉLAN, GARÇON, ŒUVRE"},
        {"año ñandú", "AÑO ÑANDÚ"},
        {"мяч", "МЯЧ"},
        {"3 × 5 — ok", "3 × 5 — OK"},
    };
    for (const auto& c : cases) EXPECT_EQ(toUpperUtf8(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace game
