/*
 * Both calls go through the active scene's clock; without a scene, easing stands still and the
 * time scale is left alone.
 */
#include "simulation/GameTime.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace game {

float GameTime::lerpTo(float current, float target, float speed) {
    engine::Scene* scene = engine::Scene::active();
    const float dt = scene ? scene->time().deltaTime() : 0.0f;
    // The limit prevents overshoot: from 0 towards 1 at speed 4, a 0.5 s frame gives 1, not 2.
    if (current < target) return std::min(current + dt * speed, target);
    if (current > target) return std::max(current - dt * speed, target);
    return current;
}

void GameTime::setTimeScale(float timeScale) {
    engine::Scene* scene = engine::Scene::active();
    if (!scene) return;
    scene->time().setTimeScale(timeScale);
    scene->time().setFixedDeltaTime(0.02f * timeScale);
}

}  // namespace game
