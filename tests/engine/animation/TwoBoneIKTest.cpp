/*
 * Steps an Animator over small node hierarchies and measures where the bones of a limb end up. A
 * component on the Animator's own node writes goals from onAnimatorIK, so a test changes that
 * component's fields, calls step and then reads node positions. Rest positions are captured before
 * the first step and stand for the pose a limb must return to when no goal holds it. The last test
 * calls TwoBoneIK directly, with no scene.
 */
#include <gtest/gtest.h>

#include <memory>

#include <glm/gtx/norm.hpp>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorIKReceiver.h"
#include "engine/animation/HumanSkeleton.h"
#include "engine/animation/TwoBoneIK.h"
#include "engine/core/Scene.h"
#include "engine/math/Euler.h"

namespace {

using engine::Animator;
using engine::AnimatorController;
using engine::AvatarIKGoal;
using engine::AvatarIKHint;
using engine::HumanBodyBones;
using engine::Node;
using engine::Scene;

// Positions here are in metres, so this is the largest miss allowed between a bone and its
// expected place.
constexpr float kMillimetre = 0.001f;

// A right arm hanging from a shoulder at (0, 1.5, 0): upper arm 0.3 m along +x, a
// slightly bent forearm of 0.25 m, and a hand.
class ArmFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Node& root = scene.createNode("Character");
        upper = &scene.createNode("RightUpperArm", &root);
        upper->setLocalPosition({0.0f, 1.5f, 0.0f});
        lower = &scene.createNode("RightLowerArm", upper);
        lower->setLocalPosition({0.3f, 0.0f, 0.0f});
        // The bend puts the resting hand near (0.535, 1.5, 0.086), short of the full 0.55 m reach,
        // so a straight arm and the rest pose can be told apart.
        lower->setLocalRotation(engine::angleAxis(-20.0f, {0, 1, 0}));
        hand = &scene.createNode("RightHand", lower);
        hand->setLocalPosition({0.25f, 0.0f, 0.0f});

        auto controller = std::make_shared<AnimatorController>();
        const int base = controller->addLayer("Base");
        controller->addState(base, "Idle");
        // HandGoal sets its goals from the IK pass, so the layer has to ask for one.
        controller->layer(base).ikPass = true;
        animator = &root.addComponent<Animator>();
        animator->setController(controller);
        // Bones are looked up by node name, so the whole arm must exist before this call.
        animator->setSkeleton(engine::HumanSkeleton::fromNames(root));
        // Idle is given no clip, so the pose built above is also what the Animator should show
        // when no goal applies.
        restHand = hand->position();
    }

    Scene scene;
    // The pointers below refer to objects held by the scene; they are not freed here and are good
    // only while it lives.
    Animator* animator = nullptr;
    Node* upper = nullptr;
    Node* lower = nullptr;
    Node* hand = nullptr;
    glm::vec3 restHand{0.0f};
};

// Sets the right hand's goal from the IK pass, as the game's components do.
struct HandGoal : engine::Component, engine::AnimatorIKReceiver {
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    float weight = 1.0f;
    // Rotation and hint weights start at zero, so a test that sets only a position exercises the
    // position goal alone.
    float rotationWeight = 0.0f;
    glm::vec3 hint{0.0f};
    float hintWeight = 0.0f;
    bool enabledGoal = true;
    void onAnimatorIK(int) override {
        // Returning early sends nothing, not even zero weights, so the goal has to lapse by
        // itself.
        if (!enabledGoal) return;
        // The result is used without a null check: this component must sit on the same node as the
        // Animator.
        auto* a = node().getComponent<Animator>();
        a->setIKPosition(AvatarIKGoal::RightHand, position);
        a->setIKPositionWeight(AvatarIKGoal::RightHand, weight);
        a->setIKRotation(AvatarIKGoal::RightHand, rotation);
        a->setIKRotationWeight(AvatarIKGoal::RightHand, rotationWeight);
        a->setIKHintPosition(AvatarIKHint::RightElbow, hint);
        a->setIKHintPositionWeight(AvatarIKHint::RightElbow, hintWeight);
    }
};

TEST_F(ArmFixture, ReachableGoalIsMetByItsWeight) {
    auto& goal = animator->node().addComponent<HandGoal>();
    // The goal is about 0.38 m from the shoulder, inside the 0.55 m reach, so full weight can meet
    // it exactly.
    goal.position = {0.2f, 1.3f, 0.25f};
    struct Case {
        float weight;
        float fraction;  // of the way from the clip's hand to the goal
    };
    // Zero follows full weight on purpose of order: the hand must be back at rest, not where the
    // last step left it. At 0.5 the hand belongs near (0.37, 1.4, 0.17), halfway between rest and
    // goal, which shows that weights blend from the rest pose and do not build up over steps.
    for (const Case k : {Case{1.0f, 1.0f}, Case{0.0f, 0.0f}, Case{0.5f, 0.5f}}) {
        SCOPED_TRACE(k.weight);
        goal.weight = k.weight;
        animator->step(0.02f);
        const glm::vec3 expected = glm::mix(restHand, goal.position, k.fraction);
        EXPECT_LT(glm::distance(hand->position(), expected), kMillimetre);
        // The bones keep their lengths.
        EXPECT_NEAR(glm::distance(upper->position(), lower->position()), 0.3f, 1e-4f);
        EXPECT_NEAR(glm::distance(lower->position(), hand->position()), 0.25f, 1e-4f);
    }
}

