#pragma once

namespace engine {
class Input;
class Scene;
}  // namespace engine

namespace game {

class Juggler;

// Keeps the ball under the character upright with the tilt keys, as a player at the
// keyboard would: it looks only at what the screen shows, the ball's lean and how fast it
// changes, and the body's lean, and taps W or I against them. Used by the autoplayer next
// to whatever it juggles; it leaves the keys alone when the act is not on the ball.
class BalanceSteering {
  public:
    BalanceSteering(engine::Scene& scene, Juggler& juggler);

    // Call once before every frame.
    void beforeFrame();

    // The ball's lean in degrees about the axis it rolls on, signed so that the key I
    // raises it and W lowers it; 0 without a ball.
    float ballLean() const;

  private:
    void press(bool w, bool i);

    engine::Scene& scene_;
    Juggler& juggler_;
    float lastLean_ = 0.0f;
    bool pressing_ = false;
};

}  // namespace game
