/*
 * Drives a fully built game through its menus and checks which screens, characters and buttons are
 * showing afterwards. Operations go in through the game manager, by pressing a button at its node
 * path, or by the back key, and frames are run in between so that the scene can follow. Results
 * are read from the nodes' active flags, from GameManager's static state and from the depth of the
 * back stack, which has to return to its earlier value once a screen is left. The consent tests,
 * and others that first answer the question, declare a data folder ahead of the fixture, so the
 * folder outlives the games that use it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "WindowGame.h"
#include "editor/ThrowConfig.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/PracticeScreen.h"
#include "game/SettingsScreen.h"
#include "presentation/BackAction.h"
#include "presentation/CameraController.h"
#include "scene/CharacterCustomiser.h"
#include "scene/CharacterLooks.h"
#include "scene/CustomiseScreen.h"
#include "scene/GameFlow.h"
#include "scene/GameScene.h"
#include "scene/GameScreen.h"
#include "scene/MainMenu.h"
#include "scene/PatternScreen.h"
#include "services/GameServices.h"
#include "simulation/DefaultThrow.h"
#include "simulation/Juggler.h"

namespace game {
namespace {

// The window's game, with a look at which characters are awake.
struct MenuFixture : testing::WindowGame {
    // Which characters are awake: their pivots carry the whole rig.
    std::string awake() const {
        std::string out;
        // One digit per character in list order: "010" means the second is awake and the others
        // are not. Comparing the whole string also catches two characters awake at once, or none.
        for (const auto& j : gs.gameManager->jugglers)
            out += j->node().activeInHierarchy() ? '1' : '0';
        return out;
    }
};

TEST(MenuOperations, CharacterChoiceWrapsRoundAtBothEnds) {
    MenuFixture f;
    // The steps below index the list up to 2, so a shorter list has to stop the test here.
    ASSERT_EQ(f.gm().jugglers.size(), 3u);
    struct Step {
        bool next;
        int expected;
        const char* awake;
    };
    // From the first: back to the last, on to the first again, then forward past the last.
    const Step steps[] = {{false, 2, "001"}, {true, 0, "100"}, {true, 1, "010"},
                          {true, 2, "001"},  {true, 0, "100"}, {false, 2, "001"}};
    // The steps build on each other, each starting from the character the one before left: 0, back
    // to 2, on to 0, 1, 2, 0, and back to 2. Both wraps are therefore crossed twice.
    for (const Step& s : steps) {
        s.next ? f.gm().nextJuggler() : f.gm().prevJuggler();
        f.frames(1);
        EXPECT_EQ(f.gm().currentJuggler, s.expected);
        // The index and the static pointer are separate state and must change together, because
        // other code reaches the character through the pointer alone.
        EXPECT_EQ(GameManager::juggler.get(),
                  f.gm().jugglers[static_cast<std::size_t>(s.expected)].get());
        EXPECT_EQ(f.awake(), s.awake);
    }
}

TEST(MenuOperations, SwitchingWhileCustomisingKeepsTheScreenForTheNewCharacter) {
    MenuFixture f;
    f.gm().toggleCustomize();
    f.frames(2);
    ASSERT_TRUE(f.gm().isCustomizing());
    EXPECT_FALSE(f.gm().menuUI->activeSelf());
    f.gm().nextJuggler();
    f.frames(2);
    EXPECT_TRUE(f.gm().isCustomizing());
    EXPECT_EQ(f.customise.customiser->current(), 1);
    EXPECT_EQ(f.customise.customiser->nameText->text, characterName(1));
    // The screen's own arrow goes through the game manager too.
    f.customise.customiser->prevJuggler();
    // The step forward above led to character 1, so the screen's arrow has to bring the manager's
    // own index back to 0, not just the screen's.
    EXPECT_EQ(f.gm().currentJuggler, 0);
    EXPECT_EQ(f.awake(), "100");

    // The face close-up is left by back first, then the screen, which brings the menu.
    f.gm().enableFaceCam();
    EXPECT_TRUE(f.customise.customiser->faceCam());
    f.escape();
    EXPECT_FALSE(f.customise.customiser->faceCam());
    EXPECT_TRUE(f.gm().isCustomizing());
    f.escape();
    EXPECT_FALSE(f.gm().isCustomizing());
    EXPECT_TRUE(f.gm().menuUI->activeSelf());
}

TEST(MenuOperations, DoneLeavesTheCustomisationScreenWithoutAStaleBackStep) {
    MenuFixture f;
    // Taken before anything opens, as the baseline the stack must come back to.
    const std::size_t depth = f.flow.backAction->depth();
    f.gm().toggleCustomize();
    f.gm().enableFaceCam();
    // The screen and the face close-up add one back step each. Done closes both in a single call,
    // so it has to take both steps off; one left behind would make a later back press act on a
    // screen that is already closed.
    EXPECT_EQ(f.flow.backAction->depth(), depth + 2);
    f.customise.toggleCustomize();  // the screen's Done button
    EXPECT_FALSE(f.gm().isCustomizing());
    EXPECT_FALSE(f.customise.customiser->faceCam());
    EXPECT_TRUE(f.gm().menuUI->activeSelf());
    EXPECT_EQ(f.flow.backAction->depth(), depth);
}

TEST(MenuOperations, SettingsOpenedFromAChallengeGoBackToItInOnePress) {
    MenuFixture f;
    f.gm().startShow(1);
    f.frames(2);
    // Measured with the challenge already running, so the final comparison covers the settings'
    // own step and not the one for leaving the challenge.
    const std::size_t depth = f.flow.backAction->depth();
    f.gm().enableSettings(true);
    EXPECT_TRUE(f.gm().settingsUI->isOpen());
    f.escape();
    EXPECT_FALSE(f.gm().settingsUI->isOpen());
    EXPECT_FALSE(f.gm().menuUI->activeSelf());
    EXPECT_TRUE(f.gm().circus->activeSelf());  // the challenge's stage again
    EXPECT_EQ(f.flow.backAction->depth(), depth);
}

// Stands in for a player's throw of a fixed height.
class FixedHeightThrow : public DefaultThrow {
  public:
    float height = 2.5f;
    // Custom but not dynamic: this pair of answers marks the throw as one whose height comes from
    // getFixedHeight and not from the player.
    bool isCustom() const override { return true; }
    bool isDynamicHeight() const override { return false; }
    float getFixedHeight() const override { return height; }
};

TEST(MenuOperations, AFixedHeightConfigurationLocksTheHeightSliderAndTheCameraFollowsIt) {
    MenuFixture f;
    f.gm().startPractice();
    f.frames(2);
    engine::Slider& slider = *f.gm().heightUISlider;
    CameraController& camera = *f.gm().currentCamera;
    engine::Node& view = *camera.camTransform;

    // The player's slider moves the camera at once.
    slider.setValue(0.0f);
    // A copy, so it keeps the low position while the slider moves the view. No frame runs between
    // the two slider changes and the check, which is what makes the camera's response immediate.
    const glm::vec3 low = view.localPosition();
    slider.setValue(4.0f);
    EXPECT_GT(view.localPosition().y, low.y + 0.1f);

    // Both components sit on nodes of the scene, so the throw is still there when the
    // configuration follows the pointer in its slot.
    auto& fixed = f.scene.createNode("Fixed").addComponent<FixedHeightThrow>();
    auto& config = f.scene.createNode("Config").addComponent<ThrowConfig>();
    config.slotMapping[ThrowConfig::Slot::Top] = &fixed;
    GameManager::updateCameraHeight(&config);
    // The slider stood at 4 just before, so 2.5 can only have come from the throw in the top slot.
    EXPECT_FLOAT_EQ(slider.value(), 2.5f);
    EXPECT_FALSE(slider.interactable());
    // Without a configuration the player has the slider back.
    GameManager::updateCameraHeight(nullptr);
    EXPECT_TRUE(slider.interactable());
}

TEST(MenuOperations, TheTimeSliderSetsTheGameSpeedAndThePhysicsStep) {
    MenuFixture f;
    f.gm().startPractice();
    f.frames(1);
    f.gm().timePractice->setValue(0.5f);
    EXPECT_FLOAT_EQ(f.scene.time().timeScale(), 0.5f);
    // The physics step shrinks along with the speed: at 0.5 game seconds per real second and a
    // step of 0.01, there are 50 steps per real second. Slow motion thus keeps its smoothness.
    EXPECT_FLOAT_EQ(f.scene.time().fixedDeltaTime(), 0.01f);
}

TEST(MenuOperations, ButtonNumbersMapToThrowTypes) {
    // Only 0 and 1 have a meaning of their own besides 2; numbers outside the range, such as 7 and
    // -1, fall back to SAME_HAND and do not fail.
    const std::pair<int, ThrowType> cases[] = {{0, ThrowType::LOW},
                                               {1, ThrowType::CROSS},
                                               {2, ThrowType::SAME_HAND},
                                               {7, ThrowType::SAME_HAND},
                                               {-1, ThrowType::SAME_HAND}};
    for (const auto& [number, type] : cases) EXPECT_EQ(GameManager::getTypeFromInt(number), type);
}

TEST(MenuOperations, TheMenuShowsTheCharacterOnThePracticeStageAndHidesTheBackButton) {
    MenuFixture f;
    EXPECT_TRUE(f.gm().menuUI->activeSelf());
    EXPECT_TRUE(f.gm().practice->activeSelf());
    EXPECT_FALSE(f.gm().circus->activeSelf());
    EXPECT_TRUE(GameManager::juggler->node().activeInHierarchy());
    f.gm().startPractice();
    f.frames(2);
    f.escape();
    EXPECT_TRUE(f.gm().menuUI->activeSelf());
    EXPECT_FALSE(f.flow.backAction->button->activeSelf());
}

TEST(MenuOperations, ButtonsOnOfferCloseRanksInsideTheWindowAtBothShapes) {
    testing::OwnDataFolder folder;
    MenuFixture f;
    // Customise and Editor are connected by hand so that all ten buttons take part in the layout.
    // The editor's action is empty because only its place matters here.
    connectCustomise(f.flow.mainMenu, f.gm());
    MainMenu::find(f.gm()).enable("Editor", [] {});
    // The buttons stay hidden until the consent question is answered, so this has to come before
    // any measuring.
    ASSERT_TRUE(f.press("Consent/Dialog/Panel/Accept"));
    const char* names[] = {"Levels",       "Practice", "Editor", "Customise", "Leaderboards",
                           "Achievements", "Settings", "Share",  "Rate",      "Quit"};
    for (const glm::ivec2 shape : {glm::ivec2(1280, 720), glm::ivec2(720, 1280)}) {
        // The frame after the new size lets the layout settle before the rectangles are read.
        f.scene.input().setScreenSize(shape.x, shape.y);
        f.frames(1);
        std::vector<engine::Rect> rects;
        for (const char* name : names) {
            const engine::Node* n = f.flow.mainMenu.button(name);
            rects.push_back(n->getComponent<engine::RectTransform>()->screenRect());
            const engine::Rect& r = rects.back();
            EXPECT_GE(r.min.x, 0.0f) << name;
            EXPECT_GE(r.min.y, 0.0f) << name;
            EXPECT_LE(r.max().x, static_cast<float>(shape.x)) << name;
            EXPECT_LE(r.max().y, static_cast<float>(shape.y)) << name;
        }
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                // Two rectangles are apart if one ends before the other begins on at least one
                // axis. Shared edges are allowed: buttons spanning 100 to 160 and 160 to 220 in
                // height pass, while 100 to 161 and 160 to 220 fail if their widths overlap too.
                // With ten names, 45 pairs are checked for each window shape.
                const bool apart =
                    rects[i].max().x <= rects[j].min.x || rects[j].max().x <= rects[i].min.x ||
                    rects[i].max().y <= rects[j].min.y || rects[j].max().y <= rects[i].min.y;
                EXPECT_TRUE(apart) << names[i] << " and " << names[j] << " at " << shape.x;
            }
    }
    // The patterns' button, without a pattern screen in this scene, is not on offer.
    EXPECT_FALSE(f.flow.mainMenu.button("Patterns")->activeSelf());
}

TEST(MenuOperations, DemonstrationsOpenedFromTheMenuLeadBackToIt) {
    testing::OwnDataFolder folder;
    MenuFixture f;
    // The pattern screen is built on top of the fixture's scene and then connected, which is what
    // puts the Patterns button on offer for the press below.
    connectPatterns(f.flow.mainMenu, buildPatternScreen(f.scene, f.gs, f.screen));
    ASSERT_TRUE(f.press("Consent/Dialog/Panel/Accept"));
    const std::size_t depth = f.flow.backAction->depth();
    ASSERT_TRUE(f.press("MenuScreen/Menu/Patterns"));
    EXPECT_EQ(GameManager::state, GameManager::GameState::SHOW_PATTERNS);
    EXPECT_TRUE(f.shown("PatternScreen"));
    EXPECT_FALSE(f.gm().menuUI->activeSelf());
    f.escape();
    EXPECT_FALSE(f.shown("PatternScreen"));
    EXPECT_TRUE(f.gm().menuUI->activeSelf());
    EXPECT_EQ(f.flow.backAction->depth(), depth);  // nothing left behind to start later
    EXPECT_TRUE(f.screen.practice->enabled());
}

TEST(MenuConsent, AFirstStartAsksOverAMenuWithoutButtonsAndTheAnswerOutlastsARestart) {
    testing::OwnDataFolder folder;
    const char* buttons[] = {"Levels",       "Practice", "Settings", "Leaderboards",
                             "Achievements", "Share",    "Rate",     "Quit"};
    {
        // The inner block ends the first game before the second is built, while the folder lives
        // on around both. That makes the second fixture a restart on the same data.
        MenuFixture f;
        EXPECT_TRUE(f.scene.find("Consent/Dialog")->activeInHierarchy());
        EXPECT_TRUE(f.gm().menuUI->activeSelf());
        for (const char* b : buttons) EXPECT_FALSE(f.flow.mainMenu.button(b)->activeSelf()) << b;
        EXPECT_EQ(GameServices::client(), nullptr);  // nothing starts before the answer

        ASSERT_TRUE(f.press("Consent/Dialog/Panel/Accept"));
        EXPECT_FALSE(f.scene.find("Consent/Dialog")->activeInHierarchy());
        for (const char* b : buttons) EXPECT_TRUE(f.flow.mainMenu.button(b)->activeSelf()) << b;
        EXPECT_TRUE(GameManager::hasConsent());
        EXPECT_NE(GameServices::client(), nullptr);
        // Practice and back: the menu comes back with its buttons and without the question.
        f.gm().startPractice();
        f.frames(2);
        f.escape();
        EXPECT_FALSE(f.scene.find("Consent/Dialog")->activeInHierarchy());
        EXPECT_TRUE(f.flow.mainMenu.button("Levels")->activeSelf());
        // Saved while the first game still exists, because the answer has to reach the second one
        // through the folder.
        f.gm().save();
    }
    MenuFixture again;
    EXPECT_FALSE(again.scene.find("Consent/Dialog")->activeInHierarchy());
    // No button is pressed in the second game, so the full menu can only come from the stored
    // answer.
    for (const char* b : buttons) EXPECT_TRUE(again.flow.mainMenu.button(b)->activeSelf()) << b;
    EXPECT_NE(GameServices::client(), nullptr);
}

TEST(MenuConsent, AScreenOpenedOverTheMenuPutsTheQuestionAsideUntilTheMenuIsBack) {
    testing::OwnDataFolder folder;
    MenuFixture f;
    f.gm().startPractice();
    f.frames(2);
    EXPECT_FALSE(f.scene.find("Consent/Dialog")->activeInHierarchy());
    // Hiding the dialog must not count as an answer: going into practice leaves consent ungiven,
    // and so the way back shows the question again over a menu without its buttons.
    EXPECT_FALSE(GameManager::hasConsent());
    f.escape();
    EXPECT_TRUE(f.scene.find("Consent/Dialog")->activeInHierarchy());
    EXPECT_FALSE(f.flow.mainMenu.button("Practice")->activeSelf());
}

}  // namespace
}  // namespace game
