#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "customization/SelectValue.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/GameManager.h"
#include "game/GameUIHandler.h"
#include "game/PracticeScreen.h"
#include "input/TouchPress.h"
#include "presentation/MyToggle.h"
#include "scene/GameScene.h"
#include "scene/GameScreen.h"
#include "simulation/DefaultThrow.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"
#include "simulation/JugglerObject.h"

namespace game {
namespace {

using ThrowType = TrickHandler::ThrowType;

// The practice scene with its screen, at a window size.
class ScreenFixture {
  public:
    ScreenFixture(int width, int height) {
        scene.input().setScreenSize(width, height);
        gs = buildGameScene(scene);
        screen = buildGameScreen(scene, gs);
        frames(2);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) scene.frame(1.0 / 60.0);
    }

    engine::Rect rectOf(const engine::Node& n) const {
        return n.getComponent<engine::RectTransform>()->screenRect();
    }

    // A mouse press held for one frame at a screen point.
    void press(glm::vec2 p) {
        scene.input().setMousePosition(p);
        scene.input().pressMouse();
        frames(1);
    }
    void release() {
        scene.input().releaseMouse();
        frames(1);
    }
    void tap(glm::vec2 p) {
        press(p);
        release();
    }
    void tap(const engine::Node& n) { tap(rectOf(n).center()); }

    bool shown(const engine::Node* n) const { return n && n->activeInHierarchy(); }
    bool catchShown() const { return shown(&screen.catchButton->node()); }
    bool zonesShown() const { return shown(screen.ui->buttonsUI.get()); }
    bool settingsShown() const { return shown(screen.ui->gameSettingsUI.get()); }

    // Runs frames until `done` holds, at most `limit`.
    template <class F>
    bool runUntil(F done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }

    engine::Scene scene;
    GameScene gs;
    GameScreen screen;
};

struct Shape {
    int width, height;
};

class ZoneLayoutTest : public ::testing::TestWithParam<Shape> {};

TEST_P(ZoneLayoutTest, EachZoneIsItsOwnTargetOnItsHandsSideAndNoneOverlap) {
    const Shape shape = GetParam();
    ScreenFixture f(shape.width, shape.height);
    f.tap(f.screen.playButton->node());
    ASSERT_TRUE(f.zonesShown());
    auto* events = engine::EventSystem::current();
    ASSERT_NE(events, nullptr);

    const ThrowType order[] = {ThrowType::SAME_HAND, ThrowType::CROSS, ThrowType::LOW};
    std::vector<engine::Rect> rects;
    for (std::size_t i = 0; i < f.screen.zones.size(); ++i) {
        TouchPress* zone = f.screen.zones[i];
        ASSERT_NE(zone, nullptr);
        const bool left = i >= 3;
        EXPECT_EQ(zone->left, left);
        EXPECT_EQ(zone->action, order[i % 3]);
        const engine::Rect r = f.rectOf(zone->node());
        // The character faces the player: its right hand's zones are on the screen's left.
        if (left) {
            EXPECT_GT(r.min.x, static_cast<float>(shape.width) * 0.5f);
        } else {
            EXPECT_LT(r.max().x, static_cast<float>(shape.width) * 0.5f);
        }
        EXPECT_GE(r.min.x, 0.0f);
        EXPECT_GE(r.min.y, 0.0f);
        EXPECT_LE(r.max().x, static_cast<float>(shape.width));
        EXPECT_LE(r.max().y, static_cast<float>(shape.height));
        // A thumb's width on a phone; still a comfortable click on a desktop.
        const float minSize = shape.height > shape.width ? 120.0f : 72.0f;
        EXPECT_GE(r.size.x, minSize) << zone->node().path();
        EXPECT_GE(r.size.y, minSize) << zone->node().path();
        EXPECT_EQ(events->raycast(r.center()), &zone->node()) << zone->node().path();
        rects.push_back(r);
    }
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            const bool apart =
                rects[i].max().x <= rects[j].min.x || rects[j].max().x <= rects[i].min.x ||
                rects[i].max().y <= rects[j].min.y || rects[j].max().y <= rects[i].min.y;
            EXPECT_TRUE(apart) << "zones " << i << " and " << j << " overlap";
        }
    // The catch button keeps clear of the zones.
    const engine::Rect c = f.rectOf(f.screen.catchButton->node());
    for (const engine::Rect& r : rects)
        EXPECT_TRUE(c.max().x <= r.min.x || r.max().x <= c.min.x || c.max().y <= r.min.y ||
                    r.max().y <= c.min.y);
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, ZoneLayoutTest,
                         ::testing::Values(Shape{1280, 720}, Shape{720, 1280}),
                         [](const auto& test) {
                             return std::to_string(test.param.width) + "x" +
                                    std::to_string(test.param.height);
                         });