TEST_F(ArmFixture, GoalsLastOneFrameAndTheClipPoseReturns) {
    auto& goal = animator->node().addComponent<HandGoal>();
    goal.position = {0.1f, 1.2f, 0.2f};
    animator->step(0.02f);
    // Unless the goal first moves the hand, finding it at rest afterwards would prove nothing.
    ASSERT_LT(glm::distance(hand->position(), goal.position), kMillimetre);
    goal.enabledGoal = false;
    animator->step(0.02f);
    EXPECT_LT(glm::distance(hand->position(), restHand), 1e-5f);
}

TEST_F(ArmFixture, OutOfReachLeavesTheArmStraightTowardsTheGoal) {
    auto& goal = animator->node().addComponent<HandGoal>();
    // The goal is 1.5 m from the shoulder, in direction (2/3, 2/3, -1/3). The elbow should lie 0.3
    // m along that line, at (0.2, 1.7, -0.1), and the hand at 0.3 + 0.25 = 0.55 m, near (0.367,
    // 1.867, -0.183).
    goal.position = {1.0f, 2.5f, -0.5f};
    animator->step(0.02f);
    const glm::vec3 shoulder = upper->position();
    const glm::vec3 towards = glm::normalize(goal.position - shoulder);
    EXPECT_LT(glm::distance(lower->position(), shoulder + towards * 0.3f), kMillimetre);
    EXPECT_LT(glm::distance(hand->position(), shoulder + towards * 0.55f), kMillimetre);
}

TEST_F(ArmFixture, ElbowBendsTowardsItsHint) {
    auto& goal = animator->node().addComponent<HandGoal>();
    goal.position = {0.4f, 1.5f, 0.0f};  // straight out: the elbow may bend any way
    goal.hintWeight = 1.0f;
    const glm::vec3 shoulder = upper->position();
    const glm::vec3 axis = glm::normalize(goal.position - shoulder);
    // Each side is a unit vector at right angles to the shoulder-to-goal axis, so it can be
    // compared directly with the elbow's sideways offset.
    for (const glm::vec3 side : {glm::vec3(0, 1, 0), glm::vec3(0, -1, 0), glm::vec3(0, 0, 1),
                                 glm::vec3(0, 0, -1), glm::normalize(glm::vec3(0, -1, 1))}) {
        SCOPED_TRACE(testing::Message() << side.x << "," << side.y << "," << side.z);
        // The point along the axis is not critical; only the part of the hint away from the axis
        // tells the elbow which way to go.
        goal.hint = shoulder + axis * 0.2f + side;
        animator->step(0.02f);
        ASSERT_LT(glm::distance(hand->position(), goal.position), kMillimetre);
        glm::vec3 bend = lower->position() - shoulder;
        // Removing the part along the axis leaves the elbow's offset from the shoulder-to-goal
        // line. With bones of 0.3 and 0.25 m and a goal at 0.4 m, the elbow sits about 0.234 m
        // along the line and 0.187 m off it.
        bend -= axis * glm::dot(bend, axis);
        // A near-zero offset has no usable direction to normalize, so this must hold before the
        // next check.
        ASSERT_GT(glm::length(bend), 0.05f);
        // A dot product of 0.999 allows the bend to stray about 2.6 degrees from the hint.
        EXPECT_GT(glm::dot(glm::normalize(bend), side), 0.999f);
    }
}

TEST_F(ArmFixture, RotationGoalTurnsTheHandByItsWeight) {
    auto& goal = animator->node().addComponent<HandGoal>();
    goal.position = {0.2f, 1.3f, 0.25f};
    goal.rotation = engine::fromEuler(0.0f, 90.0f, 0.0f);
    goal.rotationWeight = 1.0f;
    animator->step(0.02f);
    EXPECT_LT(engine::angleBetween(hand->rotation(), goal.rotation), 0.05f);
    // The position goal stays at full weight, so only the rotation weight differs between the two
    // steps.
    goal.rotationWeight = 0.0f;
    animator->step(0.02f);
    EXPECT_GT(engine::angleBetween(hand->rotation(), goal.rotation), 10.0f);
}

