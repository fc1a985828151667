#pragma once

namespace game {

// The game's use of the active scene's clock: easing at any frame rate, and slow motion that
// keeps the physics stepping 50 times per real second.
class GameTime {
  public:
    // current moved towards target by at most speed × frame time.
    static float lerpTo(float current, float target, float speed);
    // Time scale and physics step together.
    static void setTimeScale(float timeScale);
};

}  // namespace game
