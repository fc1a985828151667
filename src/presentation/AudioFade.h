#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"

namespace engine {
class AudioSource;
}

namespace game {

// Fades a sound along a curve of volume over time, one step per frame, then stops it.
class AudioFade : public engine::Component {
  public:
    engine::Ref<engine::AudioSource> sound;  // its own when not set
    engine::AnimationCurve volumeCurve;
    bool isFading = false;

    void awake() override;
    void update() override;
    // Starts over from the curve's start, advancing `delay` of curve time per frame. A
    // fade under way continues from the new start with the new step.
    void fade(float delay);

  private:
    float delay_ = 0.0f;
    float time_ = 0.0f;
};

}  // namespace game
