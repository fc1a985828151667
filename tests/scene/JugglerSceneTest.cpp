#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Scene.h"
#include "engine/math/Euler.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Slider.h"
#include "game/GameManager.h"
#include "input/TouchPress.h"
#include "scene/GameScene.h"
#include "simulation/DefaultThrow.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"
#include "simulation/JugglerObject.h"
#include "simulation/Util.h"

namespace game {
namespace {

// The practice scene with an act of three balls ready in the hands.
class JugglerSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scene.input().setScreenSize(200, 100);
        gs = buildGameScene(scene);
        ASSERT_TRUE(startPractice(gs, 3, JugglerObject::Type::BALL));
        juggler = gs.juggler;
        frames(30);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) scene.frame(1.0 / 60.0);
    }

    // Where a point of the character appears on the screen.
    glm::vec2 screenOf(const glm::vec3& world) const {
        const glm::vec3 p = gs.camera->worldToScreenPoint(world);
        return {p.x, p.y};
    }

    JugglerObject* prop(int i) const { return juggler->getObject(i); }
    bool holds(bool left, int i) const { return juggler->getHand(left)->holds(*prop(i)); }

    engine::Scene scene;
    GameScene gs;
    Juggler* juggler = nullptr;
};

TEST_F(JugglerSceneTest, DealsThePropsAndSwitchesTheStartingHandBeforeTheFirstThrow) {
    ASSERT_TRUE(juggler->startLeft);
    EXPECT_TRUE(holds(true, 0));
    EXPECT_TRUE(holds(false, 1));
    EXPECT_TRUE(holds(true, 2));
    EXPECT_EQ(prop(0)->node().name(), "jo_0");

    const glm::vec2 chest = screenOf({0.0f, 1.0f, 0.0f});
    ASSERT_LT(chest.y, 100.0f - 55.0f);
    // A tap takes effect at the start of the next frame.
    EXPECT_TRUE(juggler->handleInput(chest));
    scene.frame(1.0 / 60.0);
    EXPECT_FALSE(juggler->startLeft);
    EXPECT_TRUE(holds(false, 0));
    EXPECT_EQ(juggler->getHand(false)->getObjectCount(), 2);

    EXPECT_TRUE(juggler->handleInput(chest));
    scene.frame(1.0 / 60.0);
    EXPECT_TRUE(juggler->startLeft);
    EXPECT_TRUE(holds(true, 1));  // the right hand's first prop went over
    EXPECT_EQ(juggler->getHand(true)->getObjectCount(), 2);
}

TEST_F(JugglerSceneTest, TapsInTheTop55PixelsNeverReachTheCharacter) {
    const glm::vec2 head = screenOf({0.0f, 1.75f, 0.0f});
    ASSERT_GT(head.y, 100.0f - 55.0f);  // on the body, but inside the top band
    EXPECT_FALSE(juggler->handleInput(head));
    EXPECT_TRUE(juggler->startLeft);
    EXPECT_FALSE(juggler->handleInput(screenOf({1.5f, 0.5f, 0.0f})));  // beside the body
    EXPECT_TRUE(juggler->startLeft);
}

TEST_F(JugglerSceneTest, TapDuringTheActClapsOnlyWithEmptyHands) {
    juggler->getHand(true)->throwObject(TrickHandler::ThrowType::CROSS, 1.0f);
    juggler->getHand(true)->touchUp();
    frames(20);
    ASSERT_FALSE(juggler->pregame);
    EXPECT_FALSE(juggler->handleInput(screenOf({0.0f, 1.0f, 0.0f})));
    EXPECT_FALSE(juggler->isClapping());
}

// One key case per act: each starts from both hands holding.
class KeyInputTest : public JugglerSceneTest, public ::testing::WithParamInterface<int> {};

