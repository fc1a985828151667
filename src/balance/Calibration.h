#pragma once

#include <array>

namespace engine {
class Input;
}

namespace game {

// The sideways tilt of the device, relative to the rest reading the player stored. One
// rest value for the whole run; it is saved with the game data.
class Calibration {
  public:
    // Current sideways acceleration (in g) minus the rest value.
    static float read(const engine::Input& input);
    // Takes a reading into the ring of the last 10 and returns the ring average minus the
    // rest value. Slots not yet filled count as 0.
    static float readAverage(const engine::Input& input);
    // The ring average becomes the rest value.
    static void store();
    static float getValue() { return value; }
    static void setValue(float v) { value = v; }
    // Back to no rest value and an empty ring.
    static void reset();

  private:
    static float average();

    static inline float value = 0.0f;
    static inline std::array<float, 10> buffer{};
    static inline unsigned index = 0;
};

}  // namespace game
