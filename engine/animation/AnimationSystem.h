#pragma once

#include "engine/core/Scene.h"

namespace engine {

// Steps every active and enabled Animator of the scene once per frame, after update and
// the due delayed calls, with the frame's scaled time.
class AnimationSystem : public SceneSystem {
  public:
    explicit AnimationSystem(Scene& scene) : scene_(scene) {}
    void afterUpdate(float seconds) override;

    // Adds the system to `scene` unless it has one; returns the scene's system.
    static AnimationSystem& install(Scene& scene);

  private:
    Scene& scene_;
};

}  // namespace engine
