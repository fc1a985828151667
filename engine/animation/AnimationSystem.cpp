#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"

namespace engine {

void AnimationSystem::afterUpdate(float seconds) {
    // A behaviour may deactivate or destroy animators while others are stepped; the
    // list is a snapshot and each one is checked again before its step.
    std::vector<Ref<Animator>> animators;
    for (Animator* a : scene_.findComponents<Animator>()) animators.emplace_back(a);
    for (auto& ref : animators) {
        Animator* a = ref.get();
        if (!a || a->destroyed() || !a->isActiveAndEnabled()) continue;
        a->step(seconds);
    }
}

AnimationSystem& AnimationSystem::install(Scene& scene) {
    if (auto* existing = scene.system<AnimationSystem>()) return *existing;
    return scene.addSystem(std::make_unique<AnimationSystem>(scene));
}

}  // namespace engine
