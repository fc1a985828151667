/*
 * Checks the pose an animator writes to its nodes: key interpolation, blends, layers, root motion,
 * path tracks, look-at, copies and the system that steps animators. Most tests build a controller
 * in code, attach it to a small rig with use(), step by hand and compare yaw angles with values
 * that can be worked out from the clip. Yaw alone is enough, because the clips turn bones about
 * the vertical axis only. The last test leaves the stepping to AnimationSystem and scene frames.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorIKReceiver.h"
#include "engine/animation/HumanSkeleton.h"
#include "engine/core/Scene.h"
#include "engine/math/Euler.h"

namespace {

using engine::AnimationClip;
using engine::AnimationSystem;
using engine::Animator;
using engine::AnimatorConditionMode;
using engine::AnimatorController;
using engine::HumanBodyBones;
using engine::Node;
using engine::Scene;
using Param = engine::AnimatorControllerParameterType;

glm::quat yaw(float degrees) {
    return engine::angleAxis(degrees, {0, 1, 0});
}

// Yaw of a bone's local rotation in degrees.
float localYaw(const Node& n) {
    return engine::toSignedEuler(n.localRotation()).y;
}

// A clip that holds the given bones at a yaw.
std::shared_ptr<AnimationClip> hold(const char* name, float degrees,
                                    std::initializer_list<HumanBodyBones> bones) {
    auto c = std::make_shared<AnimationClip>(name, 1.0f, true);
    // A single key at time 0 has nothing to interpolate towards, so the bone keeps this yaw for
    // the whole clip.
    for (const auto b : bones) c->addRotationKey(b, 0.0f, yaw(degrees));
    return c;
}

// Hips, spine, neck and head stacked upwards under a "Character" node.
class RigFixture : public ::testing::Test {
  protected:
    // The local offsets add up: hips at height 1, spine 1.2, neck 1.6 and head 1.7. The node names
    // matter, since the skeleton is built from them.
    void SetUp() override {
        root = &scene.createNode("Character");
        Node& hips = scene.createNode("Hips", root);
        hips.setLocalPosition({0, 1, 0});
        spine = &scene.createNode("Spine", &hips);
        spine->setLocalPosition({0, 0.2f, 0});
        neck = &scene.createNode("Neck", spine);
        neck->setLocalPosition({0, 0.4f, 0});
        head = &scene.createNode("Head", neck);
        head->setLocalPosition({0, 0.1f, 0});
        animator = &root->addComponent<Animator>();
    }
    // The skeleton is looked up by name below the root, so the rig must be complete before this
    // call.
    void use(std::shared_ptr<AnimatorController> c) {
        animator->setController(std::move(c));
        animator->setSkeleton(engine::HumanSkeleton::fromNames(*root));
    }

    Scene scene;
    Node* root = nullptr;
    Node* spine = nullptr;
    Node* neck = nullptr;
    Node* head = nullptr;
    Animator* animator = nullptr;
};

TEST_F(RigFixture, ClipKeysAreInterpolated) {
    auto turn = std::make_shared<AnimationClip>("turn", 1.0f, true);
    turn->addRotationKey(HumanBodyBones::Spine, 0.0f, yaw(0));
    turn->addRotationKey(HumanBodyBones::Spine, 0.5f, yaw(80));
    turn->addRotationKey(HumanBodyBones::Spine, 1.0f, yaw(0));
    turn->addPositionKey(HumanBodyBones::Hips, 0.0f, {0, 1, 0});
    turn->addPositionKey(HumanBodyBones::Hips, 1.0f, {0, 0.8f, 0});
    auto c = std::make_shared<AnimatorController>();
    c->addState(c->addLayer("Base"), "Turn", turn);
    use(c);

    // A quarter second is half way to the key at 0.5, so 80 degrees gives 40. The hips are a
    // quarter of the way from 1 to 0.8, which is 0.95.
    animator->step(0.25f);
    EXPECT_NEAR(localYaw(*spine), 40.0f, 0.01f);
    EXPECT_NEAR(spine->parent()->localPosition().y, 0.95f, 1e-5f);
    // Now at 0.75, half way back from 80 to 0: again 40, but on the falling side.
    animator->step(0.5f);
    EXPECT_NEAR(localYaw(*spine), 40.0f, 0.01f);
    animator->step(0.5f);  // 1.25: the loop starts over
    EXPECT_NEAR(localYaw(*spine), 40.0f, 0.01f);
    EXPECT_NEAR(localYaw(*head), 0.0f, 1e-4f) << "bones without a track keep their rest pose";
}

TEST_F(RigFixture, TransitionsBlendThePoses) {
    auto c = std::make_shared<AnimatorController>();
    c->addParameter("Win", Param::Bool);
    const int base = c->addLayer("Base");
    const int idle = c->addState(base, "Idle", hold("idle", 0, {HumanBodyBones::Spine}));
    const int win = c->addState(base, "Win", hold("win", 90, {HumanBodyBones::Spine}));
    // The reference returned by addTransition is used at once to add the condition.
    c->addTransition(base, idle, win, 0.4f)
        .conditions.push_back({AnimatorConditionMode::If, "Win"});
    use(c);

    animator->step(0.1f);
    animator->setBool("Win", true);
    animator->step(0.1f);  // the blend starts
    EXPECT_NEAR(localYaw(*spine), 0.0f, 0.01f);
    // 0.2 s into a blend of 0.4 s is a weight of one half, so the yaw is half way from 0 to 90.
    animator->step(0.2f);
    EXPECT_TRUE(animator->isInTransition(0));
    EXPECT_NEAR(localYaw(*spine), 45.0f, 0.01f);
    // The blend is now complete: the flag drops and the target's pose applies in full.
    animator->step(0.2f);
    EXPECT_FALSE(animator->isInTransition(0));
    EXPECT_NEAR(localYaw(*spine), 90.0f, 0.01f);
}

TEST_F(RigFixture, OverrideLayersRespectTheirMaskAndWeight) {
    auto c = std::make_shared<AnimatorController>();
    const int base = c->addLayer("Base");
    c->addState(base, "Idle", hold("idle", 30, {HumanBodyBones::Spine, HumanBodyBones::Head}));
    const int arms = c->addLayer("Arms", 0.5f);
    // Only the head passes the mask. The Look clip also turns the spine, which shows that the mask
    // keeps that track out.
    c->layer(arms).mask = {HumanBodyBones::Head};
    c->addState(arms, "Look", hold("look", 90, {HumanBodyBones::Spine, HumanBodyBones::Head}));
    const int empty = c->addLayer("Clap");
    c->addState(empty, "Empty");  // a state without a clip leaves the pose to the layers below
    use(c);

    animator->step(0.1f);
    // The spine stays at the base layer's 30. The head goes half way from 30 to 90, that is 30 +
    // 60 * 0.5 = 60.
    EXPECT_NEAR(localYaw(*spine), 30.0f, 0.01f);
    EXPECT_NEAR(localYaw(*head), 60.0f, 0.01f);
    animator->setLayerWeight(arms, 1.0f);
    animator->step(0.1f);
    EXPECT_NEAR(localYaw(*head), 90.0f, 0.01f);
    // A weight of 0 must bring back the base layer's 30 and leave nothing of the earlier 90.
    animator->setLayerWeight(arms, 0.0f);
    animator->step(0.1f);
    EXPECT_NEAR(localYaw(*head), 30.0f, 0.01f);
    // Layer indices follow the order of adding: Base 0, Arms 1, Clap 2.
    EXPECT_EQ(animator->getLayerIndex("Clap"), 2);
}

TEST_F(RigFixture, RootMotionMovesTheNodeOnlyWhenApplied) {
    auto walk = std::make_shared<AnimationClip>("walk", 1.0f, true);
    walk->addRootPositionKey(0.0f, {0, 0, 0});
    walk->addRootPositionKey(1.0f, {0, 0, 1});
    auto c = std::make_shared<AnimatorController>();
    c->addState(c->addLayer("Base"), "Walk", walk);
    use(c);
    // The clip walks along +z, so turning the node by 90 degrees shows whether the motion follows
    // the node's facing.
    root->setRotation(yaw(90));  // facing +x

    // Without root motion the node stays put, but the step's movement can still be read from
    // deltaPosition: 0.1 units along +x.
    for (int i = 0; i < 15; ++i) animator->step(0.1f);
    EXPECT_LT(glm::length(root->position()), 1e-6f);
    EXPECT_NEAR(animator->deltaPosition().x, 0.1f, 1e-4f);

    animator->setApplyRootMotion(true);
    // These steps run from 1.5 to 3.0 passes. The jump of the key from 1 back to 0 at a loop's end
    // must not pull the node back, so the total is 1.5 units.
    for (int i = 0; i < 15; ++i) animator->step(0.1f);  // across the end of a pass
    EXPECT_NEAR(root->position().x, 1.5f, 1e-3f);
    EXPECT_NEAR(root->position().z, 0.0f, 1e-4f);
}

TEST_F(RigFixture, PathTracksAnimateNodesOutsideTheSkeleton) {
    // Neither name is a bone, so the clip reaches the node only through its path relative to the
    // animator's node.
    Node& spinner = scene.createNode("Spinner", &scene.createNode("Model", root));
    auto spin = std::make_shared<AnimationClip>("spin", 1.0f, true);
    spin->addRotationKey("Model/Spinner", 0.0f, yaw(0));
    spin->addRotationKey("Model/Spinner", 1.0f, yaw(120));
    auto c = std::make_shared<AnimatorController>();
    c->addState(c->addLayer("Base"), "Spin", spin);
    use(c);
    // Half of the one-second clip gives half of 120 degrees.
    animator->step(0.5f);
    EXPECT_NEAR(localYaw(spinner), 60.0f, 0.01f);
}

struct LookAtTarget : engine::Component, engine::AnimatorIKReceiver {
    glm::vec3 target{0.0f};
    float weight = 1.0f;
    // Position and weight are set anew in each IK pass, so a changed field takes effect at the
    // next step.
    void onAnimatorIK(int) override {
        auto* a = node().getComponent<Animator>();
        a->setLookAtPosition(target);
        a->setLookAtWeight(weight);
    }
};

TEST_F(RigFixture, LookAtTurnsTheHeadAndNeckTowardsTheTarget) {
    auto c = std::make_shared<AnimatorController>();
    const int base = c->addLayer("Base");
    c->addState(base, "Idle");
    // The test asks for the IK pass on this layer; the receiver does its work in that pass.
    c->layer(base).ikPass = true;
    use(c);
    auto& look = root->addComponent<LookAtTarget>();
    look.target = head->position() + glm::vec3(2, 0, 2);  // 45° to the side of the face (+z)

    animator->step(0.02f);
    // The face looks along the head's own +z, so turning that vector by the world rotation gives
    // the gaze. A dot product above 0.9999 allows less than one degree of error.
    const glm::vec3 face = head->rotation() * glm::vec3(0, 0, 1);
    EXPECT_GT(glm::dot(face, glm::normalize(glm::vec3(1, 0, 1))), 0.9999f);
    EXPECT_GT(std::abs(localYaw(*neck)), 5.0f) << "the neck takes part of the turn";

    // With no weight both bones must be back at rest, which shows that the last look-at turn is
    // not carried into the next pose.
    look.weight = 0.0f;
    animator->step(0.02f);
    EXPECT_NEAR(localYaw(*head), 0.0f, 1e-4f);
    EXPECT_NEAR(localYaw(*neck), 0.0f, 1e-4f);
}

TEST_F(RigFixture, InstantiatedCopiesRunTheirOwnBones) {
    auto c = std::make_shared<AnimatorController>();
    c->addParameter("Speed", Param::Float).defaultFloat = 1.0f;
    const int base = c->addLayer("Base");
    c->addState(base, "Idle", hold("idle", 45, {HumanBodyBones::Spine}));
    c->addState(base, "Rest");
    use(c);
    // Changed away from the default of 1, so the copy can only show 3 if the current value is
    // copied.
    animator->setFloat("Speed", 3.0f);
    animator->step(0.1f);  // the template now stands in its clip pose
    ASSERT_NEAR(localYaw(*spine), 45.0f, 0.01f);

    Node& copy = scene.instantiate(*root);
    auto* copied = copy.getComponent<Animator>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getFloat("Speed"), 3.0f);
    Node* copiedSpine = copied->getBoneTransform(HumanBodyBones::Spine);
    ASSERT_NE(copiedSpine, nullptr);
    // The copy must drive bones of its own tree; had it kept the template's pointers, both
    // animators would move the same spine.
    EXPECT_TRUE(copiedSpine->isChildOf(copy));

    // The copy's rest pose is the template's rest pose, not its last clip pose.
    copied->play("Rest");
    copied->step(0.1f);
    // Rest has no clip, so the spine shows the rest pose the copy recorded. The template still
    // stands at 45, untouched by the copy's step.
    EXPECT_NEAR(localYaw(*copiedSpine), 0.0f, 0.01f);
    EXPECT_NEAR(localYaw(*spine), 45.0f, 0.01f);
}

TEST(AnimationSystemTest, StepsOnlyActiveAndEnabledAnimators) {
    Scene scene;
    AnimationSystem::install(scene);
    // A second install must hand back the system that is already there; two of them would step
    // every animator twice.
    EXPECT_EQ(&AnimationSystem::install(scene), scene.system<AnimationSystem>());
    auto c = std::make_shared<AnimatorController>();
    c->addState(c->addLayer("Base"), "Idle", std::make_shared<AnimationClip>("idle", 1.0f, true));
    auto& a = scene.createNode("A").addComponent<Animator>();
    auto& b = scene.createNode("B").addComponent<Animator>();
    auto& off = scene.createNode("Off").addComponent<Animator>();
    for (auto* x : {&a, &b, &off}) x->setController(c);
    // Two different ways of being switched off: the component disabled, and its node inactive.
    b.setEnabled(false);
    off.node().setActive(false);
    // Ten frames of 0.05 s are half of the one-second clip. The switched-off animators must not
    // have moved at all.
    for (int i = 0; i < 10; ++i) scene.frame(0.05);
    EXPECT_NEAR(a.getCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
    EXPECT_EQ(b.getCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    EXPECT_EQ(off.getCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
}

}  // namespace