// Before an act the practice settings leave the whole character in view, from the top of
// the head to the feet, on an upright window as on a wide one.
TEST(PracticePanel, LeavesTheCharacterInViewAtBothWindowShapes) {
    for (const glm::ivec2 size : {glm::ivec2(720, 1280), glm::ivec2(1280, 720)}) {
        ScreenFixture f(size.x, size.y);
        f.frames(30);
        ASSERT_TRUE(f.settingsShown());
        const engine::Rect panel = f.rectOf(*f.screen.ui->gameSettingsUI);
        for (const float height : {1.8f, 1.5f, 1.0f, 0.0f}) {
            const glm::vec3 p =
                f.gs.camera->worldToScreenPoint({0.0f, height, 0.0f}, glm::vec2(size));
            EXPECT_FALSE(panel.contains({p.x, p.y})) << size.x << "x" << size.y << " at " << height;
        }
    }
}

// During an act nothing the screen draws lies over the character: on an upright window the
// zones, the counter and the buttons keep to the sides, the top and the bottom.
TEST(ActScreen, NoPanelCoversTheCharacterDuringAnAct) {
    for (const glm::ivec2 size : {glm::ivec2(720, 1280), glm::ivec2(1280, 720)}) {
        ScreenFixture f(size.x, size.y);
        ASSERT_TRUE(f.screen.practice->startRun());
        f.frames(90);
        ASSERT_TRUE(f.zonesShown());
        std::vector<const engine::Node*> open = {&f.scene.root()};
        int panels = 0;
        while (!open.empty()) {
            const engine::Node* n = open.back();
            open.pop_back();
            if (!n->activeInHierarchy()) continue;
            for (const engine::Node* child : n->children()) open.push_back(child);
            const auto* image = n->getComponent<engine::Image>();
            if (!image || !image->enabled() || image->color.w <= 0.0f) continue;
            ++panels;
            const engine::Rect rect = f.rectOf(*n);
            // The middle of the figure from the crown to the ankles, and its shoulders.
            for (const glm::vec3 point :
                 {glm::vec3(0.0f, 1.75f, 0.0f), glm::vec3(0.0f, 1.2f, 0.0f),
                  glm::vec3(0.0f, 0.6f, 0.0f), glm::vec3(0.0f, 0.1f, 0.0f),
                  glm::vec3(-0.2f, 1.45f, 0.0f), glm::vec3(0.2f, 1.45f, 0.0f)}) {
                const glm::vec3 p = f.gs.camera->worldToScreenPoint(point, glm::vec2(size));
                EXPECT_FALSE(rect.contains({p.x, p.y}))
                    << n->name() << " covers the figure at " << point.x << "," << point.y << " on "
                    << size.x << "x" << size.y;
            }
        }
        EXPECT_GT(panels, 6) << "the zones, the counter and the buttons were looked at";
    }
}

TEST(ZoneLayout, FollowsTheWindowWhenItTurns) {
    ScreenFixture f(1280, 720);
    ASSERT_TRUE(f.screen.practice->startRun());
    f.frames(1);
    const engine::Node& zone = f.screen.zones[0]->node();
    const float wide = f.rectOf(zone).height();
    f.scene.input().setScreenSize(720, 1280);
    f.frames(1);
    const engine::Rect tall = f.rectOf(zone);
    EXPECT_GT(tall.height(), wide * 1.4f);
    EXPECT_LT(tall.max().x, 360.0f);
    EXPECT_EQ(engine::EventSystem::current()->raycast(tall.center()), &zone);
    EXPECT_TRUE(f.screen.ui->isPlaying());
    EXPECT_FALSE(f.settingsShown());
}

