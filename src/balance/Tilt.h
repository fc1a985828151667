#pragma once

namespace engine {
class Input;
}

namespace game {

// The player's sideways tilt from every source at once: the keys W and I, the device's or
// a game controller's accelerometer (through Calibration) and a game controller's left
// stick. Each source gives its own value and the strongest one wins, so a player can
// steer with whatever is at hand and a resting phone never drowns out a key.
class Tilt {
  public:
    // The ball's input a: W gives 0.5, I -0.5 (I wins when both are held), a sideways
    // reading r gives -sin(r); the stick's x counts as a reading.
    static float ball(const engine::Input& input);
    // The club's input angle q in radians: I gives factor * pi, W -factor * pi, a reading r
    // gives -asin(r), clamped to a quarter turn.
    static float club(const engine::Input& input, float factor);
    // The strongest sideways reading of the accelerometer and the stick, about -1 to 1;
    // 0 when neither is there.
    static float reading(const engine::Input& input);
};

}  // namespace game
