#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioMixer.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/GameManager.h"
#include "game/GameUIHandler.h"
#include "presentation/MyToggle.h"
#include "scene/GameScene.h"
#include "simulation/DefaultThrow.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"
#include "simulation/JugglerObject.h"

namespace game {
namespace {

using State = JuggleHand::State;
using ThrowType = TrickHandler::ThrowType;

// Two props at once, both on the same flight.
class Multiplex : public DefaultThrow {
  public:
    bool isMultiplex() const override { return true; }
    int getThrowCount() const override { return 2; }
    std::vector<DefaultThrow*> prepareRelease(const std::vector<JugglerObject*>& objects,
                                              bool left) override {
        DefaultThrow::prepareRelease(objects, left);
        return {this, this};
    }
};

// The real practice scene, headless, with the hands driven the way the touch zones drive
// them: a command, then the end of the touch.
class HandsInSceneTest : public ::testing::Test {
  protected:
    void start(int props, JugglerObject::Type type = JugglerObject::Type::BALL) {
        game = buildGameScene(scene);
        ASSERT_TRUE(game.juggler);
        ASSERT_TRUE(startPractice(game, props, type));
        juggler = game.juggler;
        left = juggler->getHand(true);
        right = juggler->getHand(false);
        // Let the body settle into its juggling pose before the first throw.
        frames(60);
    }
    void TearDown() override { GameManager::resetStatics(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) scene.frame(1.0 / 60.0);
    }
    // Runs frames until `done` holds; false after `limit` frames.
    bool until(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            scene.frame(1.0 / 60.0);
        }
        return done();
    }
    void press(JuggleHand* hand, ThrowType type) {
        hand->throwObject(type, 1.0f);
        hand->touchUp();
    }
    int dropped() const {
        int n = 0;
        for (int i = 0; i < juggler->getNumberOfObjects(); ++i)
            if (juggler->getObject(i) && juggler->getObject(i)->dropped) ++n;
        return n;
    }

