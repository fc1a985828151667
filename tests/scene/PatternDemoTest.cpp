#include <gtest/gtest.h>

#include "WindowGame.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "balance/BalanceClub.h"
#include "engine/core/Application.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/AchievementHandler.h"
#include "game/GameManager.h"
#include "game/GameUIHandler.h"
#include "game/Pattern.h"
#include "game/PatternLibrary.h"
#include "game/PatternSelect.h"
#include "presentation/BackAction.h"
#include "presentation/PopupDialog.h"
#include "presentation/SliderText.h"
#include "scene/GameFlow.h"
#include "scene/GameScene.h"
#include "scene/GameScreen.h"
#include "scene/PatternScreen.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"
#include "tricks/TrickHandler.h"

namespace game {
namespace {

using Event = Pattern::Event;
using TrickType = TrickHandler::TrickType;

TrickType trickNamed(const std::string& name) {
    for (int t = 0; t <= static_cast<int>(TrickType::BalanceSnake); ++t)
        if (TrickHandler::getTrick(static_cast<TrickType>(t)) == name)
            return static_cast<TrickType>(t);
    return TrickType::Undefined;
}

// Runs a pattern object until it ends by itself; the result is whether it finished.
struct Outcome {
    bool ended = false;
    bool finished = false;
    std::set<TrickType> named;
    double realSeconds = 0.0;
    float lateness = 0.0f;  // of the hand that ended it, behind its schedule
};

Outcome runPattern(engine::Scene& scene, GameScene& gs, engine::Node& object, double maxSeconds) {
    Outcome run;
    for (Pattern* p : object.getComponentsInChildren<Pattern>(true))
        p->stopped = [&run, p](bool finished) {
            run.ended = true;
            run.finished = finished;
            run.lateness = p->elapsed() - p->patternTime;
        };
    const double start = scene.time().realtimeSinceStartup();
    object.setActive(true);
    while (!run.ended && scene.time().realtimeSinceStartup() - start < maxSeconds) {
        scene.frame(1.0 / 60.0);
        if (gs.trickHandler) run.named.insert(gs.trickHandler->currentTrick);
    }
    run.realSeconds = scene.time().realtimeSinceStartup() - start;
    return run;
}

// Every demonstration, played in practice with trick recognition on, runs to its end and
// makes the recogniser name the trick it is named after.
TEST(PatternDemo, EachDemonstrationMakesTheRecogniserNameItsTrick) {
    for (const PatternLibrary::Entry& e : PatternLibrary::shared().entries()) {
        if (!e.menu || e.trick.empty()) continue;
        SCOPED_TRACE(e.name);
        engine::Scene scene;
        GameScene gs = buildGameScene(scene);
        GameManager::state = GameManager::GameState::PRACTICE;
        engine::Node& object = PatternLibrary::build(scene, e, nullptr, gs.propTemplates);
        const Outcome run = runPattern(scene, gs, object, 120.0);
        EXPECT_TRUE(run.finished);
        const TrickType trick = trickNamed(e.trick);
        ASSERT_NE(trick, TrickType::Undefined) << e.trick;
        // Claps, turns and balances are counted, not matched.
        EXPECT_TRUE(run.named.count(trick) > 0 || gs.trickHandler->getThrows(trick) > 0)
            << gs.trickHandler->countersJson();
    }
}

// The data the menu lists covers every trick the recogniser can name: each of the thirty
// has a demonstration in the menu.
TEST(PatternDemo, TheMenuHasADemonstrationForEveryPatternItNames) {
    std::set<std::string> names;
    std::set<TrickType> shown;
    for (const PatternLibrary::Entry& e : PatternLibrary::shared().entries()) {
        EXPECT_TRUE(e.trick.empty() || trickNamed(e.trick) != TrickType::Undefined) << e.trick;
        if (e.menu) {
            EXPECT_TRUE(names.insert(e.name).second) << e.name;
            if (!e.trick.empty()) shown.insert(trickNamed(e.trick));
        }
    }
    for (int t = 1; t <= static_cast<int>(TrickType::BalanceSnake); ++t)
        EXPECT_TRUE(shown.count(static_cast<TrickType>(t)))
            << TrickHandler::getTrick(static_cast<TrickType>(t));
}

struct Fixture {
    engine::Scene scene;
    GameScene gs = buildGameScene(scene);
    explicit Fixture(float timeScale = 1.0f) {
        GameManager::state = GameManager::GameState::SHOW_PATTERNS;
        // As the pattern screen's speed slider sets it.
        gs.gameManager->timeDemo->setValue(timeScale);
    }
    engine::Node& build(const PatternLibrary::Entry& e) {
        return PatternLibrary::build(scene, e, nullptr, gs.propTemplates);
    }
    Pattern& hand(engine::Node& object, bool left) {
        return *object.find(left ? Pattern::LEFT : "Right")->getComponent<Pattern>();
    }
};

const PatternLibrary::Entry& cascade3() {
    return *PatternLibrary::shared().find("Cascade 3");
}

// A cascade: each hand throws on its own schedule; the first hand to take its 20th step
// ends the demonstration for both, as finished, without throwing on that step.
TEST(PatternDemo, TheTwentiethStepEndsAPatternAsFinished) {
    Fixture f;
    engine::Node& object = f.build(cascade3());
    const Outcome run = runPattern(f.scene, f.gs, object, 60.0);
    EXPECT_TRUE(run.finished);
    const Pattern& left = f.hand(object, true);
    const Pattern& right = f.hand(object, false);
    EXPECT_EQ(std::max(left.nbrThrows, right.nbrThrows), Pattern::STEPS_SHOWN);
    EXPECT_FALSE(object.activeSelf());
}

// Half the time scale, twice the real time for the same demonstration.
TEST(PatternDemo, HalfTheTimeScaleTakesTwiceTheRealTime) {
    auto realSeconds = [](float timeScale) {
        Fixture f(timeScale);
        const Outcome run = runPattern(f.scene, f.gs, f.build(cascade3()), 120.0);
        EXPECT_TRUE(run.finished);
        return run.realSeconds;
    };
    const double normal = realSeconds(1.0f);
    EXPECT_NEAR(realSeconds(0.5f) / normal, 2.0, 0.05);
}

// A demonstration after another with the same props starts from a fresh deal: the one hand
// pattern leaves every ball in the right hand, the cascade after it starts with two in the
// left as always.
TEST(PatternDemo, ADemonstrationAfterAnotherStartsFromAFreshDeal) {
    Fixture f;
    const Outcome first =
        runPattern(f.scene, f.gs, f.build(*PatternLibrary::shared().find("One Hand 3")), 60.0);
    ASSERT_TRUE(first.finished);
    for (int i = 0; i < 120; ++i) f.scene.frame(1.0 / 60.0);
    EXPECT_EQ(f.gs.juggler->getHand(true)->getObjectCount(), 0);
    engine::Node& next = f.build(cascade3());
    next.setActive(true);
    EXPECT_EQ(f.gs.juggler->getHand(true)->getObjectCount(), 2);
    EXPECT_EQ(f.gs.juggler->getHand(false)->getObjectCount(), 1);
    EXPECT_TRUE(runPattern(f.scene, f.gs, next, 60.0).finished);
}

// Once a balancing pattern is over, the player's own club answers the tilt again: the
// pattern's constant lean goes with it.
TEST(PatternDemo, APatternsLeanOnTheBalancedClubEndsWithIt) {
    Fixture f;
    GameManager::state = GameManager::GameState::PRACTICE;
    engine::Node& object = f.build(*PatternLibrary::shared().find("Balance Half Shower 3"));
    Pattern& right = f.hand(object, false);
    object.setActive(true);
    for (int i = 0; i < 3 * 60; ++i) f.scene.frame(1.0 / 60.0);
    auto* club = dynamic_cast<BalanceClub*>(right.hand->balanceClub.get());
    ASSERT_NE(club, nullptr);
    EXPECT_TRUE(club->patternDriven);
    EXPECT_GT(club->constForce, 0.0f);
    object.setActive(false);
    EXPECT_FALSE(club->patternDriven);
    EXPECT_FLOAT_EQ(club->constForce, 0.0f);
}

PatternLibrary::Entry leadIn(std::vector<Event> events, std::vector<float> delays) {
    PatternLibrary::Entry e;
    e.name = "Lead-in";
    e.kinds = {JugglerObject::Type::CLUB};
    e.height = 1.3f;
    e.right.initialEvents = std::move(events);
    e.right.initialDelays = std::move(delays);
    return e;
}

// A lead-in that balances a club and nothing after it: the club stands, and the
// demonstration ends as finished.
TEST(PatternDemo, ALeadInBalanceEndsAsFinished) {
    Fixture f;
    engine::Node& object = f.build(leadIn({Event::BALANCE_RIGHT}, {1.0f}));
    const Outcome run = runPattern(f.scene, f.gs, object, 10.0);
    EXPECT_TRUE(run.ended);
    EXPECT_TRUE(run.finished);
    EXPECT_TRUE(f.gs.juggler->isBalancingClub);
}

// A balance inside a lead-in is skipped without time passing: the cross follows the low
// throw after the low throw's delay alone.
TEST(PatternDemo, ABalanceLaterInALeadInIsSkipped) {
    Fixture f;
    engine::Node& object = f.build(leadIn({Event::LOW, Event::BALANCE_LEFT, Event::CROSS}, {0.6f}));
    Pattern& right = f.hand(object, false);
    object.setActive(true);
    while (right.initial && f.scene.time().time() < 10.0) f.scene.frame(1.0 / 60.0);
    EXPECT_FALSE(right.initial);
    EXPECT_NEAR(right.elapsed(), right.startDelay + 1.0f + 0.6f, 0.05f);
    EXPECT_FLOAT_EQ(right.patternTime, right.startDelay + 1.0f + 0.6f + 0.6f);
    EXPECT_FALSE(f.gs.juggler->isBalancingClub);
}

// Joining a pattern mid-way: the next throw is the first one due after the phase, in the
// hand's repeating list (a lead-in is left out), as long after now as it is after the phase.
TEST(PatternDemo, JoiningAtAPhaseThrowsTheNextDueThrowWhenItIsDue) {
    const struct {
        const char* pattern;
        bool left;
        float phase;
        int next;
        float wait;
    } cases[] = {
        {"Box 3", true, 0.0f, 0, 0.15f},     // before the first throw (LOW at 0.15)
        {"Box 3", true, 0.2f, 1, 0.304f},    // the SAME_HAND at 0.504 is next
        {"Box 3", true, 0.504f, 0, 0.654f},  // at a throw: the one after it
        {"Box 3", true, 10.0f, 0, 0.23f},    // nine whole cycles of 1.008 s on
        {"Snake 3", false, 3.6f, 1, 0.4f},   // past the lead-in, which ends at 3.5
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " at " + std::to_string(c.phase));
        Fixture f;
        engine::Node& object = f.build(*PatternLibrary::shared().find(c.pattern));
        for (Pattern* p : object.getComponentsInChildren<Pattern>(true)) p->endless = true;
        object.setActive(true);
        Pattern& hand = f.hand(object, c.left);
        hand.joinAt(c.phase);
        EXPECT_FALSE(hand.initial);
        EXPECT_EQ(hand.currentThrow, c.next);
        EXPECT_NEAR(hand.patternTime - hand.elapsed(), c.wait, 1e-3f);
    }
}

// A hand with nothing to throw waits; more than a second behind, the pattern fails.
TEST(PatternDemo, AHandWithoutAPropFailsAfterASecond) {
    Fixture f;
    PatternLibrary::Entry e;
    e.name = "Empty hand";
    e.height = 1.3f;
    // The left hand starts with two props and tries a third throw right after them.
    e.left.events = {Event::SAME_HAND};
    e.left.delays = {0.05f};
    engine::Node& object = f.build(e);
    const Outcome run = runPattern(f.scene, f.gs, object, 10.0);
    EXPECT_TRUE(run.ended);
    EXPECT_FALSE(run.finished);
    EXPECT_TRUE(f.hand(object, true).hand->isEmpty());
    EXPECT_NEAR(run.lateness, Pattern::MAX_LATENESS, 0.05f);
}

// The filter's entries: no filter, 3 to 10 props, other tricks; entry 4 lists the patterns
// for 6 props and the last one those without a count.
TEST(PatternDemo, TheFilterListsPatternsByTheirCount) {
    engine::Scene scene;
    engine::Node& holder = scene.createNode("Patterns");
    holder.setActive(false);
    auto& select = holder.addComponent<PatternSelect>();
    engine::Node& lists = scene.createNode("Lists");
    select.patternDropdown = &scene.createNode("Pattern", &lists).addComponent<engine::Dropdown>();
    select.filterDropdown = &scene.createNode("Filter", &lists).addComponent<engine::Dropdown>();
    for (auto [name, filter] :
         {std::pair{"Six", 6}, std::pair{"Other", 0}, std::pair{"Three", 3}}) {
        PatternLibrary::Entry e;
        e.name = name;
        e.itemFilter = filter;
        PatternLibrary::build(scene, e, &holder, nullptr);
    }
    holder.setActive(true);
    ASSERT_EQ(select.filterOptions.size(), 10u);
    const std::string prompt = select.options.front();
    EXPECT_EQ(select.options, (std::vector<std::string>{prompt, "Six", "Other", "Three"}));
    select.filterDropdown->setValue(4);
    EXPECT_EQ(select.options, (std::vector<std::string>{prompt, "Six"}));
    select.filterDropdown->setValue(9);
    EXPECT_EQ(select.options, (std::vector<std::string>{prompt, "Other"}));
    select.filterDropdown->setValue(0);
    EXPECT_EQ(select.options.size(), 4u);
    // The prompt entry starts nothing.
    select.patternDropdown->setValue(0);
    select.startPattern();
    EXPECT_EQ(select.runningPattern(), nullptr);
}

// The menu's self-test walks the list and logs a pass for each demonstration.
TEST(PatternDemo, TheSelfTestWalksTheList) {
    engine::Scene scene;
    GameScene gs = buildGameScene(scene);
    GameScreen screen = buildGameScreen(scene, gs);
    PatternScreen menu = buildPatternScreen(scene, gs, screen);
    openPatternMenu(menu);
    PatternSelect& select = *menu.select;
    select.startTest();
    // Two demonstrations are enough to see the walk move on.
    while (select.testResults.size() < 2 && scene.time().time() < 120.0) scene.frame(1.0 / 60.0);
    ASSERT_GE(select.testResults.size(), 2u);
    EXPECT_EQ(select.testResults[0], std::make_pair(select.options[1], true));
    EXPECT_EQ(select.testResults[1], std::make_pair(select.options[2], true));
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// From a challenge's description the demonstration mode shows the challenge's own trick on
// the stage; the way back returns to the challenge.
TEST(PatternDemo, AChallengeShowsItsOwnTrickAndTheWayBackReturnsToIt) {
    engine::Scene scene;
    scene.input().setScreenSize(720, 1280);
    GameScene gs = buildGameScene(scene);
    GameScreen screen = buildGameScreen(scene, gs);
    PatternScreen menu = buildPatternScreen(scene, gs, screen);
    GameFlow flow = buildGameFlow(scene, gs, screen);
    scene.frame(1.0 / 60.0);
    GameManager& gm = *gs.gameManager;
    int level = 0;
    for (int l = 1; l <= GameManager::numberOfLevels && !level; ++l) {
        gm.startShow(l);
        const AchievementHandler* a = GameManager::getAchievement();
        if (a && a->showPatterns == std::vector<std::string>{"halfbox"}) level = l;
    }
    ASSERT_NE(level, 0) << "no half box challenge";
    // The description offers the demonstration; the other dialogs do not.
    scene.frame(1.0 / 60.0);
    ASSERT_TRUE(flow.infoPanel->isShowing());
    engine::Node* showMe = scene.find("Dialogs/InfoPanel/Panel/ShowMe");
    ASSERT_NE(showMe, nullptr);
    EXPECT_TRUE(showMe->activeInHierarchy());
    ASSERT_TRUE(engine::EventSystem::current()->click("Dialogs/InfoPanel/Panel/ShowMe"));
    scene.frame(1.0 / 60.0);
    EXPECT_FALSE(flow.infoPanel->isShowing());
    EXPECT_EQ(GameManager::state, GameManager::GameState::SHOW_PATTERNS);
    EXPECT_TRUE(gm.practice->activeInHierarchy());
    EXPECT_TRUE(menu.canvas->activeInHierarchy());
    engine::Node* shown = menu.select->patternLookup["Half Box 3"].get();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_EQ(menu.select->options, std::vector<std::string>{"Half Box 3"});

    flow.backAction->back(false);
    scene.frame(1.0 / 60.0);
    EXPECT_EQ(GameManager::state, GameManager::GameState::LEVEL);
    EXPECT_EQ(GameManager::level, level);
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_FALSE(menu.canvas->activeInHierarchy());
    EXPECT_TRUE(flow.infoPanel->isShowing()) << "the description again";
    screen.ui->showWinUI(GameManager::getAchievement(), 20, false);
    EXPECT_FALSE(showMe->activeSelf());
    GameManager::resetStatics();
}

// The pattern screen, as the window builds it, on a data folder of its own.
struct DemoScreen : testing::OwnDataFolder {
    engine::Scene scene;
    GameScene gs;
    GameScreen screen;
    PatternScreen menu;
    GameFlow flow;
    explicit DemoScreen(glm::ivec2 size = {1280, 720}) {
        scene.input().setScreenSize(size.x, size.y);
        gs = buildGameScene(scene);
        screen = buildGameScreen(scene, gs);
        menu = buildPatternScreen(scene, gs, screen);
        flow = buildGameFlow(scene, gs, screen);
        frames(2);
    }
    ~DemoScreen() { GameManager::resetStatics(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) scene.frame(1.0 / 60.0);
    }
    // Chooses the demonstration from the screen's list, which starts it.
    engine::Node* choose(const std::string& name) {
        const auto& options = menu.select->options;
        const auto it = std::find(options.begin(), options.end(), name);
        if (it == options.end()) return nullptr;
        menu.select->patternDropdown->setValue(static_cast<int>(it - options.begin()));
        frames(1);
        return menu.select->patternLookup[name].get();
    }
    int steps(engine::Node& pattern) {
        int n = 0;
        for (const Pattern* p : pattern.getComponentsInChildren<Pattern>(true))
            n = std::max(n, p->nbrThrows);
        return n;
    }
};

// The demonstration's speed is a slider of the pattern screen, on show with the menu and
// while a pattern plays. Moving it changes the running demonstration's speed at once, and
// the demonstration keeps to its schedule and runs to its end: slowed to half from its
// start, slowed half way, and back to full speed half way.
TEST(PatternDemo, TheScreensSpeedSliderSlowsARunningDemonstration) {
    struct Case {
        const char* name;
        float atStart, halfWay;
    };
    for (const Case c :
         {Case{"half from the start", 0.5f, 0.5f}, Case{"half on the way", 1.0f, 0.5f},
          Case{"full again on the way", 0.5f, 1.0f}}) {
        SCOPED_TRACE(c.name);
        DemoScreen d;
        d.gs.gameManager->startDemo(false);
        d.frames(1);
        engine::Node* speed = d.scene.find("PatternScreen/Speed/Slider");
        ASSERT_NE(speed, nullptr);
        EXPECT_TRUE(speed->activeInHierarchy()) << "with the menu";
        auto& slider = *speed->getComponent<engine::Slider>();
        slider.setValue(c.atStart);
        EXPECT_FLOAT_EQ(d.scene.time().timeScale(), c.atStart);
        engine::Node* pattern = d.choose("Cascade 3");
        ASSERT_NE(pattern, nullptr);
        ASSERT_TRUE(pattern->activeSelf());
        EXPECT_FLOAT_EQ(d.scene.time().timeScale(), c.atStart) << "the act's start keeps it";
        EXPECT_TRUE(speed->activeInHierarchy()) << "while the pattern plays";
        for (int i = 0; i < 60 * 60 && d.steps(*pattern) < Pattern::STEPS_SHOWN / 2; ++i)
            d.frames(1);
        slider.setValue(c.halfWay);
        EXPECT_FLOAT_EQ(d.scene.time().timeScale(), c.halfWay);
        EXPECT_FLOAT_EQ(d.scene.time().fixedDeltaTime(), 0.02f * c.halfWay);
        for (int i = 0; i < 60 * 90 && pattern->activeSelf(); ++i) d.frames(1);
        EXPECT_FALSE(pattern->activeSelf());
        EXPECT_EQ(d.steps(*pattern), Pattern::STEPS_SHOWN) << "finished, not behind and failed";
        const auto* label = d.scene.find("PatternScreen/Speed/Slider/Value/Text");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getComponent<engine::Text>()->text, SliderText::format(c.halfWay));
    }
}

// Outside the demonstrations the slider changes nothing: practice keeps its own speed.
TEST(PatternDemo, TheDemonstrationSpeedIsNotThePracticeSpeed) {
    DemoScreen d;
    GameManager& gm = *d.gs.gameManager;
    gm.timePractice->setValue(0.8f);
    gm.startPractice();
    gm.timeDemo->setValue(0.3f);
    EXPECT_FLOAT_EQ(d.scene.time().timeScale(), 0.8f);
    gm.startDemo(false);
    EXPECT_FLOAT_EQ(d.scene.time().timeScale(), 0.3f);
}

// The app paused or losing the focus during a demonstration: the demonstration stops (its
// pattern off, the props put away), the menu comes back for the return, and the game is
// saved.
TEST(PatternDemo, PausingOrLosingTheFocusStopsTheDemonstrationAndSaves) {
    for (const bool pause : {true, false}) {
        SCOPED_TRACE(pause ? "paused" : "focus lost");
        DemoScreen d;
        d.gs.gameManager->startDemo(false);
        d.frames(1);
        engine::Node* pattern = d.choose("Cascade 3");
        ASSERT_NE(pattern, nullptr);
        d.frames(120);
        ASSERT_TRUE(pattern->activeSelf());
        EXPECT_FALSE(d.menu.menu->activeInHierarchy());
        const std::string save =
            engine::DataFolder::file(engine::Device::uniqueIdentifier() + ".dat");
        ASSERT_FALSE(std::filesystem::exists(save));
        if (pause) {
            engine::Application::pause(true);
            engine::Application::pause(false);
        } else {
            engine::Application::focus(false);
            engine::Application::focus(true);
        }
        EXPECT_FALSE(pattern->activeSelf());
        EXPECT_EQ(d.gs.juggler->getNumberOfObjects(), 0);
        EXPECT_TRUE(d.menu.menu->activeInHierarchy()) << "the menu for the return";
        EXPECT_TRUE(d.menu.select->restartButton->activeSelf());
        EXPECT_TRUE(std::filesystem::exists(save));
        d.frames(120);
        EXPECT_FALSE(pattern->activeSelf()) << "and it stays stopped";
    }
}

// A character without custom-throw support stands aside for the demonstrations: the next
// one juggles them, and the way back brings the first again.
TEST(PatternDemo, ACharacterWithoutCustomThrowsStandsAsideForTheDemonstrations) {
    DemoScreen d;
    GameManager& gm = *d.gs.gameManager;
    const int last = static_cast<int>(gm.jugglers.size()) - 1;
    ASSERT_FALSE(gm.jugglers.back()->hasCustomThrowSupport);
    gm.currentJuggler = last;
    GameManager::juggler = gm.jugglers.back();
    gm.startDemo(false);
    EXPECT_EQ(gm.currentJuggler, 0);
    ASSERT_TRUE(GameManager::getJuggler()->hasCustomThrowSupport);
    engine::Node* pattern = d.choose("Cascade 3");
    ASSERT_NE(pattern, nullptr);
    d.frames(60);
    EXPECT_GT(GameManager::getJuggler()->getNumberOfObjects(), 0);
    d.flow.backAction->back(true);
    d.frames(1);
    EXPECT_EQ(gm.currentJuggler, last);
    EXPECT_EQ(GameManager::getJuggler(), gm.jugglers.back().get());
}

}  // namespace
}  // namespace game
