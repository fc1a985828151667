#pragma once

namespace engine {
class Input;
}

namespace game {

// The sideways tilt as the player gives it: the two tilt keys and the strongest reading of
// the accelerometer and the stick. What the balance reads is a function of this alone, so
// an act's tilt can be kept and given again.
struct TiltSample {
    bool w = false;  // W held
    bool i = false;  // I held
    float reading = 0.0f;
    bool operator==(const TiltSample&) const = default;
};

// The player's sideways tilt from every source at once: the keys W and I, the device's or
// a game controller's accelerometer (through Calibration) and a game controller's left
// stick. Each source gives its own value and the strongest one wins, so a player can
// steer with whatever is at hand and a resting phone never drowns out a key.
class Tilt {
  public:
    // The ball's input a: W gives 0.5, I -0.5 (I wins when both are held), a sideways
    // reading r gives -sin(r); the stick's x counts as a reading.
    static float ball(const engine::Input& input);
    static float ball(const TiltSample& tilt);
    // The club's input angle q in radians: I gives factor * pi, W -factor * pi, a reading r
    // gives -asin(r), clamped to a quarter turn.
    static float club(const engine::Input& input, float factor);
    static float club(const TiltSample& tilt, float factor);
    // The strongest sideways reading of the accelerometer and the stick, about -1 to 1;
    // 0 when neither is there.
    static float reading(const engine::Input& input);
    static TiltSample sample(const engine::Input& input);
};

}  // namespace game
