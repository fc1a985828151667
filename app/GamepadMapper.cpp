/*
 * Translates SDL controller and sensor events into calls on engine::Input. handle() is the entry
 * point: device events maintain the map of open controllers, buttons become key presses, and axis
 * and accelerometer readings are scaled and passed on. SDL reports one axis per event, so the
 * stick positions are kept between events and shared by the connected controllers. The device's
 * own accelerometers take part once openSensors() has opened them, and their readings also arrive
 * through handle().
 */
#include "app/GamepadMapper.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "engine/input/Input.h"

namespace app {
namespace {

constexpr float DEAD_ZONE = 0.15f;
constexpr float FLICK_OUT = 0.8f;  // a flick passes this far out
constexpr float FLICK_IN = 0.3f;   // and comes back inside this before the next one
// SDL reports acceleration in metres per second squared; dividing by this gives multiples of g.
constexpr float STANDARD_GRAVITY = 9.80665f;

// The raw range is lopsided: -32768 / 32767 falls just below -1, hence the clamp. Values inside
// the dead zone become 0 and the others are not rescaled, so 4000 (about 0.12) gives 0 and 16384
// gives about 0.5.
float axisValue(Sint16 raw) {
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    return std::abs(v) < DEAD_ZONE ? 0.0f : v;
}

}  // namespace

// Has to run while SDL's controller and sensor subsystems are still up, as the handles belong to
// them.
GamepadMapper::~GamepadMapper() {
    for (auto& [id, c] : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
    for (void* s : sensors_) SDL_SensorClose(static_cast<SDL_Sensor*>(s));
}

void GamepadMapper::openSensors() {
    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL)
            if (SDL_Sensor* s = SDL_SensorOpen(i)) sensors_.push_back(s);
}

// Leaves key untouched when it returns false, so the result must be checked before key is used.
bool GamepadMapper::buttonKey(int button, engine::Key& key) {
    using engine::Key;
    // The screen's left column of zones (D, S, A) on the left of the pad, the right
    // column (J, K, L) on its right: shoulder for the cross, face buttons for the rest.
    switch (button) {
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            key = Key::D;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            key = Key::A;
            return true;
        case SDL_CONTROLLER_BUTTON_A:
            key = Key::S;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            key = Key::J;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            key = Key::L;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            key = Key::K;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            key = Key::Escape;
            return true;
        default:
            return false;
    }
}

// The threshold is on the length, so a diagonal counts though neither axis reaches it: (0.6, 0.6)
// is about 0.85 long. An exact tie goes to the horizontal, here (1, 0).
glm::ivec2 GamepadMapper::flickOf(glm::vec2 stick) {
    if (glm::length(stick) < FLICK_OUT) return glm::ivec2(0);
    // The stronger axis decides; SDL's y runs down, the game's up.
    if (std::abs(stick.x) >= std::abs(stick.y)) return {stick.x > 0.0f ? 1 : -1, 0};
    return {0, stick.y > 0.0f ? -1 : 1};
}

void GamepadMapper::axis(int which, float value) {
    switch (which) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            left_.x = value;
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            // Flipped here so that up is positive for the tilt. The right stick keeps SDL's sign
            // because flickOf does the flipping itself.
            left_.y = -value;
            break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            right_.x = value;
            break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            right_.y = value;
            break;
        default:
            return;
    }
    input_.setGamepadStick(left_);
    // Two thresholds give one flick per push: 0.9 flicks, a wobble through 0.5 and back to 0.85
    // does nothing, and only a length below 0.3 arms the next one.
    if (!flicked_) {
        const glm::ivec2 f = flickOf(right_);
        if (f != glm::ivec2(0)) {
            input_.flickGamepad(f);
            flicked_ = true;
        }
    } else if (glm::length(right_) < FLICK_IN) {
        flicked_ = false;
    }
}

// The accelerometer is announced with the first reading. setCapabilities takes the three values
// together, so the two touch ones are passed back as they are.
void GamepadMapper::acceleration(const float* a) {
    if (!input_.accelerometerSupported())
        input_.setCapabilities(input_.touchSupported(), input_.touchPressureSupported(), true);
    input_.setAcceleration(glm::vec3(a[0], a[1], a[2]) / STANDARD_GRAVITY);
}

bool GamepadMapper::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device, which is a device index; in the removal event it is the
            // instance id. The map is keyed by the instance id so that removal can find the entry.
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
                controllers_[id] = c;
                // A controller's sensor sends no readings until it is enabled.
                if (SDL_GameControllerHasSensor(c, SDL_SENSOR_ACCEL))
                    SDL_GameControllerSetSensorEnabled(c, SDL_SENSOR_ACCEL, SDL_TRUE);
                input_.setGamepadConnected(true);
            }
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
                SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
                controllers_.erase(it);
            }
            // With the last controller gone no axis event would centre the stick again, so a held
            // tilt is cleared here.
            if (controllers_.empty()) {
                left_ = right_ = glm::vec2(0.0f);
                input_.setGamepadStick(left_);
                input_.setGamepadConnected(false);
            }
            return true;
        case SDL_CONTROLLERAXISMOTION:
            axis(e.caxis.axis, axisValue(e.caxis.value));
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            engine::Key key{};
            // A button without a key still counts as consumed.
            if (!buttonKey(e.cbutton.button, key)) return true;
            e.type == SDL_CONTROLLERBUTTONDOWN ? input_.pressKey(key) : input_.releaseKey(key);
            return true;
        }
        case SDL_CONTROLLERSENSORUPDATE:
            if (e.csensor.sensor == SDL_SENSOR_ACCEL) acceleration(e.csensor.data);
            return true;
        case SDL_SENSORUPDATE:
            // No check of the sensor type is made here; this relies on openSensors() opening
            // accelerometers only.
            acceleration(e.sensor.data);
            return true;
        default:
            return false;
    }
}

}  // namespace app