    engine::Scene scene;
    GameScene game;
    Juggler* juggler = nullptr;
    JuggleHand* left = nullptr;
    JuggleHand* right = nullptr;
};

TEST_F(HandsInSceneTest, PropsAreDealtToBothHands) {
    start(3);
    EXPECT_EQ(left->getObjectCount(), 2);
    EXPECT_EQ(right->getObjectCount(), 1);
    EXPECT_EQ(left->state, State::HOLDING);
    EXPECT_TRUE(left->isReady());
    EXPECT_TRUE(juggler->isJuggling());
}

TEST_F(HandsInSceneTest, FingerHeldAfterAThrowKeepsTheThrowingPose) {
    start(3);
    left->throwObject(ThrowType::CROSS, 1.0f);
    ASSERT_TRUE(until([&] { return left->getObjectCount() == 1; }));
    frames(20);
    EXPECT_EQ(left->state, State::THROWING);
    left->touchUp();
    EXPECT_TRUE(left->state == State::HOLDING || left->state == State::IDLE);
}

TEST_F(HandsInSceneTest, HandThatKeepsAPropStaysClosedAndTheLastPropOpensIt) {
    start(3);
    // Two held: the wind-up never opens the hand.
    left->throwObject(ThrowType::CROSS, 1.0f);
    bool opened = false;
    until([&] {
        if (!juggler->animator->getBool("LeftHold")) opened = true;
        return left->getObjectCount() == 1;
    });
    EXPECT_FALSE(opened);
    // One held: it opens in the last quarter of the wind-up.
    right->throwObject(ThrowType::CROSS, 1.0f);
    opened = false;
    until([&] {
        if (!juggler->animator->getBool("RightHold")) opened = true;
        return right->isEmpty();
    });
    EXPECT_TRUE(opened);
}

// A cascade exchange: the right hand throws while the left hand's prop is in the air,
// then catches that prop; the left hand catches the right's.
TEST_F(HandsInSceneTest, CrossThrowsAreCaughtByTheOtherHand) {
    start(2);
    JugglerObject* fromLeft = left->jugglerObjects[0].get();
    JugglerObject* fromRight = right->jugglerObjects[0].get();
    press(left, ThrowType::CROSS);
    ASSERT_TRUE(until([&] { return fromLeft->isInAir(); }));
    EXPECT_FALSE(fromLeft->catchWithLeft);
    ASSERT_TRUE(until([&] { return fromLeft->rb->velocity().y < 0; }));
    press(right, ThrowType::CROSS);
    bool aimed = false;
    ASSERT_TRUE(until([&] {
        if (right->state == State::CATCHING) aimed = true;
        return right->holds(*fromLeft) || fromLeft->dropped;
    }));
    EXPECT_TRUE(aimed);
    EXPECT_TRUE(right->holds(*fromLeft));
    ASSERT_TRUE(until([&] { return left->holds(*fromRight) || fromRight->dropped; }));
    EXPECT_TRUE(left->holds(*fromRight));
    EXPECT_EQ(dropped(), 0);
}

TEST_F(HandsInSceneTest, SameHandThrowComesBackToItsHand) {
    start(2);
    JugglerObject* prop = right->jugglerObjects[0].get();
    press(right, ThrowType::SAME_HAND);
    ASSERT_TRUE(until([&] { return right->isEmpty(); }));
    EXPECT_FALSE(prop->catchWithLeft);
    ASSERT_TRUE(until([&] { return right->holds(*prop) || prop->dropped; }));
    EXPECT_TRUE(right->holds(*prop));
}

// The left hand has thrown and waits; the right passes low: the left goes to its hold pose,
// a throw pressed meanwhile waits and goes as soon as the low prop is in the hand.
TEST_F(HandsInSceneTest, LowPassIsCaughtAndAQueuedThrowFollows) {
    start(2);
    JugglerObject* high = left->jugglerObjects[0].get();
    JugglerObject* passed = right->jugglerObjects[0].get();
    press(left, ThrowType::CROSS);
    ASSERT_TRUE(until([&] { return left->isEmpty(); }));
    press(right, ThrowType::LOW);
    ASSERT_TRUE(until([&] { return left->state == State::CATCHING_LOW; }, 120));
    left->throwObject(ThrowType::SAME_HAND, 1.0f);
    left->touchUp();
    EXPECT_EQ(left->state, State::CATCHING_LOW);
    ASSERT_TRUE(until([&] { return left->holds(*passed) || passed->dropped; }));
    ASSERT_TRUE(left->holds(*passed));
    EXPECT_TRUE(passed->low);
    // The queued same-hand throw goes from the hold pose.
    ASSERT_TRUE(until([&] { return left->state == State::THROWING; }, 120));
    ASSERT_TRUE(until([&] { return left->isEmpty(); }, 120));
    EXPECT_TRUE(passed->catchWithLeft);
    EXPECT_FALSE(passed->low);
    ASSERT_TRUE(until([&] { return right->holds(*high) || high->dropped; }));
    EXPECT_TRUE(right->holds(*high));
}

TEST_F(HandsInSceneTest, CatchEverythingFillsAHandAndStopsThrows) {
    start(3);
    JugglerObject* prop = left->jugglerObjects[0].get();
    press(left, ThrowType::SAME_HAND);
    ASSERT_TRUE(until([&] { return left->getObjectCount() == 1; }));
    juggler->doCatch();
    press(left, ThrowType::CROSS);
    EXPECT_FALSE(left->doRelease);
    ASSERT_TRUE(until([&] { return left->holds(*prop) || prop->dropped; }));
    EXPECT_EQ(left->getObjectCount(), 2);
    EXPECT_TRUE(juggler->isHoldingAll());
}

// The whoosh follows the throw's speed: the flight computed at the throw's last release.
TEST_F(HandsInSceneTest, ThrowSoundFollowsTheThrowSpeed) {
    auto& mixer = static_cast<engine::NullAudioMixer&>(
        engine::AudioMixer::install(std::make_unique<engine::NullAudioMixer>()));
    start(3);
    GameManager::sound = true;  // switched on after the hands woke muted
    left->audioSource->setMute(false);
    press(left, ThrowType::SAME_HAND);
    ASSERT_TRUE(until([&] { return left->getObjectCount() == 1; }));
    const float speed = glm::length(left->throwActions[JuggleHand::SAME]->getVelocity(true));
    ASSERT_GT(speed, 1.0f);
    mixer.clear();
    press(left, ThrowType::SAME_HAND);
    ASSERT_TRUE(until([&] { return left->isEmpty(); }));
    const auto whooshes = mixer.playedClip("throw");
    ASSERT_EQ(whooshes.size(), 1u);
    EXPECT_NEAR(whooshes[0].volume, speed / 10.0f, 0.01f);
    GameManager::sound = false;
    engine::AudioMixer::install(std::make_unique<engine::NullAudioMixer>());
}

// With the game screen's flat switch on, clubs leave the hand without spin; off, they turn.
TEST_F(HandsInSceneTest, FlatClubThrowsDoNotSpin) {
    start(3, JugglerObject::Type::CLUB);
    GameUIHandler* ui = GameManager::getGameUIHandler();
    ASSERT_TRUE(ui);
    auto& flats = scene.createNode("Flats").addComponent<MyToggle>();
    ui->flats = &flats;
    flats.setOn(true);
    JugglerObject* flat = left->jugglerObjects[0].get();
    press(left, ThrowType::CROSS);
    ASSERT_TRUE(until([&] { return left->getObjectCount() == 1; }));
    EXPECT_TRUE(left->getFlats());
    frames(2);
    EXPECT_LT(glm::length(flat->rb->angularVelocity()), 1e-3f);

    flats.setOn(false);
    JugglerObject* spun = right->jugglerObjects[0].get();
    press(right, ThrowType::CROSS);
    ASSERT_TRUE(until([&] { return right->isEmpty(); }));
    EXPECT_FALSE(right->getFlats());
    frames(2);
    EXPECT_GT(glm::length(spun->rb->angularVelocity()), 3.0f);
}

// A multiplex waits for the end of the touch and then releases every prop it takes in one
// physics step.
TEST_F(HandsInSceneTest, MultiplexReleasesTogetherWhenTheTouchEnds) {
    start(3);
    const DefaultThrow& cross = *left->throwActions[JuggleHand::CROSS];
    engine::Node& node = scene.createNode("Multiplex", &cross.node());
    auto& multiplex = node.addComponent<Multiplex>();
    multiplex.end0 = cross.end0;
    multiplex.end1 = cross.end1;
    multiplex.initPosition();
    left->throwActions[JuggleHand::CROSS] = &multiplex;

    left->throwObject(ThrowType::CROSS, 1.0f);
    frames(20);
    EXPECT_EQ(left->getObjectCount(), 2);
    EXPECT_TRUE(left->catchMultiplex);
    left->touchUp();
    std::vector<int> counts;
    until([&] {
        counts.push_back(left->getObjectCount());
        return left->isEmpty();
    });
    ASSERT_EQ(counts.back(), 0);
    EXPECT_EQ(std::count(counts.begin(), counts.end(), 1), 0) << "released one at a time";
}

TEST_F(HandsInSceneTest, DroppedPropEndsTheAct) {
    start(2);
    JugglerObject* prop = right->jugglerObjects[0].get();
    // The left hand cannot catch: it still holds its own prop.
    press(right, ThrowType::CROSS);
    ASSERT_TRUE(until([&] { return prop->dropped; }));
    EXPECT_FALSE(juggler->isJuggling());
}

}  // namespace
}  // namespace game
