#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"

namespace engine {

AnimationSystem::AnimationSystem(Scene& scene) {
    // Animators enabled before the system came.
    for (Animator* a : scene.findComponents<Animator>())
        if (a->isActiveAndEnabled()) add(*a);
}

void AnimationSystem::add(Animator& animator) {
    if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end())
        animators_.push_back(&animator);
}

void AnimationSystem::remove(Animator& animator) {
    std::erase(animators_, &animator);
}

void AnimationSystem::afterUpdate(float seconds) {
    // A behaviour may deactivate or destroy animators while others are stepped; the
    // list is a snapshot and each one is checked again before its step.
    stepping_.assign(animators_.begin(), animators_.end());
    for (auto& ref : stepping_) {
        Animator* a = ref.get();
        if (!a || a->destroyed() || !a->isActiveAndEnabled()) continue;
        a->step(seconds);
    }
    stepping_.clear();
}

AnimationSystem& AnimationSystem::install(Scene& scene) {
    if (auto* existing = scene.system<AnimationSystem>()) return *existing;
    return scene.addSystem(std::make_unique<AnimationSystem>(scene));
}

}  // namespace engine
