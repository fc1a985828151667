// The rough edges a player meets around the act: what the menu shows after another screen,
// labels in the language just chosen, counters that agree, answers that say what they do,
// and a word on screen for every action that has nothing else to show.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "WindowGame.h"
#include "customization/CharacterOption.h"
#include "customization/CharacterSelect.h"
#include "engine/animation/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Text3D.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/AchievementHandler.h"
#include "game/Autoplayer.h"
#include "game/GameManager.h"
#include "game/GameUIHandler.h"
#include "game/PatternLibrary.h"
#include "game/PracticeScreen.h"
#include "localization/Localization.h"
#include "presentation/ApplicationHandler.h"
#include "presentation/Notice.h"
#include "presentation/PrivacyHandler.h"
#include "scene/CharacterCustomiser.h"
#include "scene/EditorScreen.h"
#include "scene/MainMenu.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"
#include "simulation/JugglingState.h"
#include "tricks/TrickHandler.h"

namespace game {
namespace {

// The window's game with the trick editor's screen as well, consent given.
struct PolishFixture : testing::OwnDataFolder, testing::WindowGame {
    explicit PolishFixture(int width = 1280, int height = 720) : WindowGame(width, height) {
        buildEditorScreen(scene, gs, screen);
        connectCustomise(flow.mainMenu, gm());
        frames(1);
        press("Consent/Dialog/Panel/Accept");
    }
    ~PolishFixture() { Localization::SetLanguage(SystemLanguage::English); }