TEST_P(KeyInputTest, KeysDriveTheOppositeHandsAndTheFirstLineOfAGroupWins) {
    struct Case {
        std::vector<engine::Key> keys;
        bool leftHand;
        JuggleHand::State state;
        int slot;  // throwActions index expected as the current throw
    };
    const std::vector<Case> cases = {
        {{engine::Key::D, engine::Key::A}, false, JuggleHand::State::THROWING, JuggleHand::CROSS},
        {{engine::Key::A, engine::Key::S}, false, JuggleHand::State::THROWING_LOW, JuggleHand::LOW},
        {{engine::Key::L}, true, JuggleHand::State::THROWING, JuggleHand::SAME},
    };
    {
        const Case& c = cases[GetParam()];
        JuggleHand* hand = juggler->getHand(c.leftHand);
        for (engine::Key k : c.keys) scene.input().pressKey(k);
        scene.frame(1.0 / 60.0);
        EXPECT_EQ(hand->state, c.state);
        EXPECT_EQ(hand->getCurrentThrow(), hand->throwActions[c.slot].get());
        EXPECT_FALSE(juggler->getHand(!c.leftHand)->isThrowing());
        for (engine::Key k : c.keys) scene.input().releaseKey(k);
        scene.frame(1.0 / 60.0);
        EXPECT_FALSE(hand->touchPressed);
    }
}

INSTANTIATE_TEST_SUITE_P(Groups, KeyInputTest, ::testing::Values(0, 1, 2));

