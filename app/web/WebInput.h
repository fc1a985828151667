#pragma once

#include <glm/glm.hpp>

#include "app/InputEvents.h"

namespace engine {
class Input;
}

namespace app {

// The page's touches (several at once), mouse, keys and tilt made into the engine's input,
// through the same rules as the desktop's events. Listens on the canvas and the window from
// construction until destruction. Positions are canvas pixels (CSS pixels times the pixel
// ratio) with the origin at the bottom-left, as the renderer draws them.
class WebInput {
  public:
    explicit WebInput(engine::Input& input);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // The canvas size in CSS pixels and in drawing-buffer pixels; call on every resize.
    void setCanvasMetrics(glm::vec2 cssSize, glm::ivec2 pixelSize);
    void beginFrame() { events_.beginFrame(); }

    // --- called by the page's event callbacks ---
    glm::vec2 toPixels(double cssX, double cssY) const;
    InputEvents& events() { return events_; }
    engine::Input& input() { return input_; }
    // devicemotion's acceleration including gravity, metres per second squared.
    void tilt(double x, double y, double z);

  private:
    engine::Input& input_;
    InputEvents events_;
    glm::vec2 cssSize_{1.0f};
    glm::vec2 pixelSize_{1.0f};
};

}  // namespace app