    engine::Node& camera() { return gs.camera->node(); }
    std::string text(const std::string& path) const {
        const engine::Node* n = scene.find(path);
        const auto* t = n ? n->getComponentInChildren<engine::Text>(true) : nullptr;
        return t ? t->text : std::string("<no text at " + path + ">");
    }
    std::string notice() const {
        return shown("Notice/Panel") ? text("Notice/Panel") : std::string("<no notice>");
    }
    // Opens the list at `path` and picks the entry `text`, as a tap on each would.
    bool pick(const std::string& path, const std::string& entry) {
        engine::Node* n = scene.find(path);
        auto* list = n ? n->getComponent<engine::Dropdown>() : nullptr;
        if (!list || !press(path)) return false;
        for (std::size_t i = 0; i < list->options.size(); ++i)
            if (list->options[i].text == entry)
                return press(path.substr(0, path.find('/')) + "/Dropdown List/Content/Item " +
                             std::to_string(i));
        return false;
    }
};

// The customisation screen and the workshop frame the character their own way; the menu
// behind must get its own view back, in both window shapes.
TEST(ScreenPolish, TheMenuCameraComesBackAfterTheWorkshopAndTheCustomisationScreen) {
    const glm::ivec2 shapes[] = {{1280, 720}, {720, 1280}};
    for (const glm::ivec2 shape : shapes)
        for (const char* screenButton : {"MenuScreen/Menu/Customise", "MenuScreen/Menu/Editor"}) {
            const std::string where = std::string(screenButton) + " at " + std::to_string(shape.x) +
                                      "x" + std::to_string(shape.y);
            PolishFixture f(shape.x, shape.y);
            f.frames(5);
            const glm::vec3 position = f.camera().position();
            const glm::quat rotation = f.camera().rotation();
            ASSERT_TRUE(f.press(screenButton)) << where;
            f.frames(10);
            ASSERT_GT(glm::length(f.camera().position() - position), 0.05f)
                << where << ": the screen frames the character its own way";
            f.escape();
            f.frames(10);
            ASSERT_TRUE(f.shown("MenuScreen/Menu")) << where;
            EXPECT_LT(glm::length(f.camera().position() - position), 1e-3f) << where;
            EXPECT_GT(std::abs(glm::dot(f.camera().rotation(), rotation)), 0.99999f) << where;
        }
}

// A language picked in the settings relabels every text at once: no label anywhere in the
// game (shown or waiting to show) may still read as the English of a text that German
// words otherwise.
TEST(ScreenPolish, ALanguageChosenInTheSettingsRelabelsEveryText) {
    PolishFixture f;
    // English texts by their keys, the ones German words differently.
    std::map<std::string, std::string> englishToKey;
    const auto table = Localization::LoadResourceTextfile(Localization::FILE_NAME);
    ASSERT_TRUE(table);
    std::vector<std::pair<std::string, std::string>> english;
    for (const auto& entry : table->langEntries)
        if (entry.language == "English")
            for (const auto& e : entry.entries) english.emplace_back(e.key, e.value);
    ASSERT_FALSE(english.empty());
    Localization::SetLanguage(SystemLanguage::German);
    for (const auto& [key, value] : english)
        if (value.size() > 2 && value.find('{') == std::string::npos &&
            Localization::Translate(key) != value)
            englishToKey[value] = key;
    Localization::SetLanguage(SystemLanguage::English);

    ASSERT_TRUE(f.press("MenuScreen/Menu/Settings"));
    ASSERT_TRUE(f.pick("SettingsScreen/Panel/Language/Dropdown", "Deutsch"));
    ASSERT_EQ(Localization::GetLanguage(), SystemLanguage::German);
    int checked = 0;
    // Every text on show, on each screen the player goes to next.
    auto look = [&](const std::string& where) {
        for (const engine::Text* t : f.scene.findComponents<engine::Text>()) {
            for (const auto& [value, key] : englishToKey)
                if (t->text == value || t->text.rfind(value + " (", 0) == 0)
                    ADD_FAILURE() << where << ": " << t->node().path() << " still reads \""
                                  << t->text << "\" (" << key << ")";
            ++checked;
        }
    };
    look("settings");
    f.escape();
    look("menu");
    ASSERT_TRUE(f.press("MenuScreen/Menu/Practice"));
    look("practice");
    f.escape();
    ASSERT_TRUE(f.press("MenuScreen/Menu/Levels"));
    look("levels");
    EXPECT_EQ(f.text("LevelList/Header"), Localization::Translate("SELECT_LEVEL"));
    ASSERT_TRUE(f.press("LevelList/Viewport/Content/List/1"));
    look("description");
    EXPECT_EQ(f.text("Dialogs/InfoPanel/Panel/OK"), Localization::Translate("CONTINUE"));
    ASSERT_TRUE(f.press("Dialogs/InfoPanel/Panel/OK"));
    f.frames(5);
    look("challenge");
    EXPECT_GT(checked, 100);
    // The special moves' names on the stage are the game's own texts too.
    for (const engine::Text3D* t : f.scene.findComponents<engine::Text3D>(true))
        for (const char* key : {"CLAP", "BALANCE_CLUB", "SINGLE_PIROUETTE", "DOUBLE_PIROUETTE"})
            if (englishToKey.count(t->text) != 0 && englishToKey[t->text] == key)
                ADD_FAILURE() << t->node().path() << " still reads \"" << t->text << "\"";
}

// Open lists hide what lies behind them.
TEST(ScreenPolish, OpenListsAreOpaque) {
    PolishFixture f;
    ASSERT_TRUE(f.press("MenuScreen/Menu/Settings"));
    ASSERT_TRUE(f.press("SettingsScreen/Panel/Language/Dropdown"));
    ASSERT_TRUE(f.press("SettingsScreen/Panel/Language/Dropdown"));  // closed again
    f.escape();
    ASSERT_TRUE(f.press("MenuScreen/Menu/Practice"));
    for (const engine::Dropdown* list : f.scene.findComponents<engine::Dropdown>()) {
        const std::string path = list->node().path();
        if (path.rfind("EditorScreen", 0) == 0) continue;  // the editor's lists are white
        ASSERT_TRUE(f.press(path)) << path;
        ASSERT_TRUE(list->isExpanded()) << path;
        const auto* image = list->list()->getComponent<engine::Image>();
        ASSERT_TRUE(image) << path;
        EXPECT_FLOAT_EQ(image->color.w, 1.0f) << path;
        ASSERT_TRUE(f.press(path)) << path;
    }
}

// The catch that ends a challenge is counted on the stage's counter as in the dialog, and
// the dialog after a loss offers to try again, not to "Continue".
TEST(ScreenPolish, TheCounterAgreesWithTheResultAndALossOffersToTryAgain) {
    PolishFixture f(720, 1280);
    GameManager::gameData.ca[0] = 1;  // level 1's one-prop challenge
    f.gm().startShow(1);
    f.frames(2);
    ASSERT_TRUE(f.press("Dialogs/InfoPanel/Panel/OK"));
    f.frames(10);
    Juggler* j = GameManager::getJuggler();
    const AchievementHandler* a = GameManager::getAchievement();
    ASSERT_TRUE(j && a && a->numberOfObjects == 1);
    ASSERT_TRUE(j->isHoldingAll());
    GameManager::catches = a->minimumCatches - 1;
    f.gm().onCatch(1, nullptr);  // the target's catch, with the prop back in a hand
    f.frames(2);
    ASSERT_TRUE(f.shown("Dialogs/InfoPanel"));
    EXPECT_EQ(f.text("Dialogs/InfoPanel/Panel/Headline"),
              Localization::Translate(Language::Strings::COMPLETED_CHALLENGE));
    const std::string target = std::to_string(a->minimumCatches);
    EXPECT_EQ(f.text("GameScreen/GameUI/CatchCounter/Count"), target + " / " + target);
    EXPECT_EQ(f.text("Dialogs/InfoPanel/Panel/OK"), Localization::Translate("CONTINUE"));

    GameUIHandler& ui = *GameManager::getGameUIHandler();
    ui.showLoseUI(3, "3 catches", true);
    EXPECT_EQ(f.text("Dialogs/InfoPanel/Panel/Headline"),
              Localization::Translate(Language::Strings::PLAY_AGAIN));
    EXPECT_EQ(f.text("Dialogs/InfoPanel/Panel/OK"), Localization::Translate("TRY_AGAIN"));
    EXPECT_NE(Localization::Translate("TRY_AGAIN"), Localization::Translate("CONTINUE"));
}

// Actions with nothing else to show say on screen what became of them.
TEST(ScreenPolish, ActionsWithoutAScreenOfTheirOwnSayWhatHappened) {
    PolishFixture f(720, 1280);
    auto* app = f.gm().node().getComponent<ApplicationHandler>();
    ASSERT_TRUE(app);
    // No clipboard and no browser here, as on a machine without them.
    ASSERT_TRUE(f.press("MenuScreen/Menu/Share"));
    EXPECT_NE(f.notice().find(app->storeURL), std::string::npos) << f.notice();
    ASSERT_TRUE(f.press("MenuScreen/Menu/Rate"));
    EXPECT_EQ(f.notice(),
              Localization::format(Localization::Translate("NO_BROWSER"), {app->storeURL}));
    PrivacyHandler::instance->readPolicy();
    EXPECT_EQ(f.notice(), Localization::format(Localization::Translate("NO_BROWSER"),
                                               {PrivacyHandler::instance->policyURL}));
    // The notice goes by itself.
    f.frames(200);
    EXPECT_FALSE(f.shown("Notice/Panel"));

    // Levels 1 to 3 are open; level 5 opens once two more of them are done.
    ASSERT_TRUE(f.press("MenuScreen/Menu/Levels"));
    ASSERT_TRUE(f.press("LevelList/Viewport/Content/List/5"));
    EXPECT_TRUE(f.shown("LevelList"));
    EXPECT_FALSE(f.shown("Dialogs/InfoPanel")) << "a locked level does not start";
    EXPECT_EQ(f.notice(), Localization::format(Localization::Translate("LOCKED_MORE"), {"2"}));
    ASSERT_TRUE(f.press("LevelList/Viewport/Content/List/4"));
    EXPECT_EQ(f.notice(), Localization::format(Localization::Translate("LOCKED_ONE_MORE"), {"1"}));
}

// On an upright phone the back arrow sits in the corner above the practice panel, not on it.
TEST(ScreenPolish, TheBackArrowLeavesThePracticePanelFree) {
    PolishFixture f(720, 1280);
    ASSERT_TRUE(f.press("MenuScreen/Menu/Practice"));
    ASSERT_TRUE(f.shown("Navigation/Back"));
    ASSERT_TRUE(f.shown("GameScreen/Practice"));
    const engine::Rect arrow =
        f.scene.find("Navigation/Back")->getComponent<engine::RectTransform>()->screenRect();
    const engine::Rect panel =
        f.scene.find("GameScreen/Practice")->getComponent<engine::RectTransform>()->screenRect();
    const bool apart = arrow.max().x <= panel.min.x || panel.max().x <= arrow.min.x ||
                       arrow.max().y <= panel.min.y || panel.max().y <= arrow.min.y;
    EXPECT_TRUE(apart) << "arrow " << arrow.min.x << "," << arrow.min.y << " " << arrow.size.x
                       << "x" << arrow.size.y << "; panel " << panel.min.x << "," << panel.min.y
                       << " " << panel.size.x << "x" << panel.size.y;
}

// Standing and juggling alike the character breathes and shifts her weight from one leg to
// the other: the chest tilts and the hips roll both ways over a few seconds.
TEST(ScreenPolish, TheCharacterBreathesAndShiftsHerWeight) {
    PolishFixture f;
    Juggler* j = GameManager::getJuggler();
    ASSERT_TRUE(j && j->animator);
    engine::Node* hips = j->node().findInDescendants("Hips");
    engine::Node* spine = j->node().findInDescendants("Spine");
    ASSERT_TRUE(hips && spine);
    for (const bool juggling : {false, true}) {
        j->animator->setBool("Juggle", juggling);
        f.frames(30);
        float rollMin = 90.0f, rollMax = -90.0f, pitchMin = 90.0f, pitchMax = -90.0f;
        for (int i = 0; i < 6 * 60; ++i) {
            f.frames(1);
            const glm::vec3 roll = glm::degrees(glm::eulerAngles(hips->localRotation()));
            const glm::vec3 chest = glm::degrees(glm::eulerAngles(spine->localRotation()));
            rollMin = std::min(rollMin, roll.z);
            rollMax = std::max(rollMax, roll.z);
            pitchMin = std::min(pitchMin, chest.x);
            pitchMax = std::max(pitchMax, chest.x);
        }
        // Both ways from the middle: over a degree and a half from one side to the other.
        EXPECT_GT(rollMax - rollMin, 1.5f) << "juggling " << juggling;
        EXPECT_GT(pitchMax - pitchMin, 0.7f) << "juggling " << juggling;
    }
}

// In a cascade the highest prop crosses from side to side, and the head turns after it both
// ways; held props leave it looking straight ahead.
TEST(ScreenPolish, TheHeadTurnsAfterTheHighestProp) {
    PolishFixture f;
    f.gm().startPractice();
    f.screen.practice->setNumberOfObjects(3);
    ASSERT_TRUE(f.screen.practice->startRun());
    Juggler* j = GameManager::getJuggler();
    ASSERT_TRUE(j && j->animator);
    f.frames(30);
    const JugglingState* state = j->animator->getBehaviour<JugglingState>();
    ASSERT_TRUE(state);
    EXPECT_NEAR(state->lookSide, 0.0f, 0.02f) << "every prop in a hand";
    Autoplayer bot(f.scene, *j, *PatternLibrary::shared().forBot("cascade", 3),
                   JugglerObject::Type::BALL, f.gs.propTemplates);
    float left = 0.0f, right = 0.0f;
    for (int i = 0; i < 8 * 60; ++i) {
        bot.beforeFrame();
        f.frames(1);
        bot.afterFrame();
        left = std::min(left, state->lookSide);
        right = std::max(right, state->lookSide);
    }
    EXPECT_LT(left, -0.05f);
    EXPECT_GT(right, 0.05f);
}

// After a throw the drawn hand rises on past its path and settles back within a fraction of
// a second; the hand object the catches use keeps its own path.
TEST(ScreenPolish, TheHandFollowsThroughAfterAThrow) {
    PolishFixture f;
    f.gm().startPractice();
    f.screen.practice->setNumberOfObjects(1);
    ASSERT_TRUE(f.screen.practice->startRun());
    Juggler* j = GameManager::getJuggler();
    ASSERT_TRUE(j);
    f.frames(30);
    const bool left = j->getHand(false)->isEmpty();
    engine::Node* bone = j->node().findInDescendants(left ? "LeftHand" : "RightHand");
    engine::Node* path = &j->getHand(left)->node();
    ASSERT_TRUE(bone && path);
    EXPECT_FLOAT_EQ(j->followThrough(left), 0.0f);
    const float restGap = bone->position().y - path->position().y;
    j->getHand(left)->throwObject(TrickHandler::ThrowType::SAME_HAND, 1.0f);
    float lift = 0.0f, gap = -1.0f;
    int frames = 0;
    for (; frames < 60 && lift == 0.0f; ++frames) {
        f.frames(1);
        lift = j->followThrough(left);
    }
    ASSERT_GT(lift, 0.0f) << "the throw started a follow-through";
    for (int i = 0; i < 6; ++i) {
        f.frames(1);
        lift = std::max(lift, j->followThrough(left));
        gap = std::max(gap, bone->position().y - path->position().y);
    }
    EXPECT_GT(lift, 0.5f * Juggler::FOLLOW_LIFT);
    EXPECT_GT(gap, restGap + 0.01f) << "the drawn hand rises past the hand's path";
    f.frames(30);
    EXPECT_FLOAT_EQ(j->followThrough(left), 0.0f) << "and settles back";
}

// The customisation rows name each option and the look it has, with a swatch of its
// colour, in place of a number.
TEST(ScreenPolish, CustomisationRowsNameTheLookAndShowItsColour) {
    PolishFixture f(1280, 720);
    ASSERT_TRUE(f.press("MenuScreen/Menu/Customise"));
    const CharacterCustomiser& c = *f.customise.customiser;
    int swatches = 0;
    for (std::size_t i = 0; i < c.valueTexts.size(); ++i) {
        if (!c.rows[i] || !c.rows[i]->activeInHierarchy()) continue;
        const std::string text = c.valueTexts[i]->text;
        EXPECT_EQ(text.find_first_of("0123456789"), std::string::npos) << text;
        if (c.swatches[i]->node().activeInHierarchy()) ++swatches;
    }
    EXPECT_GE(swatches, 5);
    CharacterSelect* looks = c.looks();
    ASSERT_TRUE(looks);
    for (const auto& o : looks->characterOptions) {
        const OptionLook look = describeOption(*o);
        if (o->node().name() == "Hair") {
            o->setValue(0);
            EXPECT_EQ(describeOption(*o).value, Localization::Translate("LOOK_Bob"));
        }
        if (o->node().name() == "Skin") {
            EXPECT_TRUE(look.swatch.has_value());
        }
        EXPECT_EQ(look.caption, Localization::Translate("OPT_" + o->node().name()));
    }
}

}  // namespace
}  // namespace game
