/*
 * Runs props through a small physics stage and checks their life from being held, through release,
 * flight and arming, to a knock, a drop or a landing. heldBall() builds a prop and puts it in the
 * holder's grasp; a test then typically releases or drops it and advances the scene until an event
 * shows or a step limit runs out. The evidence is the prop's flags, its motion, its colliders and
 * the clips recorded by the null mixer. Sound and game state are GameManager statics, and tests
 * that change them do so before they create the prop.
 */
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioMixer.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/math/Euler.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/GameManager.h"
#include "simulation/DefaultThrow.h"
#include "simulation/JugglerObject.h"
#include "simulation/Util.h"

namespace game {
namespace {

// A stage with a floor (solid, tagged "Ground", top at y = 0), a "Ground" trigger just
// above it, the "Finish" bounds around everything, and a grip volume at (0, 1, 0).
class JugglerObjectTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameManager::resetStatics();
        GameManager::referenceTransform = &ref;
        GameManager::sound = true;
        // The mixer is kept by pointer because it records the clips played, which the knock tests
        // count. It is installed before any prop with an audio source is made.
        mixer = &static_cast<engine::NullAudioMixer&>(
            engine::AudioMixer::install(std::make_unique<engine::NullAudioMixer>()));
        engine::PhysicsWorld::of(scene);
        box("Floor", "Ground", {0, -0.5f, 0}, {20, 1, 20}, false);
        box("GroundVolume", "Ground", {0, 0.1f, 0}, {20, 0.3f, 20}, true);
        box("Bounds", "Finish", {0, 3, 0}, {20, 10, 20}, true);
        engine::Node& grip = scene.createNode("Grip");
        grip.setTag("Hand");
        grip.setPosition({0, 1, 0});
        auto& v = grip.addComponent<engine::SphereCollider>();
        v.setRadius(0.09f);
        v.setTrigger(true);
        holder.setPosition({0, 1, 0});
        hit = engine::AudioClip::create("knock", 8000, std::vector<float>(80, 0.0f));
    }
    void TearDown() override {
        GameManager::resetStatics();
        engine::AudioMixer::install(std::make_unique<engine::NullAudioMixer>());
    }

    void box(const char* name, const char* tag, glm::vec3 at, glm::vec3 size, bool trigger) {
        engine::Node& n = scene.createNode(name);
        n.setTag(tag);
        n.setPosition(at);
        auto& b = n.addComponent<engine::BoxCollider>();
        b.setSize(size);
        b.setTrigger(trigger);
    }

    // A ball held by `holder`, as a hand holds it.
    JugglerObject& heldBall(JugglerObject::Type type = JugglerObject::Type::BALL) {
        engine::Node& n = scene.createNode("jo_0");
        n.setPosition({0, 1, 0});
        // The solid sphere of 0.034 is the ball's body, and the larger trigger of 0.06 on a child
        // node surrounds it. These parts come before the JugglerObject, which looks for them and
        // keeps only the solid collider in its list. init() then makes the prop kinematic, and
        // onCatch() leaves it parented to the holder.
        n.addComponent<engine::AudioSource>();
        auto& rb = n.addComponent<engine::RigidBody>();
        rb.setMass(0.12f);
        n.addComponent<engine::SphereCollider>().setRadius(0.034f);
        engine::Node& vol = scene.createNode("Volume", &n);
        vol.setTag("Prop");
        auto& v = vol.addComponent<engine::SphereCollider>();
        v.setRadius(0.06f);
        v.setTrigger(true);
        auto& jo = n.addComponent<JugglerObject>();
        jo.type = type;
        jo.rotating = true;
        jo.hitSound = hit;
        jo.init();
        jo.onCatch(false, holder);
        return jo;
    }

    bool collidersOn(const JugglerObject& jo) const {
        for (const auto& c : jo.colliders)
            if (!c->enabled()) return false;
        return !jo.colliders.empty();
    }

    void step() { scene.frame(0.02); }

    engine::Scene scene;
    engine::Node& ref = scene.createNode("Reference");
    engine::Node& holder = scene.createNode("Holder");
    engine::NullAudioMixer* mixer = nullptr;
    std::shared_ptr<const engine::AudioClip> hit;
};

