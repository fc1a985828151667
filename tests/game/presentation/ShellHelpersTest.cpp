/*
 * Runs three scene components inside a real engine scene and checks what they leave behind. Each
 * test builds nodes, attaches the component, sets its public fields and then advances frames or
 * switches a node on, because the components act on those events rather than on direct calls. The
 * spawner test draws on the shared random generator, so it seeds it first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "presentation/AudioFade.h"
#include "presentation/SPAWNER.h"
#include "presentation/SetParent.h"

namespace game {
namespace {

TEST(SPAWNER, FiveTemplatesShareTwoControllersAndOnlyTheFirstFourWalk) {
    engine::Scene scene;
    engine::Node& spawnerNode = scene.createNode("Spawner");
    engine::Node& templates = scene.createNode("Templates");
    const auto own = std::make_shared<engine::AnimatorController>();
    auto& spawner = spawnerNode.addComponent<SPAWNER>();
    for (int i = 0; i < 5; ++i) {
        engine::Node& t = scene.createNode("Walker" + std::to_string(i), &templates);
        // Every template starts with the same controller, so a plain pointer comparison later
        // tells a replaced controller from one that was kept.
        t.addComponent<engine::Animator>().setController(own);
        spawner.characters.push_back(&t);
    }
    templates.setActive(false);
    spawner.F_anim = std::make_shared<engine::AnimatorController>();
    spawner.M_anim = std::make_shared<engine::AnimatorController>();
    spawner.deviation = 10.0f;
    engine::Random::seed(7);
    // 2400 frames of 1/60 s make 40 simulated seconds. The fixed seed above makes the random
    // choices repeat from run to run.
    for (int frame = 0; frame < 60 * 40; ++frame) scene.frame(1.0 / 60);

    auto controllerOf = [&](int i) {
        return spawner.characters[static_cast<std::size_t>(i)]
            ->getComponent<engine::Animator>()
            ->controller();
    };
    EXPECT_EQ(controllerOf(0), spawner.F_anim.get());
    EXPECT_EQ(controllerOf(1), spawner.F_anim.get());
    EXPECT_EQ(controllerOf(2), own.get());
    EXPECT_EQ(controllerOf(3), spawner.M_anim.get());
    EXPECT_EQ(controllerOf(4), own.get());

    std::set<std::string> spawned;
    int copies = 0;
    // Only direct children of the root are looked at. The templates hang under their own node, so
    // they are not counted as copies even though their names match too.
    for (engine::Node* child : scene.root().children()) {
        if (child->name().rfind("Walker", 0) != 0) continue;
        ++copies;
        spawned.insert(child->name());
        EXPECT_LT(glm::length(child->position()), 1.0f + 1e-4f);  // within a metre aside
    }
    // With gaps of at most three seconds, forty seconds give about 13 copies, so ten leaves some
    // room.
    EXPECT_GE(copies, 10);  // one every one to three seconds over forty
    EXPECT_EQ(spawned.count("Walker4"), 0u);
    EXPECT_EQ(spawned, (std::set<std::string>{"Walker0", "Walker1", "Walker2", "Walker3"}));
}

TEST(SetParent, MovesItsNodeUnderTheParentAndSwitchesItOffWhenAsked) {
    engine::Scene scene;
    engine::Node& parent = scene.createNode("Parent");
    parent.setPosition({1.0f, 0.0f, 0.0f});
    engine::Node& child = scene.createNode("Child");
    // The child is inactive while the component is added and its fields are filled in, so the
    // later setActive(true) is what sets off the move with the fields complete.
    child.setActive(false);
    child.setPosition({0.0f, 2.0f, 0.0f});
    auto& setParent = child.addComponent<SetParent>();
    setParent.parent = &parent;
    setParent.worldPositionStays = true;
    setParent.inActivate = true;
    child.setActive(true);
    EXPECT_EQ(child.parent(), &parent);
    EXPECT_FALSE(child.activeSelf());
    EXPECT_FLOAT_EQ(child.position().y, 2.0f);
}

TEST(AudioFade, FollowsTheCurveStepByStepThenStopsTheSound) {
    engine::Scene scene;
    engine::Node& n = scene.createNode("Applause");
    auto& source = n.addComponent<engine::AudioSource>();
    auto& fader = n.addComponent<AudioFade>();
    fader.volumeCurve.addKey({0.0f, 1.0f});
    fader.volumeCurve.addKey({1.0f, 0.0f});
    // One frame passes before the sound and the fade begin, so the fade is not asked for on a
    // scene that has never been updated.
    scene.frame(1.0 / 60);
    source.play();
    fader.fade(0.25f);
    scene.frame(1.0 / 60);
    EXPECT_TRUE(fader.isFading);
    EXPECT_FLOAT_EQ(source.volume(), 1.0f);
    for (int i = 0; i < 3; ++i) scene.frame(1.0 / 60);
    EXPECT_LT(source.volume(), 1.0f);
    EXPECT_GT(source.volume(), 0.0f);
    fader.fade(0.25f);  // starts over from the curve's start
    scene.frame(1.0 / 60);
    EXPECT_FLOAT_EQ(source.volume(), 1.0f);
    // Six frames last only 0.1 s, so 0.25 is a step along the curve and not a duration in seconds.
    // From 0 the curve's end at 1 is four steps away, which these frames cover.
    for (int i = 0; i < 5; ++i) scene.frame(1.0 / 60);
    EXPECT_FALSE(fader.isFading);
    EXPECT_FALSE(source.isPlaying());
}

}  // namespace
}  // namespace game
