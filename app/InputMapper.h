#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "app/GamepadMapper.h"
#include "app/InputEvents.h"

#include <glm/glm.hpp>

#include "engine/input/Input.h"

union SDL_Event;

namespace app {

// Turns SDL events into the engine's input state: the left mouse button is the primary
// button, the wheel scrolls, fingers are touches with pressure, keyboard keys map to engine::Key,
// typed text goes to the focused field. Positions are drawable pixels with the origin at the
// bottom-left, the same units as the screen size.
class InputMapper {
  public:
    explicit InputMapper(engine::Input& input) : input_(input), events_(input), gamepad_(input) {}

    // Window size in window units and in pixels; call on start-up and on every resize.
    void setWindowMetrics(glm::ivec2 windowSize, glm::ivec2 drawableSize);
    // Call once per frame before the events: finishes the touches, keys and mouse presses
    // that were let go in the frame they began. A press is seen for one whole frame however
    // short it was, so the game reads a quick tap as it reads a held press.
    void beginFrame();
    // Returns true when the event was input (consumed).
    bool handle(const SDL_Event& event);
    // Everything held is let go (the window lost focus).
    void releaseAll();

    static std::optional<engine::Key> mapKey(std::int32_t sdlKeycode);
    GamepadMapper& gamepad() { return gamepad_; }

  private:
    glm::vec2 toPixels(int x, int y) const;
    glm::vec2 fingerToPixels(float x, float y) const;

    engine::Input& input_;
    glm::vec2 windowSize_{1280.0f, 720.0f};
    glm::vec2 drawableSize_{1280.0f, 720.0f};
    InputEvents events_;
    GamepadMapper gamepad_;  // controllers and sensors
};

}  // namespace app
