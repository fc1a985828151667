#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "WindowGame.h"
#include "engine/animation/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/AchievementHandler.h"
#include "game/Autoplayer.h"
#include "game/GameManager.h"
#include "game/GameUIHandler.h"
#include "game/LevelButton.h"
#include "game/LevelManager.h"
#include "game/PatternLibrary.h"
#include "game/PracticeScreen.h"
#include "localization/Localization.h"
#include "presentation/BackAction.h"
#include "presentation/PopupDialog.h"
#include "scene/GameFlow.h"
#include "scene/GameScene.h"
#include "scene/GameScreen.h"
#include "services/GPGSHandler.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"

namespace game {
namespace {

// The whole game as the window opens it, past the first start's consent question.
struct FlowFixture : testing::OwnDataFolder, testing::WindowGame {
    FlowFixture() : WindowGame(720, 1280) { press("Consent/Dialog/Panel/Accept"); }
    std::string headline() const {
        return flow.infoPanel->headline ? flow.infoPanel->headline->text : std::string();
    }
    std::string info() const {
        return flow.infoPanel->infoText ? flow.infoPanel->infoText->text : std::string();
    }
    // Opens the level's first challenge from the menu and starts its act.
    void startAct(int level) {
        ASSERT_TRUE(press("MenuScreen/Menu/Levels"));
        ASSERT_TRUE(press("LevelList/Viewport/Content/List/" + std::to_string(level)));
        ASSERT_TRUE(press(OK));
        frames(30);
        ASSERT_TRUE(screen.ui->isPlaying());
    }
    // The autoplayer juggles what the challenge asks (one prop from hand to hand, an even
    // count in a fountain, an odd one in a cascade) at the challenge's height.
    std::unique_ptr<Autoplayer> autoplayer() {
        const PatternLibrary& library = PatternLibrary::shared();
        const int n = GameManager::getAchievement()->numberOfObjects;
        const PatternLibrary::Entry* e =
            n == 1 ? library.find("One Ball") : library.forBot(n % 2 ? "cascade" : "fountain", n);
        if (!e) return nullptr;
        return std::make_unique<Autoplayer>(scene, *gs.juggler,
                                            PatternLibrary::atHeight(*e, GameManager::getHeight()),
                                            JugglerObject::Type::BALL, gs.propTemplates);
    }
    // Juggles until `catches` are counted.
    std::unique_ptr<Autoplayer> juggleUntil(int catches) {
        auto bot = autoplayer();
        for (int i = 0; bot && i < 60 * 120 && GameManager::catches < catches; ++i) {
            bot->beforeFrame();
            scene.frame(1.0 / 60.0);
            bot->afterFrame();
        }
        return bot;
    }
    // Juggles the act to its end as a player would: the catch button, once it shows, is
    // pressed. True when the act ended.
    bool playAct() {
        auto bot = autoplayer();
        for (int i = 0; bot && i < 60 * 120 && screen.ui->isPlaying(); ++i) {
            bot->beforeFrame();
            scene.frame(1.0 / 60.0);
            bot->afterFrame();
            if (shown(CATCH)) press(CATCH);
        }
        return !screen.ui->isPlaying() && flow.infoPanel->isShowing();
    }
    static constexpr const char* CATCH = "GameScreen/GameUI/CatchButton";
    static constexpr const char* OK = "Dialogs/InfoPanel/Panel/OK";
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
    // A locked level answers the tap with what opens it, and does not start.
    ASSERT_TRUE(f.press("LevelList/Viewport/Content/List/4"));
    EXPECT_TRUE(f.shown("Notice/Panel"));
    EXPECT_NE(GameManager::state, GameManager::GameState::LEVEL);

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

// Level 1 as a player goes through it, by the widgets alone: each challenge's description,
// the act juggled to its goal, the win dialog and the next challenge, until the level-up
// dialog names the level and tells its completion text.
TEST(GameFlow, LevelOneFromTheMenuThroughItsChallengesToTheLevelUpDialog) {
    FlowFixture f;
    ASSERT_TRUE(f.press("MenuScreen/Menu/Levels"));
    ASSERT_TRUE(f.press("LevelList/Viewport/Content/List/1"));
    const int challenges = GameManager::numberOfAchievements;
    ASSERT_GE(challenges, 2);
    for (int c = 1; c <= challenges; ++c) {
        SCOPED_TRACE(c);
        ASSERT_TRUE(f.flow.infoPanel->isShowing());
        EXPECT_EQ(f.headline(), "Level 1, " + std::to_string(c) + "/" + std::to_string(challenges));
        ASSERT_TRUE(f.press(FlowFixture::OK));
        f.frames(30);
        ASSERT_TRUE(f.playAct());
        const std::string body = f.info();
        EXPECT_EQ(body.rfind("Total catches: " + std::to_string(GameManager::catches), 0), 0u)
            << body;
        if (c < challenges) {
            EXPECT_EQ(f.headline(), "Challenge completed!");
            EXPECT_EQ(f.flow.levelManager->starsOf(0), c);
            ASSERT_TRUE(f.press(FlowFixture::OK));  // on to the next challenge's description
        } else {
            EXPECT_EQ(f.headline(), "Level completed!");
            EXPECT_NE(body.find("You have completed level 1."), std::string::npos) << body;
            EXPECT_NE(body.find("Your hands are warm. Time for a third prop!"), std::string::npos)
                << body;
        }
    }
    EXPECT_TRUE(f.flow.levelManager->isDone(0));
    EXPECT_EQ(GameManager::level, 2);
    EXPECT_EQ(f.flow.levelManager->getState(3), LevelButton::State::UNLOCKED);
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

// The challenge's description and its lost dialog offer the prop chooser beside them, the
// carousel limited to the challenge's kind. Another ball chosen in the description starts
// the act with that ball; another chosen in the lost dialog makes Play again set the act up
// with it; Play again without a change plays the same props at once.
TEST(GameFlow, TheChallengeDialogsOfferThePropChooserAndPlayAgainTakesTheChosenProp) {
    for (const auto size : {glm::ivec2{720, 1280}, glm::ivec2{1280, 720}}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        testing::OwnDataFolder folder;
        testing::WindowGame g(size.x, size.y);
        ASSERT_TRUE(g.press("Consent/Dialog/Panel/Accept"));
        constexpr const char* PROPS = "Dialogs/InfoPanel/Props";
        constexpr const char* NEXT = "Dialogs/InfoPanel/Props/Carousel/Next";
        constexpr const char* OK = "Dialogs/InfoPanel/Panel/OK";
        PracticeScreen& chooser = *g.screen.practice;
        Juggler& juggler = *g.gs.juggler;
        ASSERT_TRUE(g.press("MenuScreen/Menu/Levels"));
        ASSERT_TRUE(g.press("LevelList/Viewport/Content/List/1"));
        ASSERT_TRUE(g.shown("Dialogs/InfoPanel/Panel"));
        EXPECT_TRUE(g.shown(PROPS)) << "the description offers the chooser";
        EXPECT_FALSE(g.shown("GameScreen/Practice"));
        JugglerObject* first = juggler.getItem();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(chooser.selectedTemplate(), first);
        ASSERT_TRUE(g.press(NEXT));
        JugglerObject* second = chooser.selectedTemplate();
        ASSERT_NE(second, first);
        EXPECT_EQ(second->type, JugglerObject::Type::BALL) << "the challenge's kind only";
        ASSERT_TRUE(g.press(OK));
        g.frames(2);
        EXPECT_EQ(juggler.getItem(), second) << "the act starts with the chosen ball";
        EXPECT_TRUE(juggler.isJuggling());
        EXPECT_FALSE(g.shown(PROPS));

        // Lost: the dialog offers the chooser again; Play again takes a new choice.
        juggler.onDropped();
        for (int i = 0; i < 300 && !g.flow.infoPanel->isShowing(); ++i) g.frames(1);
        ASSERT_TRUE(g.flow.infoPanel->isShowing());
        EXPECT_TRUE(g.shown(PROPS)) << "the lost dialog offers the chooser";
        ASSERT_TRUE(g.press(NEXT));
        JugglerObject* third = chooser.selectedTemplate();
        ASSERT_NE(third, second);
        ASSERT_TRUE(g.press(OK));
        g.frames(2);
        EXPECT_EQ(juggler.getItem(), third) << "Play again with the chosen prop";
        EXPECT_TRUE(juggler.isJuggling());

        // Lost once more and answered without a change: the same props play again at once.
        juggler.onDropped();
        for (int i = 0; i < 300 && !g.flow.infoPanel->isShowing(); ++i) g.frames(1);
        ASSERT_TRUE(g.flow.infoPanel->isShowing());
        ASSERT_TRUE(g.press(OK));
        EXPECT_EQ(juggler.getItem(), third);
        EXPECT_TRUE(juggler.isJuggling());
        EXPECT_FALSE(g.flow.infoPanel->isShowing());
    }
}

// In practice, another prop of the same kind chosen between runs is a new setup: the next
// run is dealt the chosen template, not the last one.
TEST(GameFlow, PracticeRestartsWithAnotherPropOfTheSameKind) {
    FlowFixture f;
    ASSERT_TRUE(f.press("MenuScreen/Menu/Practice"));
    PracticeScreen& chooser = *f.screen.practice;
    chooser.selectKind(JugglerObject::Type::BALL);
    ASSERT_TRUE(chooser.startRun());
    JugglerObject* first = f.gs.juggler->getItem();
    chooser.selectItem(chooser.selectedItem() + 1);
    JugglerObject* second = chooser.selectedTemplate();
    ASSERT_EQ(second->type, first->type);
    ASSERT_NE(second, first);
    GameManager::restartGame(true);
    EXPECT_EQ(f.gs.juggler->getItem(), second);
}

// Starting a practice act sends the "Practice" event with the level, on a handheld with
// the player's consent only.
TEST(GameFlow, APracticeActSendsThePracticeEventWithConsentOnAHandheld) {
    FlowFixture f;
    struct Case {
        engine::Device::Type device;
        bool consent;
        bool sent;
    };
    using D = engine::Device::Type;
    for (const Case c : {Case{D::Handheld, true, true}, Case{D::Handheld, false, false},
                         Case{D::Desktop, true, false}}) {
        engine::Device::setType(c.device);
        GameManager::gameData.p = c.consent;
        GPGSHandler::clearJournal();
        f.gm().startPractice();
        const auto& journal = GPGSHandler::journal();
        const bool sent = std::find(journal.begin(), journal.end(), "event Practice Name=level1") !=
                          journal.end();
        EXPECT_EQ(sent, c.sent) << (c.consent ? "consent" : "no consent");
        f.gm().exitGame();
    }
    engine::Device::setType(D::Desktop);
    GameManager::gameData.p = true;
    GPGSHandler::clearJournal();
}

// A character leaving the stage takes its act's dialog with it: the description of a
// challenge is not left over an empty stage.
TEST(GameFlow, TheDialogGoesWhenTheCharacterLeaves) {
    FlowFixture f;
    ASSERT_TRUE(f.press("MenuScreen/Menu/Levels"));
    ASSERT_TRUE(f.press("LevelList/Viewport/Content/List/1"));
    ASSERT_TRUE(f.flow.infoPanel->isShowing());
    f.gs.juggler->node().setActive(false);
    EXPECT_FALSE(f.flow.infoPanel->isShowing());
}

// The goal met while props are still in the air: with the settings' catch switch off the
// catch button appears and the act is won only once the player pressed it and every prop
// came down into the hands; with the switch on, as every start leaves it, the hands catch
// everything at once.
TEST(GameFlow, GoalMetWithPropsInTheAirShowsTheCatchButtonOrCatchesAtOnce) {
    for (const bool atOnce : {false, true}) {
        SCOPED_TRACE(atOnce ? "catch switch on" : "catch switch off");
        FlowFixture f;
        ASSERT_TRUE(f.press("MenuScreen/Menu/Settings"));
        const auto* catchSwitch =
            f.scene.find("SettingsScreen/Panel/AutoCatch/Switch")->getComponent<engine::Toggle>();
        EXPECT_TRUE(catchSwitch->isOn());
        if (!atOnce) {
            ASSERT_TRUE(f.press("SettingsScreen/Panel/AutoCatch/Switch"));
        }
        EXPECT_EQ(catchSwitch->isOn(), atOnce);
        ASSERT_TRUE(f.press("Navigation/Back"));
        f.startAct(3);  // a cascade of three balls to a count
        const int target = GameManager::getAchievement()->minimumCatches;
        const auto bot = f.juggleUntil(target);
        ASSERT_EQ(GameManager::catches, target);
        EXPECT_FALSE(f.gs.juggler->isHoldingAll());  // two props are up
        EXPECT_EQ(f.screen.ui->catchButtonShowing(), !atOnce);
        EXPECT_EQ(f.gs.juggler->getHand(true)->getCatchAll(), atOnce);
        if (!atOnce) {
            f.frames(20);  // the hands hold the props, but the act waits for the button
            EXPECT_TRUE(f.screen.ui->isPlaying());
            bot->stop();
            ASSERT_TRUE(f.press(FlowFixture::CATCH));
            EXPECT_FALSE(f.screen.ui->catchButtonShowing());
        }
        bot->stop();
        for (int i = 0; i < 300 && f.screen.ui->isPlaying(); ++i) f.frames(1);
        EXPECT_TRUE(f.gs.juggler->isHoldingAll());
        EXPECT_TRUE(f.flow.infoPanel->isShowing());
        EXPECT_EQ(GameManager::getRoutine(), 2);  // won: the next challenge is up
        EXPECT_NE(f.info().find("Cascade: "), std::string::npos) << f.info();
    }
}

// A prop thrown away mid-act drops: the lose dialog tells the challenge's result, and the
// character cries over fewer than ten catches and not from ten on. The count at the drop is
// set once the other props are back in the hands, to meet the threshold exactly.
TEST(GameFlow, ADropLosesTheActWithTheResultAndCriesBelowTenCatches) {
    for (const int atDrop : {9, 10}) {
        SCOPED_TRACE(atDrop);
        FlowFixture f;
        f.startAct(3);
        f.juggleUntil(5)->stop();
        Juggler& juggler = *f.gs.juggler;
        JugglerObject* jo = juggler.getHand(false)->getFirstItem();
        if (!jo) jo = juggler.getHand(true)->getFirstItem();
        ASSERT_NE(jo, nullptr);
        jo->release({6.5f, 5.0f, 0.0f}, glm::vec3(0.0f), true);
        auto held = [&] {
            return juggler.getHand(true)->getObjectCount() +
                   juggler.getHand(false)->getObjectCount();
        };
        for (int i = 0; i < 120 && held() < 2; ++i) f.frames(1);
        ASSERT_EQ(held(), 2);
        ASSERT_FALSE(f.flow.infoPanel->isShowing());
        GameManager::catches = atDrop;
        for (int i = 0; i < 600 && !f.flow.infoPanel->isShowing(); ++i) f.frames(1);
        ASSERT_TRUE(f.flow.infoPanel->isShowing());
        EXPECT_EQ(GameManager::getRoutine(), 1);  // lost: the same challenge again
        const AchievementHandler* a = GameManager::getAchievement();
        EXPECT_EQ(f.info().rfind(a->getResult(atDrop), 0), 0u) << f.info();
        const engine::Animator& animator = *juggler.animator;
        EXPECT_EQ(animator.getBool(Juggler::hashes().CRY), atDrop < 10);
        EXPECT_EQ(animator.getBool(Juggler::hashes().RETRY), atDrop >= 10);
    }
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

// A language picked in the settings opened from the menu relabels the menu behind them at
// once, and the menu comes back in it.
TEST(GameFlow, ALanguagePickedInTheSettingsRelabelsTheMenu) {
    FlowFixture f;
    engine::Prefs::reload();
    Localization::SetLanguage(SystemLanguage::English);
    const auto label = [&f](const char* path) {
        const engine::Node* n = f.scene.find(path);
        const auto* t = n ? n->getComponentInChildren<engine::Text>(true) : nullptr;
        return t ? t->text : std::string();
    };
    const std::string levels = label("MenuScreen/Menu/Levels");
    const std::string settings = label("MenuScreen/Menu/Settings/Caption");
    ASSERT_EQ(levels, Localization::Translate("SELECT_LEVEL"));
    ASSERT_TRUE(f.press("MenuScreen/Menu/Settings"));
    auto* list =
        f.scene.find("SettingsScreen/Panel/Language/Dropdown")->getComponent<engine::Dropdown>();
    ASSERT_NE(list, nullptr);
    int hungarian = -1;
    for (std::size_t i = 0; i < list->options.size(); ++i)
        if (list->options[i].text == "Magyar") hungarian = static_cast<int>(i);
    ASSERT_GE(hungarian, 0);
    list->setValue(hungarian);
    f.frames(1);
    EXPECT_EQ(label("MenuScreen/Menu/Levels"), Localization::Translate("SELECT_LEVEL"));
    EXPECT_NE(label("MenuScreen/Menu/Levels"), levels);
    EXPECT_NE(label("MenuScreen/Menu/Settings/Caption"), settings);
    f.escape();
    EXPECT_TRUE(f.shown("MenuScreen/Menu"));
    EXPECT_EQ(label("MenuScreen/Menu/Settings/Caption"), Localization::Translate("SETTINGS"));
    Localization::SetLanguage(SystemLanguage::English);
    engine::Prefs::reload();
}

}  // namespace
}  // namespace game