// A press on each zone throws with its hand and its throw, at both window shapes.
struct ZonePress {
    Shape shape;
    std::size_t zone;
    bool leftHand;
    JuggleHand::State state;
    int slot;
};

class ZonePressTest : public ::testing::TestWithParam<ZonePress> {};

TEST_P(ZonePressTest, APressOnTheZoneMakesItsHandThrowItsThrow) {
    const ZonePress c = GetParam();
    ScreenFixture f(c.shape.width, c.shape.height);
    f.screen.practice->setNumberOfObjects(4);
    f.tap(f.screen.playButton->node());
    f.frames(30);
    Juggler* juggler = f.gs.juggler;
    JuggleHand* hand = juggler->getHand(c.leftHand);
    ASSERT_GT(hand->getObjectCount(), 0);

    f.press(f.rectOf(f.screen.zones[c.zone]->node()).center());
    EXPECT_EQ(hand->state, c.state);
    EXPECT_EQ(hand->getCurrentThrow(), hand->throwActions[c.slot].get());
    EXPECT_FALSE(juggler->getHand(!c.leftHand)->isThrowing());
    f.release();
}

std::vector<ZonePress> zonePresses() {
    using S = JuggleHand::State;
    std::vector<ZonePress> out;
    for (Shape shape : {Shape{1280, 720}, Shape{720, 1280}}) {
        out.push_back({shape, 0, false, S::THROWING, JuggleHand::SAME});
        out.push_back({shape, 1, false, S::THROWING, JuggleHand::CROSS});
        out.push_back({shape, 2, false, S::THROWING_LOW, JuggleHand::LOW});
        out.push_back({shape, 3, true, S::THROWING, JuggleHand::SAME});
        out.push_back({shape, 4, true, S::THROWING, JuggleHand::CROSS});
        out.push_back({shape, 5, true, S::THROWING_LOW, JuggleHand::LOW});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Zones, ZonePressTest, ::testing::ValuesIn(zonePresses()),
                         [](const auto& test) {
                             return std::to_string(test.param.shape.width) + "x" +
                                    std::to_string(test.param.shape.height) + "_zone" +
                                    std::to_string(test.param.zone);
                         });

// The game itself reading a press and its release in one frame, on a zone and on a key:
// the hand throws as it would for a long press and does not stay in its throw.
TEST(QuickPress, APressReleasedInItsOwnFrameThrowsAndEndsThePress) {
    for (const bool mouse : {true, false}) {
        ScreenFixture f(1280, 720);
        f.screen.practice->setNumberOfObjects(4);
        f.tap(f.screen.playButton->node());
        f.frames(30);
        JuggleHand* hand = f.gs.juggler->getHand(false);
        ASSERT_GT(hand->getObjectCount(), 0);
        engine::Input& in = f.scene.input();
        if (mouse) {
            in.setMousePosition(f.rectOf(f.screen.zones[1]->node()).center());
            in.pressMouse();
            in.releaseMouse();
        } else {
            in.pressKey(engine::Key::D);
            in.releaseKey(engine::Key::D);
        }
        f.frames(1);
        EXPECT_EQ(hand->getCurrentThrow(), hand->throwActions[JuggleHand::CROSS].get()) << mouse;
        EXPECT_FALSE(hand->touchPressed) << mouse;
        f.frames(60);
        EXPECT_FALSE(hand->isThrowing()) << mouse << ": the hand is stuck in its throw";
    }
}

// The height label tells where the props will peak, from the slider's low end up: the
// value a throw made now would reach.
TEST(PracticeLabels, HeightLabelTellsWhereThePropsPeak) {
    ScreenFixture f(1280, 720);
    f.tap(f.screen.playButton->node());
    f.frames(30);
    engine::Slider* slider = f.screen.practice->heightSlider.get();
    ASSERT_NE(slider, nullptr);
    const DefaultThrow* cross = f.gs.juggler->getHand(false)->throwActions[JuggleHand::CROSS].get();
    ASSERT_NE(cross, nullptr);
    for (const float value : {slider->minValue(), 1.2f, slider->maxValue()}) {
        slider->setValue(value);
        f.frames(1);
        char expected[32];
        std::snprintf(expected, sizeof expected, "%.1f m", cross->getHeight());
        EXPECT_EQ(f.screen.practice->heightText->text, expected) << value;
    }
}

// The zones' captions name the desktop's keys; a phone (the browser on a touch screen) has none.
TEST(ZoneCaptions, NameTheKeysExceptOnAHandheld) {
    const struct {
        engine::Device::Type device;
        const char* cross;
    } cases[] = {{engine::Device::Type::Desktop, "Cross  J"},
                 {engine::Device::Type::Handheld, "Cross"}};
    for (const auto& c : cases) {
        engine::Device::setType(c.device);
        ScreenFixture f(720, 1280);
        const engine::Node* caption =
            f.scene.find("GameScreen/GameUI/Buttons/LeftHand/Cross/Caption/Text");
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->getComponent<engine::Text>()->text, c.cross);
    }
    engine::Device::setType(engine::Device::Type::Desktop);
}

