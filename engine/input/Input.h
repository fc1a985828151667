#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};       // pixels, origin bottom-left
    glm::vec2 deltaPosition{0.0f};  // pixels moved since the previous frame
    float pressure = 1.0f;
    float maximumPossiblePressure = 1.0f;
};

// Keys the game reads. The app maps its platform's key codes onto these.
enum class Key : std::uint8_t {
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Space,
    Escape,
    Return,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    F11,
    Count
};

// What the player does this frame. The platform (window or test) writes events in, the
// game reads them; "down" and "up" flags last for the frame in which they happened.
class Input {
  public:
    // --- read by the game ---
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    bool touchSupported() const { return touchSupported_; }
    bool touchPressureSupported() const { return touchPressureSupported_; }
    bool accelerometerSupported() const { return accelerometerSupported_; }

    bool mouseButton() const { return mouseHeld_; }
    bool mouseButtonDown() const { return mouseDown_; }
    bool mouseButtonUp() const { return mouseUp_; }
    glm::vec2 mousePosition() const { return mousePosition_; }  // pixels, origin bottom-left
    // Wheel movement this frame, in notches (y > 0 scrolls up).
    glm::vec2 mouseScrollDelta() const { return scrollDelta_; }

    bool key(Key k) const { return keys_[index(k)].held; }
    bool keyDown(Key k) const { return keys_[index(k)].down; }
    bool keyUp(Key k) const { return keys_[index(k)].up; }

    // In units of gravity, device frame.
    glm::vec3 acceleration() const { return acceleration_; }
    // A game controller: whether one is plugged in, its left stick (x right, y up, each
    // -1..1) and a flick of its right stick this frame (-1, 0 or 1 on each axis).
    bool gamepadConnected() const { return gamepadConnected_; }
    glm::vec2 gamepadStick() const { return gamepadStick_; }
    glm::ivec2 gamepadFlick() const { return gamepadFlick_; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    // Text typed this frame (UTF-8), for focused input fields.
    const std::string& textInput() const { return text_; }

    // --- written by the platform ---
    void setCapabilities(bool touch, bool pressure, bool accelerometer);
    void setScreenSize(int width, int height);
    void setMousePosition(glm::vec2 position) { mousePosition_ = position; }
    void pressMouse();
    void releaseMouse();
    void addMouseScroll(glm::vec2 notches) { scrollDelta_ += notches; }
    void pressKey(Key k);
    void releaseKey(Key k);
    // Replaces this frame's touch list.
    void setTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
    void setAcceleration(glm::vec3 a) { acceleration_ = a; }
    void setGamepadConnected(bool connected) { gamepadConnected_ = connected; }
    void setGamepadStick(glm::vec2 stick) { gamepadStick_ = stick; }
    void flickGamepad(glm::ivec2 direction) { gamepadFlick_ = direction; }
    void addText(const std::string& utf8) { text_ += utf8; }

    // Called by the scene at the end of every frame: clears the one-frame flags.
    void endFrame();

  private:
    struct KeyState {
        bool held = false, down = false, up = false;
    };
    static std::size_t index(Key k) { return static_cast<std::size_t>(k); }

    std::vector<Touch> touches_;
    std::array<KeyState, static_cast<std::size_t>(Key::Count)> keys_{};
    glm::vec2 mousePosition_{0.0f};
    glm::vec2 scrollDelta_{0.0f};
    glm::vec3 acceleration_{0.0f, -1.0f, 0.0f};
    glm::vec2 gamepadStick_{0.0f};
    glm::ivec2 gamepadFlick_{0};
    bool gamepadConnected_ = false;
    std::string text_;
    int screenWidth_ = 1280;
    int screenHeight_ = 720;
    bool mouseHeld_ = false, mouseDown_ = false, mouseUp_ = false;
    bool touchSupported_ = false, touchPressureSupported_ = false, accelerometerSupported_ = false;
};

}  // namespace engine
