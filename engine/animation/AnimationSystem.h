#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace engine {

class Animator;

// Steps every active and enabled Animator of the scene once per frame, after update and
// the due delayed calls, with the frame's scaled time. Animators join it when they are
// enabled and leave it when they are disabled, in that order of joining.
class AnimationSystem : public SceneSystem {
  public:
    explicit AnimationSystem(Scene& scene);
    void afterUpdate(float seconds) override;

    // Adds the system to `scene` unless it has one; returns the scene's system.
    static AnimationSystem& install(Scene& scene);

    void add(Animator& animator);
    void remove(Animator& animator);

  private:
    std::vector<Animator*> animators_;
    std::vector<Ref<Animator>> stepping_;  // this frame's snapshot, kept to reuse its storage
};

}  // namespace engine
