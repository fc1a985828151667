// One animation frame of the stage: the juggler (three layers, hand, elbow and look-at
// goals) and an audience of thirty spectators playing their applause loops.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorIKReceiver.h"
#include "engine/animation/HumanSkeleton.h"
#include "engine/core/Scene.h"
#include "engine/math/Euler.h"

namespace {

using engine::HumanBodyBones;

// Every bone a child of the one before, a few centimetres apart: the shape does not
// matter for the cost.
void buildRig(engine::Scene& scene, engine::Node& root) {
    // The parent for the next bone, moved on at the end of each turn.
    engine::Node* parent = &root;
    for (int i = 0; i < engine::HUMAN_BONE_COUNT; ++i) {
        const auto bone = static_cast<HumanBodyBones>(i);
        engine::Node& n = scene.createNode(std::string(engine::humanBoneName(bone)), parent);
        n.setLocalPosition({0.05f, 0.1f, 0.0f});
        // The bone created right after one of these hangs from Hips instead of from it, so the rig
        // branches rather than forming one long chain. Which bone that is depends on the order of
        // HumanBodyBones.
        const bool chainStart =
            bone == HumanBodyBones::LeftShoulder || bone == HumanBodyBones::RightShoulder ||
            bone == HumanBodyBones::LeftUpperLeg || bone == HumanBodyBones::RightUpperLeg;
        parent = chainStart ? root.find("Hips") : &n;
        // Without a node named Hips the chain simply goes on from the current bone.
        if (!parent) parent = &n;
    }
}

std::shared_ptr<engine::AnimationClip> wave(const char* name) {
    auto clip = std::make_shared<engine::AnimationClip>(name, 1.0f, true);
    for (int i = 0; i < engine::HUMAN_BONE_COUNT; ++i) {
        const auto bone = static_cast<HumanBodyBones>(i);
        // Nine keys from time 0 to 1: at k = 4 the time is 0.5 and the x angle 40 degrees. The y
        // angle is constant in time but differs by 5 degrees from bone to bone.
        for (int k = 0; k <= 8; ++k)
            clip->addRotationKey(bone, static_cast<float>(k) / 8.0f,
                                 engine::fromEuler(10.0f * static_cast<float>(k),
                                                   5.0f * static_cast<float>(i), 0.0f));
    }
    return clip;
}

// Must sit on the same node as an Animator, which it looks up on each call and uses without a null
// test. The targets are fixed and have full weight.
struct Goals : engine::Component, engine::AnimatorIKReceiver {
    void onAnimatorIK(int) override {
        auto* a = node().getComponent<engine::Animator>();
        a->setIKPosition(engine::AvatarIKGoal::RightHand, {0.3f, 1.0f, 0.2f});
        a->setIKPositionWeight(engine::AvatarIKGoal::RightHand, 1.0f);
        a->setIKPosition(engine::AvatarIKGoal::LeftHand, {-0.3f, 1.0f, 0.2f});
        a->setIKPositionWeight(engine::AvatarIKGoal::LeftHand, 1.0f);
        a->setIKHintPosition(engine::AvatarIKHint::RightElbow, {0.5f, 0.8f, -0.2f});
        a->setIKHintPositionWeight(engine::AvatarIKHint::RightElbow, 1.0f);
        a->setLookAtPosition({0.0f, 2.5f, -2.0f});
        a->setLookAtWeight(1.0f);
    }
};

// The scene, controller and figures are built once, outside the timed loop.
void BM_AnimationFrame(benchmark::State& state) {
    engine::Scene scene;
    auto& system = engine::AnimationSystem::install(scene);
    auto controller = std::make_shared<engine::AnimatorController>();
    for (int l = 0; l < 3; ++l) {
        // Each layer gets a clip of its own, though they share a name; only layer 0 asks for the
        // IK pass.
        const int layer = controller->addLayer("Layer" + std::to_string(l), 0.5f);
        controller->addState(layer, "Loop", wave("loop"));
        controller->layer(layer).ikPass = l == 0;
    }
    // Figure 0 is the juggler, the only one given Goals; the other 30 are the audience. All share
    // one controller.
    for (int i = 0; i < 31; ++i) {
        engine::Node& root = scene.createNode("Figure" + std::to_string(i));
        buildRig(scene, root);
        auto& animator = root.addComponent<engine::Animator>();
        animator.setController(controller);
        // Comes after buildRig(), so the bones are there when the skeleton is made from the root.
        animator.setSkeleton(engine::HumanSkeleton::fromNames(root));
        if (i == 0) root.addComponent<Goals>();
    }
    // One iteration advances all 31 figures by a sixtieth of a second, calling the animation
    // system directly rather than running a whole scene frame.
    for (auto _ : state) system.afterUpdate(1.0f / 60.0f);
}
BENCHMARK(BM_AnimationFrame);

}  // namespace
