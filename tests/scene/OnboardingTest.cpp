#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WindowGame.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/AchievementHandler.h"
#include "game/BeatMarker.h"
#include "game/GameManager.h"
#include "game/GameUIHandler.h"
#include "game/HumanBeat.h"
#include "game/Level.h"
#include "game/PatternSelect.h"
#include "game/PracticeScreen.h"
#include "game/ThrowCoach.h"
#include "localization/Localization.h"
#include "presentation/PopupDialog.h"
#include "scene/GameFlow.h"
#include "scene/GameScreen.h"
#include "scene/MainMenu.h"
#include "scene/PatternScreen.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"
#include "simulation/JugglerObject.h"

namespace game {
namespace {

using engine::Key;

std::string tr(const char* key) {
    return Localization::Translate(std::string(key));
}

// A new player's game, past the consent question, in a window of either shape.
struct NewPlayer : testing::OwnDataFolder, testing::WindowGame {
    explicit NewPlayer(int width = 1280, int height = 720) : WindowGame(width, height) {
        engine::Prefs::deleteAll();
        press("Consent/Dialog/Panel/Accept");
    }
    std::string info() const {
        return flow.infoPanel->infoText ? flow.infoPanel->infoText->text : std::string();
    }
    std::string headline() const {
        return flow.infoPanel->headline ? flow.infoPanel->headline->text : std::string();
    }
    std::string counter() const {
        return screen.ui->catchCounterText ? screen.ui->catchCounterText->text : std::string();
    }
    // Opens a level from the menu; its first challenge's description shows.
    void openLevel(int level) {
        ASSERT_TRUE(press("MenuScreen/Menu/Levels"));
        ASSERT_TRUE(press("LevelList/Viewport/Content/List/" + std::to_string(level)));
        ASSERT_TRUE(flow.infoPanel->isShowing());
    }
    void startAct() {
        ASSERT_TRUE(press(OK));
        frames(30);
        ASSERT_TRUE(screen.ui->isPlaying());
    }
    // A key pressed for six frames (100 ms), as a person taps it.
    void tap(Key k) {
        scene.input().pressKey(k);
        frames(6);
        scene.input().releaseKey(k);
        frames(1);
    }
    static Key crossKey(bool left) { return left ? Key::J : Key::D; }
    // Waits until the act is over; false if it is still going after `seconds`.
    bool untilOver(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && screen.ui->isPlaying(); ++i)
            frames(1);
        return !screen.ui->isPlaying();
    }
    Juggler& juggler() { return *gs.juggler; }
    // A prop on its way to that hand that has started to come down.
    bool fallingTo(bool left) {
        for (int i = 0; i < juggler().getNumberOfObjects(); ++i) {
            const JugglerObject* p = juggler().getObject(i);
            if (p && !p->isKinematic() && p->catchWithLeft == left && p->rb &&
                p->rb->velocity().y < 0.0f)
                return true;
        }
        return false;
    }
    // The hand the texts say throws now: the one a falling prop comes to, or, when that
    // hand is empty and the prop is the last one up, the other; with none up, the one
    // holding it (0 none, 1 right, 2 left).
    int byTheText() {
        int flying = 0;
        for (int i = 0; i < juggler().getNumberOfObjects(); ++i)
            if (const JugglerObject* o = juggler().getObject(i); o && !o->isKinematic()) ++flying;
        if (flying == 0)  // one prop passed from hand to hand: the hand holding it
            return juggler().getHand(true)->isEmpty() ? 1 : 2;
        for (bool left : {false, true}) {
            if (!fallingTo(left)) continue;
            const JuggleHand* to = juggler().getHand(left);
            const JuggleHand* other = juggler().getHand(!left);
            if (!to->isEmpty() && !to->isThrowing()) return left ? 2 : 1;
            if (to->isEmpty() && flying == 1 && !other->isEmpty() && !other->isThrowing())
                return left ? 1 : 2;
        }
        return 0;
    }
    static constexpr const char* OK = "Dialogs/InfoPanel/Panel/OK";
};

// Every challenge tells its catch target before the act, and the counter shows the way
// to it during the act.
TEST(Onboarding, EveryDescriptionShowsTheCatchTargetAndTheCounterTheWayToIt) {
    NewPlayer p;
    for (const auto& level : GameManager::levels)
        for (AchievementHandler* a :
             level->node().getComponentsInChildren<AchievementHandler>(true))
            EXPECT_NE(GameUIHandler::GetDescription(*a).find(tr("MINIMUM_CATCHES") + ": " +
                                                             std::to_string(a->minimumCatches)),
                      std::string::npos)
                << level->node().name() << ": " << GameUIHandler::GetDescription(*a);

    p.openLevel(1);
    EXPECT_NE(p.info().find(tr("MINIMUM_CATCHES") + ": 6"), std::string::npos) << p.info();
    p.startAct();
    EXPECT_EQ(p.counter(), "0 / 6");
    // Left starts: a throw across, the other across while it flies.
    p.tap(Key::J);
    for (int i = 0; i < 120 && !p.fallingTo(false); ++i) p.frames(1);
    p.tap(Key::D);
    for (int i = 0; i < 120 && GameManager::catches < 1; ++i) p.frames(1);
    ASSERT_GE(GameManager::catches, 1);
    EXPECT_EQ(p.counter(), std::to_string(GameManager::catches) + " / 6");
}

// What the first challenge's text says to do is what wins it, and every way to lose an
// act says why in one line.
TEST(Onboarding, ALostActSaysWhyInOneLine) {
    {
        SCOPED_TRACE("one throw, into the full hand");
        NewPlayer p;
        p.openLevel(1);
        p.startAct();
        p.tap(Key::J);
        ASSERT_TRUE(p.untilOver(6.0));
        EXPECT_NE(p.info().find(tr("LOST_FULL_HAND")), std::string::npos) << p.info();
    }
    {
        SCOPED_TRACE("one exchange, then both props held below the target");
        NewPlayer p;
        p.openLevel(1);
        p.startAct();
        p.tap(Key::J);
        for (int i = 0; i < 120 && !p.fallingTo(false); ++i) p.frames(1);
        p.tap(Key::D);
        ASSERT_TRUE(p.untilOver(6.0));
        EXPECT_EQ(GameManager::catches, 2);
        EXPECT_NE(p.info().find(Localization::format(tr("LOST_ALL_HELD"), {"6"})),
                  std::string::npos)
            << p.info();
    }
    {
        SCOPED_TRACE("a prop thrown off the stage");
        NewPlayer p;
        p.openLevel(1);
        p.startAct();
        JugglerObject* jo = p.juggler().getHand(true)->getFirstItem();
        ASSERT_NE(jo, nullptr);
        jo->release({6.5f, 5.0f, 0.0f}, glm::vec3(0.0f), true);
        ASSERT_TRUE(p.untilOver(6.0));
        EXPECT_NE(p.info().find(tr("LOST_DROP")), std::string::npos) << p.info();
        EXPECT_EQ(p.info().find(tr("LOST_FULL_HAND")), std::string::npos) << p.info();
    }
}

// The first challenges light the zone of the next throw; a player who presses what is lit,
// a person's moment late, and then goes on by the rule the text gives (throw from a hand
// as soon as a prop coming to it starts to fall) wins each of them.
TEST(Onboarding, FollowingTheLitZoneAndTheTextWinsTheFirstChallenges) {
    NewPlayer p;
    p.openLevel(1);
    const ThrowCoach& coach = *p.screen.ui->coach;
    for (int challenge = 1; challenge <= 4; ++challenge) {
        SCOPED_TRACE(challenge);
        if (challenge == 4) {
            ASSERT_TRUE(p.press(NewPlayer::OK));  // level 1 done: level 2 opens
            ASSERT_EQ(GameManager::level, 2);
        }
        EXPECT_NE(p.info().find(tr("COACH_HINT")), std::string::npos) << p.info();
        p.startAct();
        ASSERT_TRUE(coach.coaching());
        int lit = 0;
        for (int frame = 0; frame < 60 * 60 && p.screen.ui->isPlaying(); ++frame) {
            int hand = coach.litHand();
            if (hand != 0) ++lit;
            if (hand == 0 && GameManager::catches >= ThrowCoach::COACHED_CATCHES)
                hand = p.byTheText();
            if (hand == 0) {
                p.frames(1);
                continue;
            }
            p.frames(12);  // a fifth of a second to see it and press
            p.tap(NewPlayer::crossKey(hand == 2));
        }
        EXPECT_GT(lit, 0);
        ASSERT_FALSE(p.screen.ui->isPlaying());
        EXPECT_NE(p.headline(), tr("PLAY_AGAIN")) << p.info();
        if (challenge < 3) {
            ASSERT_TRUE(p.press(NewPlayer::OK));
        }
    }
}

// Past the first challenges the player juggles without the lit zones.
TEST(Onboarding, LaterChallengesAndPracticeAreNotCoached) {
    NewPlayer p;
    p.openLevel(3);
    EXPECT_EQ(p.info().find(tr("COACH_HINT")), std::string::npos);
    p.startAct();
    EXPECT_FALSE(p.screen.ui->coach->coaching());
}

// The first practice opens with the card on how to juggle; once it is read, practice opens
// without it, after a restart too.
TEST(Onboarding, TheHowToCardOpensTheFirstPracticeOnly) {
    NewPlayer p;
    const std::string card = "GameScreen/HowTo";
    EXPECT_FALSE(p.shown(card));
    ASSERT_TRUE(p.press("MenuScreen/Menu/Practice"));
    ASSERT_TRUE(p.shown(card));
    ASSERT_TRUE(p.press(card + "/GotIt"));
    EXPECT_FALSE(p.shown(card));
    p.escape();
    ASSERT_TRUE(p.press("MenuScreen/Menu/Practice"));
    EXPECT_FALSE(p.shown(card));
    EXPECT_EQ(engine::Prefs::getInt(PracticeScreen::HOW_TO_PREF), 1);
}

// Each prop and count comes with a height a person's beat fits, and the beat marker ticks
// that beat; switched off, it is silent.
TEST(Onboarding, TheBeatMarkerTicksTheBeatOfTheChosenPropsAndHeight) {
    NewPlayer p;
    ASSERT_TRUE(p.press("MenuScreen/Menu/Practice"));
    PracticeScreen& practice = *p.screen.practice;
    const struct {
        JugglerObject::Type kind;
        int count;
    } cases[] = {{JugglerObject::Type::BALL, 3},
                 {JugglerObject::Type::BALL, 5},
                 {JugglerObject::Type::RING, 3},
                 {JugglerObject::Type::CLUB, 3}};
    for (const auto& c : cases) {
        practice.selectKind(c.kind);
        practice.setNumberOfObjects(c.count);
        p.frames(2);
        const float height = practice.heightSlider->value();
        EXPECT_NEAR(height, HumanBeat::heightFor(c.kind, c.count), 1e-4f);
        EXPECT_NEAR(HumanBeat::beatFor(c.kind, c.count, height), HumanBeat::PERSON, 0.01f);
    }
    BeatMarker& marker = *p.screen.beatMarker;
    ASSERT_TRUE(marker.on());
    ASSERT_TRUE(p.press("GameScreen/Practice/Play"));
    const int before = marker.ticks();
    p.frames(60 * 3);
    // Three seconds at 0.45 s: six or seven ticks.
    EXPECT_NEAR(marker.beat(), HumanBeat::PERSON, 0.01f);
    EXPECT_GE(marker.ticks() - before, 6);
    EXPECT_LE(marker.ticks() - before, 8);
    EXPECT_TRUE(p.shown("GameScreen/GameUI/BeatPulse"));
    marker.toggle->setIsOn(false);
    const int off = marker.ticks();
    p.frames(60);
    EXPECT_EQ(marker.ticks(), off);
    EXPECT_FALSE(p.shown("GameScreen/GameUI/BeatPulse"));
    EXPECT_EQ(engine::Prefs::getInt(BeatMarker::PREF, 1), 0);
}

// A demonstration names its pattern and siteswap, its lit zone shows the zone's name and key,
// and once it has run to its end "Now you try" gives the player the same pattern: the
// player's own act with the zones lit on the pattern's beat, until the act ends.
TEST(Onboarding, ADemonstrationShowsWhatToPressAndHandsThePatternOver) {
    NewPlayer p;
    PatternScreen patterns = buildPatternScreen(p.scene, p.gs, p.screen);
    connectPatterns(p.flow.mainMenu, patterns);
    p.frames(2);
    ASSERT_TRUE(p.press("MenuScreen/Menu/Patterns"));
    PatternSelect& select = *patterns.select;
    engine::Dropdown& list = *select.patternDropdown;
    int entry = -1;
    for (std::size_t i = 0; i < list.options.size(); ++i)
        if (list.options[i].text == "Cascade 3") entry = static_cast<int>(i);
    ASSERT_GT(entry, 0);
    list.setValue(entry);
    p.frames(2);
    ASSERT_TRUE(select.titleBar->activeInHierarchy());
    EXPECT_EQ(select.titleText->text, "Cascade 3   " + tr("SITESWAP_LABEL") + " 3");
    // The left hand's cross hint: lit with the zone's caption and key.
    std::string caption;
    for (int i = 0; i < 60 * 4 && caption.empty(); ++i) {
        p.frames(1);
        if (select.leftCross->activeInHierarchy())
            for (const engine::Text* t : select.leftCross->getComponentsInChildren<engine::Text>())
                caption += t->text;
    }
    EXPECT_NE(caption.find("J"), std::string::npos) << caption;
    EXPECT_NE(caption.find(tr("THROW_CROSS")), std::string::npos) << caption;
    EXPECT_FALSE(select.tryButton->activeSelf());
    for (int i = 0; i < 60 * 40 && !select.menuUI->activeSelf(); ++i) p.frames(1);
    ASSERT_TRUE(select.menuUI->activeSelf());
    ASSERT_TRUE(select.tryButton->activeSelf());

    ASSERT_TRUE(p.press("PatternScreen/PatternMenuUI/Try"));
    ASSERT_TRUE(select.trying());
    p.frames(30);
    EXPECT_EQ(GameManager::state, GameManager::GameState::PRACTICE);
    ASSERT_TRUE(p.screen.ui->isPlaying());
    EXPECT_TRUE(p.screen.ui->inputEnabled());
    EXPECT_EQ(p.juggler().getNumberOfObjects(), 3);
    // The character throws nothing by itself: the lit zone waits for the player's key.
    bool lit = false;
    for (int i = 0; i < 60 * 3 && !lit; ++i) {
        p.frames(1);
        lit = select.leftCross->activeInHierarchy();
    }
    ASSERT_TRUE(lit);
    EXPECT_TRUE(p.juggler().getHand(true)->getObjectCount() == 2);
    p.tap(Key::J);
    p.frames(20);
    EXPECT_TRUE(p.juggler().inAir());
    p.tap(Key::Q);  // the player ends the act: the menu is back
    for (int i = 0; i < 60 * 3 && select.trying(); ++i) p.frames(1);
    EXPECT_FALSE(select.trying());
    EXPECT_TRUE(select.menuUI->activeSelf());
}

}  // namespace
}  // namespace game