class PracticeRunTest : public ::testing::Test {
  protected:
    ScreenFixture f{1280, 720};
};

// With clubs the club controls include the flat-throw switch: a tap turns it on (its accent
// fill shows) and the hand's next throw leaves the club flat; the next run starts with it
// off. With balls it does not show.
TEST_F(PracticeRunTest, TheFlatThrowSwitchShowsWithClubsAndTheHandsReadIt) {
    const engine::Node* flats = f.scene.find("GameScreen/GameUI/Modifiers/Flats");
    ASSERT_NE(flats, nullptr);
    f.tap(f.screen.playButton->node());
    f.frames(30);
    EXPECT_FALSE(f.shown(flats)) << "balls";
    f.screen.ui->catchAll();
    f.frames(120);

    f.screen.practice->selectKind(JugglerObject::Type::CLUB);
    ASSERT_TRUE(f.screen.practice->startRun());
    f.frames(30);
    ASSERT_TRUE(f.shown(flats));
    EXPECT_TRUE(f.shown(flats->find("Off")));
    EXPECT_FALSE(f.shown(flats->find("On")));
    f.tap(*flats);
    EXPECT_TRUE(f.shown(flats->find("On")));
    EXPECT_FALSE(f.shown(flats->find("Off")));
    ASSERT_TRUE(f.screen.ui->flats && f.screen.ui->flats->isOn());
    JuggleHand* hand = f.gs.juggler->getHand(false);
    f.press(f.rectOf(f.screen.zones[1]->node()).center());
    EXPECT_TRUE(hand->getFlats()) << "the hand throws the club flat";
    f.release();

    ASSERT_TRUE(f.screen.practice->startRun());
    f.frames(2);
    EXPECT_FALSE(f.screen.ui->flats->isOn()) << "a new run starts with straight throws";
    EXPECT_TRUE(f.shown(flats->find("Off")));
}

TEST_F(PracticeRunTest, CatchButtonAppearsOnTheFirstReleaseAndEndsTheRunWithItsCatches) {
    // The settings wait for the start button; nothing of the act shows yet.
    EXPECT_TRUE(f.settingsShown());
    EXPECT_TRUE(f.shown(&f.screen.playButton->node()));
    EXPECT_FALSE(f.shown(&f.screen.restartButton->node()));
    EXPECT_FALSE(f.zonesShown());
    EXPECT_FALSE(f.catchShown());

    f.tap(f.screen.playButton->node());
    EXPECT_FALSE(f.settingsShown());
    EXPECT_TRUE(f.zonesShown());
    EXPECT_TRUE(f.screen.ui->inputEnabled());
    EXPECT_TRUE(f.screen.ui->touchInput->enabled());
    EXPECT_FALSE(f.catchShown());
    EXPECT_TRUE(f.shown(f.screen.ui->catchCounter.get()));
    EXPECT_EQ(f.screen.ui->catchCounterText->text, "0");
    f.frames(30);

    // Cross throws from alternate hands until the first prop leaves a hand.
    f.tap(f.rectOf(f.screen.zones[1]->node()).center());
    ASSERT_TRUE(f.runUntil([&] { return f.catchShown(); }, 120));
    EXPECT_TRUE(f.screen.ui->isPlaying());

    f.tap(f.screen.catchButton->node());
    EXPECT_FALSE(f.catchShown());
    EXPECT_FALSE(f.zonesShown());
    EXPECT_FALSE(f.screen.ui->touchInput->enabled());

    ASSERT_TRUE(f.runUntil([&] { return !f.screen.ui->isPlaying(); }));
    EXPECT_TRUE(f.gs.juggler->isHoldingAll());
    EXPECT_TRUE(f.settingsShown());
    EXPECT_TRUE(f.shown(&f.screen.restartButton->node()));
    EXPECT_FALSE(f.shown(&f.screen.playButton->node()));
    EXPECT_EQ(f.screen.ui->catchesText->text, std::to_string(GameManager::catches));
    EXPECT_EQ(f.screen.ui->catchCounterText->text, std::to_string(GameManager::catches));
    EXPECT_FALSE(f.shown(f.screen.ui->catchCounter.get()));

    // Again starts the next run.
    f.tap(f.screen.restartButton->node());
    EXPECT_TRUE(f.screen.ui->isPlaying());
    EXPECT_FALSE(f.settingsShown());
    EXPECT_FALSE(f.catchShown());
}

