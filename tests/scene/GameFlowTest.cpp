#include <set>
#include <string>

#include <gtest/gtest.h>

#include "WindowGame.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/AchievementHandler.h"
#include "game/GameManager.h"
#include "game/GameUIHandler.h"
#include "game/LevelButton.h"
#include "game/LevelManager.h"
#include "presentation/BackAction.h"
#include "presentation/PopupDialog.h"
#include "scene/GameFlow.h"
#include "scene/GameScene.h"
#include "scene/GameScreen.h"
#include "services/GPGSHandler.h"

namespace game {
namespace {

// The whole game as the window opens it, past the first start's consent question.
struct FlowFixture : testing::WindowGame {
    FlowFixture() : WindowGame(720, 1280) { press("Consent/Dialog/Panel/Accept"); }
    std::string headline() const {
        return flow.infoPanel->headline ? flow.infoPanel->headline->text : std::string();
    }
};

TEST(GameFlow, FirstStartMenuLevelListDescriptionAndBackDialogByDialog) {
    FlowFixture f;
    EXPECT_TRUE(f.shown("MenuScreen/Menu"));
    EXPECT_EQ(GameManager::state, GameManager::GameState::END_GAME);
    EXPECT_EQ(GameManager::level, 1);
    EXPECT_EQ(GameManager::numberOfLevels, 29);

    ASSERT_TRUE(f.press("MenuScreen/Menu/Levels"));
    EXPECT_TRUE(f.shown("LevelList"));
    for (int i = 0; i < 29; ++i)
        EXPECT_EQ(f.flow.levelManager->getState(i),
                  i < 3 ? LevelButton::State::UNLOCKED : LevelButton::State::LOCKED)
            << i;
    EXPECT_FALSE(f.press("LevelList/Viewport/Content/List/4"));  // locked

    ASSERT_TRUE(f.press("LevelList/Viewport/Content/List/1"));
    EXPECT_EQ(GameManager::state, GameManager::GameState::LEVEL);
    EXPECT_TRUE(f.flow.circus->activeSelf());
    EXPECT_TRUE(f.flow.infoPanel->isShowing());
    EXPECT_EQ(f.headline(), "Level 1, 1/3");

    // Back: the description closes with the act's screen, then the list, then the menu
    // has nothing left and the exit handlers run.
    int exits = 0;
    const auto id = BackAction::onExit().addListener([&] { ++exits; });
    f.escape();
    EXPECT_FALSE(f.flow.infoPanel->isShowing());
    EXPECT_TRUE(f.shown("LevelList"));
    EXPECT_TRUE(f.shown("MenuScreen/Menu"));
    f.escape();
    EXPECT_FALSE(f.shown("LevelList"));
    EXPECT_EQ(exits, 0);
    f.escape();
    EXPECT_EQ(exits, 1);
    BackAction::onExit().removeListener(id);
}

// An act left with the back button is over: the game screen no longer counts it as
// running, so the next level's description does not open as a running act.
TEST(GameFlow, LeavingAnActByTheBackButtonEndsIt) {
    FlowFixture f;
    ASSERT_TRUE(f.press("MenuScreen/Menu/Levels"));
    ASSERT_TRUE(f.press("LevelList/Viewport/Content/List/1"));
    ASSERT_TRUE(f.press("Dialogs/InfoPanel/Panel/OK"));
    f.frames(30);
    ASSERT_TRUE(f.screen.ui->isPlaying());
    ASSERT_TRUE(f.press("Navigation/Back"));
    EXPECT_TRUE(f.shown("MenuScreen/Menu"));
    EXPECT_FALSE(f.screen.ui->isPlaying());
    ASSERT_TRUE(f.press("LevelList/Viewport/Content/List/2"));
    EXPECT_TRUE(f.flow.infoPanel->isShowing());
    EXPECT_FALSE(f.screen.ui->isPlaying());
}

TEST(GameFlow, EscapeOnThePracticeScreenLeavesIt) {
    FlowFixture f;
    ASSERT_TRUE(f.press("MenuScreen/Menu/Practice"));
    EXPECT_EQ(GameManager::state, GameManager::GameState::PRACTICE);
    EXPECT_FALSE(f.shown("MenuScreen/Menu"));
    f.escape();
    EXPECT_TRUE(f.shown("MenuScreen/Menu"));
}

TEST(GameFlow, WinningTheLastChallengeOfLevel28EntersTheEndlessLevel) {
    FlowFixture f;
    GameManager& gm = *f.gs.gameManager;
    gm.startShow(28);
    GameManager::setChallengeIndex(GameManager::numberOfAchievements - 1);
    GameManager::state = GameManager::GameState::LEVEL;
    const int stored = GameManager::gameData.ca[28];
    // The level is over once its last challenge is won.
    f.flow.levelManager->setDone(27);
    GameManager::setLevel(29);
    EXPECT_EQ(GameManager::level, 29);
    EXPECT_EQ(GameManager::state, GameManager::GameState::END_GAME);
    EXPECT_NE(GameManager::gameData.ca[28], stored);
}

TEST(GameFlow, HighscoreOnlyWithConsentForThreeToNinePropsAndNoSlowMotion) {
    FlowFixture f;
    struct Case {
        bool consent;
        GameManager::GameState state;
        float practiceSpeed;
        int props, score;
        bool sent;
    };
    using S = GameManager::GameState;
    const Case cases[] = {
        {true, S::LEVEL, 1.0f, 5, 40, true},     {true, S::PRACTICE, 1.0f, 3, 1, true},
        {true, S::PRACTICE, 1.0f, 9, 10, true},  {true, S::PRACTICE, 1.0f, 10, 10, false},
        {true, S::PRACTICE, 1.0f, 2, 10, false}, {true, S::PRACTICE, 0.5f, 5, 40, false},
        {true, S::LEVEL, 0.5f, 5, 40, true},     {true, S::PRACTICE, 1.0f, 5, 0, false},
        {false, S::LEVEL, 1.0f, 5, 40, false},
    };
    for (const Case& c : cases) {
        GPGSHandler::clearJournal();
        GameManager::gameData.p = c.consent;
        GameManager::state = c.state;
        f.gs.gameManager->timePractice->setValue(c.practiceSpeed);
        GameManager::reportHighscore(c.props, c.score);
        EXPECT_EQ(!GPGSHandler::journal().empty(), c.sent) << c.props << " " << c.score;
    }
    GPGSHandler::clearJournal();
}

TEST(LevelManager, UnlocksThreeAtATimeAndStarsNeverGoDown) {
    FlowFixture f;
    LevelManager& m = *f.flow.levelManager;
    EXPECT_EQ(m.getLevel(), 1);
    m.setDone(0);
    m.setDone(1);
    EXPECT_EQ(m.getLevel(), 3);
    for (int i = 2; i < 5; ++i) EXPECT_EQ(m.getState(i), LevelButton::State::UNLOCKED);
    EXPECT_EQ(m.getState(5), LevelButton::State::LOCKED);
    EXPECT_EQ(m.starsOf(0), 3);
    m.setStars(5, 2);
    EXPECT_EQ(m.starsOf(2), 3);
    m.setStars(1, 2);
    EXPECT_EQ(m.starsOf(2), 3);
    m.clearStars(2);
    EXPECT_EQ(m.starsOf(2), 3);  // three stars stay
    m.setStars(2, 3);
    m.clearStars(3);
    EXPECT_EQ(m.starsOf(3), 0);
    EXPECT_FLOAT_EQ(LevelButton::positionOf(3), -147.0f);
    std::array<bool, 29> all{};
    all.fill(true);
    m.setDone(all);
    EXPECT_EQ(m.getLevel(), 30);
}

TEST(AchievementHandler, SeventySevenDistinctIdentifiers) {
    const auto ids = AchievementHandler::allAchievements();
    EXPECT_EQ(ids.size(), 77u);
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 77u);
    EXPECT_EQ(AchievementHandler::getAchievement(TrickHandler::TrickType::Cascade, 7),
              "ach_cascade_7");
    EXPECT_EQ(AchievementHandler::getAchievement(TrickHandler::TrickType::Cascade, 3),
              "ach_cascade_other");
    EXPECT_EQ(AchievementHandler::getAchievement(TrickHandler::TrickType::Undefined, 3), "");
}

TEST(AchievementHandler, CriteriaAndResultTexts) {
    FlowFixture f;
    TrickHandler& th = *f.gs.trickHandler;
    th.clear();
    using T = TrickHandler::TrickType;
    th.consequtiveThrows.insertOrAssign(T::Box, 12);
    th.consequtiveThrows.insertOrAssign(T::Shower, 3);
    th.consequtiveThrows.insertOrAssign(T::Cascade, 20);
    struct Case {
        std::vector<T> tricks;
        int target;
        int catches;
        bool met;
    };
    const Case cases[] = {
        {{T::Cascade}, 20, 0, true},
        {{T::Cascade}, 21, 100, false},
        {{T::Undefined, T::Undefined}, 10, 0, true},
        {{T::Undefined, T::Undefined, T::Undefined}, 10, 0, false},
        {{}, 50, 50, true},
        {{}, 50, 49, false},
        {{T::Box, T::Undefined}, 12, 0, true},
    };
    for (const Case& c : cases) {
        AchievementHandler a;
        a.tricks = c.tricks;
        a.minimumCatches = c.target;
        EXPECT_EQ(a.checkCriteria(c.catches), c.met) << c.target << " " << c.catches;
        EXPECT_EQ(a.isDone(), c.met);
    }
    AchievementHandler a;
    a.tricks = {T::Box, T::Shower};
    a.minimumCatches = 15;
    EXPECT_EQ(a.getResult(0), "Box: 12/15\nShower: 3/15");
    a.tricks.clear();
    EXPECT_EQ(a.getResult(42), "Total catches: 42");
}

}  // namespace
}  // namespace game