TEST_F(JugglerSceneTest, PirouetteWaitsForTheFirstRealThrowAndTurnsOnce) {
    juggler->handleSwipe(TouchSwipe::Type::DOWN);
    EXPECT_FALSE(juggler->inPirouette());  // nothing in the air yet
    juggler->getHand(true)->throwObject(TrickHandler::ThrowType::CROSS, 1.0f);
    juggler->getHand(true)->touchUp();
    frames(20);
    ASSERT_TRUE(juggler->inAir());
    juggler->handleSwipe(TouchSwipe::Type::DOWN);
    ASSERT_TRUE(juggler->inPirouette());
    juggler->handleSwipe(TouchSwipe::Type::DOUBLE);
    EXPECT_FALSE(juggler->isDoublePirouette);  // a turn under way is not restarted
    frames(23);                                // 1 / 2.75 s
    EXPECT_FALSE(juggler->inPirouette());
    EXPECT_NEAR(
        engine::angleBetween(juggler->node().parent()->localRotation(), glm::quat(1, 0, 0, 0)),
        0.0f, 1e-3f);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A club turns over the number of times the height setting asks for on the way up and down.
TEST(ClubSpin, TurnsMatchTheRotationsForTheHeight) {
    for (float height : {1.0f, 2.0f}) {
        SCOPED_TRACE(height);
        engine::Scene scene;
        GameScene gs = buildGameScene(scene);
        gs.gameManager->heightUISlider->setValue(height);
        ASSERT_TRUE(startPractice(gs, 3, JugglerObject::Type::CLUB));
        for (int i = 0; i < 60; ++i) scene.frame(1.0 / 60.0);
        JuggleHand* hand = gs.juggler->getHand(true);
        JugglerObject* club = gs.juggler->getObject(0);
        hand->throwObject(TrickHandler::ThrowType::CROSS, 1.0f);
        hand->touchUp();
        float startY = 0.0f, turns = 0.0f;
        bool flying = false;
        for (int i = 0; i < 300; ++i) {
            scene.frame(1.0 / 60.0);
            if (!flying && !club->isKinematic()) {
                flying = true;
                startY = club->rb->worldCenterOfMass().y;
                continue;
            }
            if (!flying) continue;
            if (club->isKinematic() || club->rb->worldCenterOfMass().y < startY) break;
            turns += glm::length(club->rb->angularVelocity()) / 60.0f / (2.0f * 3.14159265f);
        }
        ASSERT_TRUE(flying);
        EXPECT_NEAR(turns, static_cast<float>(Util::getRotations(height)), 0.3f);
    }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Catches count once both hands have thrown (or always with a single prop), and a catch
// that fills the hands ends the act.
TEST_F(JugglerSceneTest, CatchesCountOnceBothHandsHaveThrown) {
    JuggleHand* left = juggler->getHand(true);
    JuggleHand* right = juggler->getHand(false);
    GameManager::catches = 0;
    left->emptied = true;
    right->emptied = false;
    // Take one prop out of the hands, as if it were in the air.
    JugglerObject* flying = left->getFirstItem();
    ASSERT_NE(flying, nullptr);
    GameManager::onCatch(3, right);
    EXPECT_EQ(GameManager::catches, 0);
    right->emptied = true;
    GameManager::onCatch(3, right);
    EXPECT_EQ(GameManager::catches, 1);
    EXPECT_TRUE(juggler->isJuggling());  // a prop is still out

    left->takeObject(*flying, *juggler->leftGrip);
    GameManager::onCatch(3, right);
    EXPECT_EQ(GameManager::catches, 2);
    EXPECT_TRUE(left->getCatchAll());  // all three held: the act is over
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The gaze follows the highest prop in the air, and ignores small differences from its
// resting height of 1.6 m.
TEST_F(JugglerSceneTest, GazeHeightFollowsTheHighestPropInTheAir) {
    EXPECT_FLOAT_EQ(juggler->getLookAtHeight(), 1.6f);  // everything held
    JugglerObject* jo = prop(0);
    juggler->getHand(true)->getFirstItem();
    jo->release(glm::vec3(0.0f, 3.0f, 0.0f), glm::vec3(0.0f), false);
    struct Case {
        float apex;
        float gaze;
    };
    for (const Case& c : {Case{2.2f, 0.9f * 2.2f}, Case{1.75f / 0.9f, 1.6f}, Case{1.0f, 1.6f}}) {
        jo->height = c.apex;
        EXPECT_NEAR(juggler->getLookAtHeight(), c.gaze, 1e-4f) << c.apex;
    }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A touch zone makes its hand throw its kind of throw when it is pressed.
TEST_F(JugglerSceneTest, TouchZoneThrowsWithItsHand) {
    engine::Node& zone = scene.createNode("Zone");
    zone.setActive(false);
    auto& target = zone.addComponent<engine::EventTrigger>();
    auto& press = zone.addComponent<TouchPress>();
    press.left = false;
    press.action = TrickHandler::ThrowType::SAME_HAND;
    zone.setActive(true);
    target.sendPointerDown(engine::PointerEventData{});
    scene.frame(1.0 / 60.0);  // the zone's command takes effect at the next frame's start
    JuggleHand* right = juggler->getHand(false);
    EXPECT_TRUE(right->touchPressed);
    EXPECT_EQ(right->getCurrentThrow(), right->throwActions[JuggleHand::SAME].get());
    EXPECT_FALSE(juggler->getHand(true)->touchPressed);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A prop thrown out of the act's bounds, through any side or the top, passes the thin
// bounds walls without effect and ends the act when it lands, as any drop does.
struct BoundsCase {
    const char* side;
    glm::vec3 velocity;
    bool (*outside)(const glm::vec3&);
};

class BoundsTest : public JugglerSceneTest, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(BoundsTest, APropLeavingTheBoundsEndsTheActWhereItLands) {
    const BoundsCase& c = GetParam();
    JugglerObject* jo = juggler->getHand(false)->getFirstItem();
    ASSERT_NE(jo, nullptr);
    ASSERT_TRUE(juggler->isJuggling());
    jo->release(c.velocity, glm::vec3(0.0f), true);
    bool wentOut = false;
    for (int i = 0; i < 360 && juggler->isJuggling(); ++i) {
        frames(1);
        wentOut = wentOut || c.outside(jo->node().position());
    }
    EXPECT_TRUE(wentOut);
    EXPECT_FALSE(juggler->isJuggling());
    // The act ended when the prop came down on the floor, not before.
    EXPECT_LT(jo->node().position().y, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, BoundsTest,
    ::testing::Values(
        BoundsCase{"right", {6.5f, 5.0f, 0.0f}, [](const glm::vec3& p) { return p.x > 6.5f; }},
        BoundsCase{"left", {-6.5f, 5.0f, 0.0f}, [](const glm::vec3& p) { return p.x < -6.5f; }},
        BoundsCase{"front", {0.0f, 5.0f, 6.5f}, [](const glm::vec3& p) { return p.z > 6.5f; }},
        BoundsCase{"back", {0.0f, 5.0f, -6.5f}, [](const glm::vec3& p) { return p.z < -6.5f; }},
        BoundsCase{"top", {2.0f, 13.5f, 0.0f}, [](const glm::vec3& p) { return p.y > 8.5f; }}),
    [](const ::testing::TestParamInfo<BoundsCase>& p) { return std::string(p.param.side); });

}  // namespace
}  // namespace game
