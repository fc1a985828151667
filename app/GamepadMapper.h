#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <glm/glm.hpp>

union SDL_Event;

namespace engine {
class Input;
enum class Key : std::uint8_t;
}  // namespace engine

namespace app {

// Game controllers and accelerometers into the engine's input: the face buttons and the
// shoulders press the keys of the six throws, Start the back key (Escape), the left stick
// tilts, a flick of the right stick swipes, and an accelerometer, the controller's or the
// device's, gives the sideways reading the tilt steers with.
class GamepadMapper {
  public:
    explicit GamepadMapper(engine::Input& input) : input_(input) {}
    ~GamepadMapper();
    GamepadMapper(const GamepadMapper&) = delete;
    GamepadMapper& operator=(const GamepadMapper&) = delete;

    // Opens the device's own accelerometers, if SDL reports any.
    void openSensors();
    // Returns true when the event was a controller's or a sensor's (consumed).
    bool handle(const SDL_Event& event);

    // The key a controller button presses, if any (SDL_GameControllerButton values).
    static bool buttonKey(int button, engine::Key& key);
    // A right-stick position (each axis -1..1, y down as SDL reports it) to a flick
    // direction once it passes the flick threshold; zero otherwise.
    static glm::ivec2 flickOf(glm::vec2 stick);

  private:
    void axis(int which, float value);
    void acceleration(const float* metresPerSecond2);

    engine::Input& input_;
    std::map<std::int32_t, void*> controllers_;  // joystick instance id -> SDL_GameController
    std::vector<void*> sensors_;                 // SDL_Sensor
    glm::vec2 left_{0.0f}, right_{0.0f};
    bool flicked_ = false;  // the right stick is out; it must come back before the next flick
};

}  // namespace app