// Once a club act is over its controls are gone: the balance buttons leave the result, and
// neither they nor the balance keys take a club from the hands that hold everything.
TEST_F(PracticeRunTest, NoActControlOutlivesTheAct) {
    f.screen.practice->selectKind(JugglerObject::Type::CLUB);
    f.screen.practice->setNumberOfObjects(3);
    ASSERT_TRUE(f.screen.practice->startRun());
    f.frames(30);
    engine::Node* clubControls = f.screen.ui->modifierUI.get();
    ASSERT_TRUE(f.shown(clubControls));
    f.scene.input().pressKey(engine::Key::Q);
    f.frames(1);
    f.scene.input().releaseKey(engine::Key::Q);
    ASSERT_TRUE(f.runUntil([&] { return !f.screen.ui->isPlaying(); }));
    EXPECT_FALSE(f.shown(clubControls));

    // The two balance buttons and the flat-throw switch.
    const auto buttons = clubControls->getComponentsInChildren<engine::Button>(true);
    ASSERT_EQ(buttons.size(), 3u);
    for (engine::Button* button : buttons) button->onClick().invoke();
    f.scene.input().pressKey(engine::Key::E);
    f.scene.input().pressKey(engine::Key::U);
    f.frames(1);
    f.scene.input().releaseKey(engine::Key::E);
    f.scene.input().releaseKey(engine::Key::U);
    f.frames(60);
    EXPECT_FALSE(f.gs.juggler->isBalancingClub);
    EXPECT_TRUE(f.gs.juggler->isHoldingAll());
    EXPECT_FALSE(f.screen.ui->flats->isOn());
}

TEST_F(PracticeRunTest, CatchingEverythingWithNothingInTheAirEndsTheRunAtOnce) {
    // Q before the first throw, and a single prop caught back: no catch rule ends these
    // runs, so the catch-all itself must.
    struct Case {
        int props;
        bool throwFirst;
    };
    for (const Case c : {Case{3, false}, Case{1, true}}) {
        SCOPED_TRACE(c.props);
        f.screen.practice->setNumberOfObjects(c.props);
        ASSERT_TRUE(f.screen.practice->startRun());
        f.frames(30);
        if (c.throwFirst) {
            JuggleHand* hand = f.gs.juggler->getHand(true);
            if (hand->getObjectCount() == 0) hand = f.gs.juggler->getHand(false);
            hand->throwObject(ThrowType::SAME_HAND, 1.0f);
            ASSERT_TRUE(f.runUntil([&] { return f.catchShown() && hand->isEmpty(); }, 120));
        }
        f.scene.input().pressKey(engine::Key::Q);
        f.frames(1);
        f.scene.input().releaseKey(engine::Key::Q);
        ASSERT_TRUE(f.runUntil([&] { return !f.screen.ui->isPlaying(); }));
        EXPECT_TRUE(f.gs.juggler->isHoldingAll());
        EXPECT_TRUE(f.settingsShown());
        EXPECT_TRUE(f.shown(&f.screen.restartButton->node()));
    }
}