// Each goal moves its own limb and no other.
TEST(LimbGoals, EachGoalDrivesItsOwnChain) {
    struct Limb {
        AvatarIKGoal goal;
        const char* upper;
        const char* middle;
        const char* end;
        glm::vec3 at;    // where the chain starts
        glm::vec3 down;  // the way it hangs
        glm::vec3 target;
    };
    // Each chain is 0.8 m long and its target lies within that, the farthest being the left foot's
    // at about 0.77 m, so each goal can be met in full.
    const Limb limbs[] = {
        {AvatarIKGoal::LeftFoot,
         "LeftUpperLeg",
         "LeftLowerLeg",
         "LeftFoot",
         {0.1f, 1, 0},
         {0, -1, 0},
         {0.2f, 0.3f, 0.3f}},
        {AvatarIKGoal::RightFoot,
         "RightUpperLeg",
         "RightLowerLeg",
         "RightFoot",
         {-0.1f, 1, 0},
         {0, -1, 0},
         {-0.2f, 0.4f, -0.2f}},
        {AvatarIKGoal::LeftHand,
         "LeftUpperArm",
         "LeftLowerArm",
         "LeftHand",
         {0.2f, 1.5f, 0},
         {1, 0, 0},
         {0.4f, 1.2f, 0.3f}},
        {AvatarIKGoal::RightHand,
         "RightUpperArm",
         "RightLowerArm",
         "RightHand",
         {-0.2f, 1.5f, 0},
         {-1, 0, 0},
         {-0.3f, 1.7f, 0.3f}},
    };
    Scene scene;
    Node& root = scene.createNode("Character");
    for (const auto& l : limbs) {
        Node& upper = scene.createNode(l.upper, &root);
        upper.setLocalPosition(l.at);
        Node& middle = scene.createNode(l.middle, &upper);
        middle.setLocalPosition(l.down * 0.4f);
        // The hanging directions are all at right angles to z, so this turn gives every limb a
        // slight bend at rest.
        middle.setLocalRotation(engine::angleAxis(10.0f, {0, 0, 1}));
        scene.createNode(l.end, &middle).setLocalPosition(l.down * 0.4f);
    }
    auto controller = std::make_shared<AnimatorController>();
    const int base = controller->addLayer("Base");
    controller->addState(base, "Idle");
    controller->layer(base).ikPass = true;
    auto& animator = root.addComponent<Animator>();
    animator.setController(controller);
    animator.setSkeleton(engine::HumanSkeleton::fromNames(root));

    struct OneGoal : engine::Component, engine::AnimatorIKReceiver {
        AvatarIKGoal goal = AvatarIKGoal::LeftFoot;
        glm::vec3 target{0.0f};
        void onAnimatorIK(int) override {
            auto* a = node().getComponent<Animator>();
            a->setIKPosition(goal, target);
            a->setIKPositionWeight(goal, 1.0f);
        }
    };
    // Filled in the order of limbs, so rest[j] belongs to limbs[j]. It must be read before the
    // first step moves anything.
    std::vector<glm::vec3> rest;
    for (const auto& l : limbs)
        rest.push_back(root.find(std::string(l.upper) + "/" + l.middle + "/" + l.end)->position());

    auto& driver = root.addComponent<OneGoal>();
    // One component serves all the limbs in turn. Once it moves on, the previous limb gets no
    // goal, so the inner loop also checks that this limb has gone back to rest.
    for (std::size_t i = 0; i < std::size(limbs); ++i) {
        SCOPED_TRACE(limbs[i].end);
        driver.goal = limbs[i].goal;
        driver.target = limbs[i].target;
        animator.step(0.02f);
        for (std::size_t j = 0; j < std::size(limbs); ++j) {
            const auto& l = limbs[j];
            const glm::vec3 end =
                root.find(std::string(l.upper) + "/" + l.middle + "/" + l.end)->position();
            EXPECT_LT(glm::distance(end, i == j ? l.target : rest[j]), kMillimetre) << l.end;
        }
    }
}

TEST(TwoBoneIKSolver, TurnTowardsIsLimitedAndWeighted) {
    const glm::vec3 from(0, 0, 1);
    const glm::vec3 to(1, 0, 0);
    // The full turn from +z to +x is 90 degrees; half weight makes it 45, which points along (1,
    // 0, 1). The 180 degree limit does not come into play.
    const glm::quat half = engine::TwoBoneIK::turnTowards(from, to, 0.5f, 180.0f);
    EXPECT_LT(glm::distance(half * from, glm::normalize(glm::vec3(1, 0, 1))), 1e-5f);
    // Full weight asks for 90 degrees, so the limit of 30 decides the result.
    const glm::quat limited = engine::TwoBoneIK::turnTowards(from, to, 1.0f, 30.0f);
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(limited * from, from))), 30.0f, 1e-3f);
}

}  // namespace