TEST_F(JugglerObjectTest, CreationTakesItsPartsAndInitHoldsIt) {
    JugglerObject& jo = heldBall();
    ASSERT_TRUE(jo.rb);
    EXPECT_FLOAT_EQ(jo.rb->maxAngularVelocity(), 200.0f);
    ASSERT_EQ(jo.colliders.size(), 1u);  // the trigger volume is not a solid collider
    EXPECT_TRUE(jo.rb->isKinematic());
    EXPECT_FALSE(collidersOn(jo));
    EXPECT_EQ(jo.node().parent(), &holder);
    EXPECT_FALSE(jo.isInAir());
}

TEST_F(JugglerObjectTest, ReleaseLaunchesUnderTheReference) {
    JugglerObject& jo = heldBall();
    jo.release({0.5f, 4, 0}, {0, 0, -6}, true);
    EXPECT_EQ(jo.node().parent(), &ref);
    EXPECT_FALSE(jo.rb->isKinematic());
    EXPECT_TRUE(jo.catchWithLeft);
    EXPECT_FALSE(jo.triggered);
    EXPECT_FLOAT_EQ(jo.rb->angularDrag(), 0.05f);
    EXPECT_NEAR(glm::distance(jo.rb->velocity(), glm::vec3(0.5f, 4, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(jo.rb->angularVelocity(), glm::vec3(0, 0, -6)), 0.0f, 1e-4f);

    JugglerObject& still = heldBall();
    still.rotating = false;
    still.release({0, 4, 0}, {0, 0, -6}, false);
    EXPECT_EQ(still.rb->angularVelocity(), glm::vec3(0.0f));
}

// The prop arms a tenth of a real second after it leaves the last volume that is not the
// bounds, whatever the time scale.
TEST_F(JugglerObjectTest, ArmsOnlyOnceClearOfTriggerVolumes) {
    for (const float scale : {1.0f, 0.5f}) {
        Util::setTimeScale(scale);
        JugglerObject& jo = heldBall();
        jo.release({0, 0.6f, 0}, {0, 0, 0}, false);
        std::optional<double> clearAt, armedAt;
        for (int i = 0; i < 200 && !armedAt; ++i) {
            step();
            const float y = jo.node().position().y;
            // The grip radius of 0.09 and the ball volume's 0.06 add up to 0.15, so the two
            // overlap while y is between 0.85 and 1.15.
            const bool overlapping = std::fabs(y - 1.0f) < 0.09f + 0.06f;
            if (overlapping) {
                EXPECT_FALSE(jo.triggered) << "armed inside the grip volume";
                // The wait starts anew if the ball touches the volume again, so only the last exit
                // counts.
                clearAt.reset();
            } else if (!clearAt) {
                clearAt = scene.time().realtimeSinceStartup();
            }
            if (jo.triggered) armedAt = scene.time().realtimeSinceStartup();
        }
        ASSERT_TRUE(clearAt && armedAt) << "scale " << scale;
        const double waited = *armedAt - *clearAt;
        // On the clock read here the wait is about 0.1 / scale: it must lie between 0.07 and 0.15
        // at scale 1, and between 0.17 and 0.25 at scale 0.5. The margins leave room for events
        // being noticed only once per frame.
        EXPECT_GT(waited, 0.1 / scale - 0.03) << "scale " << scale;
        EXPECT_LT(waited, 0.1 / scale + 0.05) << "scale " << scale;
        EXPECT_TRUE(collidersOn(jo));
        EXPECT_TRUE(jo.isInAir());
        scene.destroy(jo.node());
        scene.flushDestroyed();
    }
}

// Arming counts physics steps, not frames: a slow or a fast display arms the prop on the same
// step after its release.
TEST_F(JugglerObjectTest, ArmsOnTheSameStepAtEveryFrameRate) {
    // Notes the step on which the prop armed, from the fixed update right after the prop's.
    struct ArmWatch : engine::Component {
        JugglerObject* jo = nullptr;
        long armedAt = -1;
        void fixedUpdate() override {
            if (armedAt < 0 && jo->triggered) armedAt = time().fixedStepCount();
        }
    };
    std::optional<long> first;
    for (const int fps : {20, 30, 60, 144}) {
        JugglerObject& jo = heldBall();
        auto& watch = scene.createNode("Watch").addComponent<ArmWatch>();
        watch.jo = &jo;
        const long released = scene.time().fixedStepCount();
        jo.release({0, 0.6f, 0}, {0, 0, 0}, false);
        for (int i = 0; i < 2 * fps && watch.armedAt < 0; ++i) scene.frame(1.0 / fps);
        ASSERT_GT(watch.armedAt, released) << fps << " fps";
        // The first rate, 20 fps, sets the step count that the other rates have to match exactly.
        // Steps are counted from the release, since the scene's counter keeps running from one
        // pass to the next.
        if (!first) first = watch.armedAt - released;
        EXPECT_EQ(watch.armedAt - released, *first) << fps << " fps";
        scene.destroy(jo.node());
        scene.destroy(watch.node());
        scene.flushDestroyed();
    }
}

TEST_F(JugglerObjectTest, GroundVolumeSwitchesCollidersOnAtOnceButDoesNotArm) {
    JugglerObject& jo = heldBall();
    // At x = 1 the ball is clear of the grip volume, and y = 0.2 puts it inside the ground
    // trigger, which ends at 0.1 + 0.15 = 0.25. One step is therefore enough to show the effect.
    holder.setPosition({1, 0.2f, 0});
    jo.node().setPosition({1, 0.2f, 0});
    jo.release({0, 0, 0}, {0, 0, 0}, false);
    step();
    EXPECT_TRUE(collidersOn(jo));
    EXPECT_FALSE(jo.triggered);
    EXPECT_FALSE(jo.isInAir());
}

TEST_F(JugglerObjectTest, FirstGroundContactDropsOnceWithOneKnock) {
    JugglerObject& jo = heldBall();
    jo.node().setPosition({1, 1, 0});
    jo.release({0, 0, 0}, {0, 0, 0}, false);
    for (int i = 0; i < 60 && !jo.dropped; ++i) step();
    ASSERT_TRUE(jo.dropped);
    EXPECT_FLOAT_EQ(jo.rb->angularDrag(), 5.0f);
    EXPECT_EQ(mixer->playedClip("knock").size(), 1u);
    EXPECT_FLOAT_EQ(mixer->playedClip("knock")[0].volume, 1.0f);
    // Bouncing and rolling on the floor reports nothing more.
    for (int i = 0; i < 100; ++i) step();
    EXPECT_EQ(mixer->playedClip("knock").size(), 1u);
    EXPECT_TRUE(jo.dropped);
}

TEST_F(JugglerObjectTest, KnocksOnAnythingButTheFloor) {
    // The shelf's top is at 0.5 + 0.05 = 0.55 and it is not tagged as ground, so the ball released
    // at 1.2 knocks against it without counting as dropped.
    box("Shelf", "Untagged", {3, 0.5f, 0}, {1, 0.1f, 1}, false);
    JugglerObject& jo = heldBall();
    jo.node().setPosition({3, 1.2f, 0});
    jo.release({0, 0, 0}, {0, 0, 0}, false);
    for (int i = 0; i < 60 && mixer->playedClip("knock").empty(); ++i) step();
    ASSERT_EQ(mixer->playedClip("knock").size(), 1u);
    EXPECT_FLOAT_EQ(mixer->playedClip("knock")[0].volume, 0.5f);
    EXPECT_FALSE(jo.dropped);
}

TEST_F(JugglerObjectTest, SilentWhenSoundIsOff) {
    // Sound goes off before the prop is made, as its source is expected to be muted from the
    // start. The drop is still registered; only the knock is missing.
    GameManager::sound = false;
    JugglerObject& jo = heldBall();
    EXPECT_TRUE(jo.sound->mute());
    jo.node().setPosition({1, 0.5f, 0});
    jo.release({0, 0, 0}, {0, 0, 0}, false);
    for (int i = 0; i < 60 && !jo.dropped; ++i) step();
    EXPECT_TRUE(jo.dropped);
    EXPECT_TRUE(mixer->playedClip("knock").empty());
}

TEST_F(JugglerObjectTest, PatternDemonstrationArmsWithoutColliders) {
    // In this state the prop still arms within 40 steps, or 0.8 seconds, but its solid colliders
    // stay off, so it cannot strike anything in flight.
    GameManager::state = GameManager::GameState::SHOW_PATTERNS;
    JugglerObject& jo = heldBall();
    jo.release({0, 3, 0}, {0, 0, 0}, false);
    for (int i = 0; i < 40 && !jo.triggered; ++i) step();
    EXPECT_TRUE(jo.triggered);
    EXPECT_FALSE(collidersOn(jo));
}

TEST_F(JugglerObjectTest, DropLetsHeldPropsFallAndLeavesFlyingOnesAlone) {
    JugglerObject& flying = heldBall();
    flying.release({0, 3, 0}, {0, 0, 0}, false);
    step();
    const glm::vec3 v = flying.rb->velocity();
    // The flying prop ignores the force of 5. No step runs between the two readings, so gravity
    // cannot change the velocity and an exact comparison holds.
    flying.drop(5.0f, 0);
    EXPECT_EQ(flying.rb->velocity(), v);

    JugglerObject& held = heldBall();
    held.drop(0.0f, 1);
    EXPECT_EQ(held.node().parent(), &ref);
    EXPECT_FALSE(held.rb->isKinematic());
    EXPECT_EQ(held.rb->velocity(), glm::vec3(0.0f));
    EXPECT_EQ(held.rb->angularVelocity(), glm::vec3(0.0f));
}

TEST_F(JugglerObjectTest, DropWithForceScattersFromTheSharedGenerator) {
    holder.setPosition({0.3f, 1, -0.2f});
    JugglerObject& jo = heldBall();
    engine::Random::seed(42);
    // The generator is seeded twice with 42, so drop() draws the same numbers in the same order:
    // r1 for the forward speed, r2 for the push along the position and r3 for the spin. Changing
    // the order of the draws in drop() would break this test.
    const float r1 = Util::getRandomFloat(), r2 = Util::getRandomFloat();
    const float r3 = Util::getRandomFloat();
    engine::Random::seed(42);
    jo.drop(2.0f, 3);
    const glm::vec3 p = jo.node().position();
    // With r1 = 0.5 the forward part is 4 * 0.5 - 1 = 1, and with r2 = 0.5 the position is scaled
    // by 3.5 * 2 / 4 = 1.75.
    const glm::vec3 expected = glm::vec3(0, 0, 1) * (4 * r1 - 1) + p * (r2 + 3) * 2.0f / 4.0f;
    EXPECT_NEAR(glm::distance(jo.rb->velocity(), expected), 0.0f, 1e-5f);
    EXPECT_NEAR(jo.rb->angularVelocity().z, -10 * r3, 1e-4f);
}

TEST_F(JugglerObjectTest, SettleMotionKeepsABallsRotationAndTurnsOthersToTheGrip) {
    for (const auto type : {JugglerObject::Type::BALL, JugglerObject::Type::RING}) {
        JugglerObject& jo = heldBall(type);
        const glm::quat turned = engine::fromEuler(30, 40, 0);
        jo.node().setLocalRotation(turned);
        jo.node().setLocalPosition({0.1f, 0.2f, 0});
        // This resets lerpPosition to 0 and sets the local position to reach. Each lerp() call
        // below follows a frame, so that time has passed for it to use; ten frames at 60 fps,
        // about 0.17 seconds, complete the motion.
        jo.startLerp({0, 0.01f, 0});
        EXPECT_FLOAT_EQ(jo.lerpPosition, 0.0f);
        for (int i = 0; i < 10; ++i) {
            scene.frame(1.0 / 60.0);
            jo.lerp();
        }
        EXPECT_GE(jo.lerpPosition, 1.0f);
        EXPECT_NEAR(glm::distance(jo.node().localPosition(), glm::vec3(0, 0.01f, 0)), 0, 1e-5f);
        const glm::quat expected =
            type == JugglerObject::Type::BALL ? turned : glm::quat(1, 0, 0, 0);
        EXPECT_NEAR(std::fabs(glm::dot(jo.node().localRotation(), expected)), 1.0f, 1e-5f);
    }
}

// The closed-form flight against the physics world: the prop peaks at the apex (Bullet
// lands a little short) and comes down through the catch point.
TEST_F(JugglerObjectTest, ThrownPropFollowsTheComputedFlight) {
    engine::Node& endNode = scene.createNode("End");
    endNode.setPosition({-0.26f, 1, 0});
    auto& end = endNode.addComponent<MirrorTransform>();
    auto& model = scene.createNode("Throw").addComponent<DefaultThrow>();
    // Both ends are the same pose, so the landing point does not vary. Its x of -0.26 belongs to
    // the right hand; mirrored for the left hand it is 0.26, which is where a throw from the right
    // comes down.
    model.end0 = &end;
    model.end1 = &end;
    model.initPosition();

    for (const bool left : {false, true}) {
        holder.setPosition({left ? 0.2f : -0.2f, 1, 0});
        JugglerObject& jo = heldBall();
        jo.node().setPosition(holder.position());
        // The right hand has to come first, since only its pass computes a flight for the model to
        // keep.
        if (!left) model.calculateThrow(2.5f, 1, jo, false);
        // The left hand reuses the flight computed for the right: its mirror image.
        model.releaseObject(jo, left, true);
        EXPECT_EQ(jo.catchWithLeft, !left);
        EXPECT_FALSE(jo.low);
        EXPECT_NEAR(glm::distance(jo.rb->angularVelocity(), model.getTorque()), 0.0f, 1e-3f);
        float apex = 0.0f;
        std::optional<float> landedX;
        for (int i = 0; i < 150 && !landedX; ++i) {
            step();
            const glm::vec3 p = jo.node().position();
            apex = std::max(apex, p.y);
            // The landing is taken on the way down only, because the ball also starts at y = 1.
            if (jo.rb->velocity().y < 0 && p.y <= 1.0f) landedX = p.x;
        }
        ASSERT_TRUE(landedX) << "left " << left;
        // The apex may fall up to 0.06 short of 2.5, but the check below lets it exceed that
        // height by no more than 0.001.
        EXPECT_NEAR(apex, 2.5f, 0.06f);
        EXPECT_LE(apex, 2.5f + 1e-3f);
        EXPECT_NEAR(*landedX, left ? -0.26f : 0.26f, 0.03f) << "left " << left;
        scene.destroy(jo.node());
        scene.flushDestroyed();
    }
}

TEST_F(JugglerObjectTest, HeightMultiplierAndLimitsShapeTheApex) {
    auto& model = scene.createNode("Throw").addComponent<DefaultThrow>();
    model.end0 = &scene.createNode("End").addComponent<MirrorTransform>();
    model.end1 = model.end0;
    model.initPosition();
    JugglerObject& jo = heldBall();
    jo.heightMultiplier = 1.2f;
    model.calculateThrow(3.0f, 1, jo, false);
    // The requested height is multiplied first and then limited: 3.0 * 1.2 = 3.6 passes at first
    // and is cut to 3.2 once maxHeight is lowered, while 3.0 * 0.1 = 0.3 is raised to minHeight.
    EXPECT_FLOAT_EQ(jo.height, 3.6f);
    model.maxHeight = 3.2f;
    model.calculateThrow(3.0f, 1, jo, false);
    EXPECT_FLOAT_EQ(jo.height, 3.2f);
    jo.heightMultiplier = 0.1f;
    model.calculateThrow(3.0f, 1, jo, false);
    EXPECT_FLOAT_EQ(jo.height, model.minHeight);
    // Flat or low throws fly without spin.
    model.releaseObject(jo, false, false);
    EXPECT_EQ(jo.rb->angularVelocity(), glm::vec3(0.0f));
}

}  // namespace
}  // namespace game