TEST_F(PracticeRunTest, ADropEndsTheRunWithoutTheCatchButton) {
    f.tap(f.screen.playButton->node());
    f.frames(30);
    f.tap(f.rectOf(f.screen.zones[4]->node()).center());
    ASSERT_TRUE(f.runUntil([&] { return f.catchShown(); }, 120));
    f.gs.juggler->onDropped();
    EXPECT_FALSE(f.screen.ui->isPlaying());
    EXPECT_FALSE(f.catchShown());
    EXPECT_TRUE(f.settingsShown());
    // A hand still busy with its throw lets the prop go after the end.
    f.screen.ui->onRelease();
    EXPECT_FALSE(f.catchShown());
}

TEST_F(PracticeRunTest, EscapeEndsTheRunUnderWay) {
    f.tap(f.screen.playButton->node());
    f.frames(10);
    f.scene.input().pressKey(engine::Key::Escape);
    f.frames(1);
    f.scene.input().releaseKey(engine::Key::Escape);
    ASSERT_TRUE(f.runUntil([&] { return !f.screen.ui->isPlaying(); }));
    EXPECT_TRUE(f.settingsShown());
}

TEST_F(PracticeRunTest, TheChosenPropCountAndSpeedGoToTheAct) {
    PracticeScreen& p = *f.screen.practice;
    // Through the controls, as the player sets them.
    // The carousel's left arrow on the first ball wraps round to the last club it offers.
    engine::Node& carousel = *f.screen.ui->gameSettingsUI->find("Kind/Carousel");
    f.tap(*carousel.find("Previous"));
    EXPECT_EQ(p.selectedItem(), 9);
    EXPECT_EQ(p.selectedKind(), JugglerObject::Type::CLUB);
    engine::Node* count = &p.numberItems->node();
    for (int i = 0; i < 3; ++i) f.tap(*count->find("Plus"));
    EXPECT_EQ(p.getNumberOfObjects(), 6);
    engine::Slider& speed = *p.timeSlider;
    const engine::Rect track = f.rectOf(speed.node());
    f.tap({track.min.x + 0.5f * track.size.x, track.center().y});
    EXPECT_NEAR(speed.value(), 0.55f, 0.02f);
    EXPECT_EQ(p.timeText->text,
              std::to_string(static_cast<int>(speed.value() * 100.0f + 0.5f)) + " %");
    EXPECT_EQ(f.gs.gameManager->timePractice.get(), &speed);

    f.tap(f.screen.playButton->node());
    Juggler* juggler = f.gs.juggler;
    EXPECT_EQ(GameManager::state, GameManager::GameState::PRACTICE);
    EXPECT_EQ(juggler->getNumberOfObjects(), 6);
    ASSERT_NE(juggler->getItem(), nullptr);
    EXPECT_EQ(juggler->getItem()->type, JugglerObject::Type::CLUB);
    for (int i = 0; i < 6; ++i) {
        ASSERT_NE(juggler->getObject(i), nullptr);
        EXPECT_EQ(juggler->getObject(i)->type, JugglerObject::Type::CLUB);
    }
    EXPECT_FLOAT_EQ(f.scene.time().timeScale(), speed.value());
    EXPECT_FLOAT_EQ(f.scene.time().fixedDeltaTime(), 0.02f * speed.value());

    // Clubs bring the balance buttons along, balls do not.
    EXPECT_TRUE(f.shown(f.screen.ui->modifierUI.get()));
    f.screen.practice->stopRun();
    ASSERT_TRUE(f.runUntil([&] { return !f.screen.ui->isPlaying(); }));
    f.tap(*carousel.find("Next"));  // round to the first ball
    EXPECT_EQ(p.selectedItem(), 0);
    f.tap(f.screen.restartButton->node());
    EXPECT_EQ(juggler->getItem()->type, JugglerObject::Type::BALL);
    EXPECT_FALSE(f.shown(f.screen.ui->modifierUI.get()));
}

TEST_F(PracticeRunTest, PropCountWrapsWithinOneToFourteen) {
    SelectValue& count = *f.screen.practice->numberItems;
    count.setValue(14);
    count.next();
    EXPECT_EQ(count.getValue(), 1);
    count.previous();
    EXPECT_EQ(count.getValue(), 14);
    count.setValue(40);
    EXPECT_EQ(count.getValue(), 14);
    EXPECT_EQ(count.text->text, "14");
}

}  // namespace
}  // namespace game
