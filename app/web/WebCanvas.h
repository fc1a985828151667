#pragma once

#include <glm/glm.hpp>

namespace app {

// The page's canvas with its WebGL 2 context. Its drawing buffer follows the canvas's size on
// the page times the device's pixel ratio, so a phone's screen is drawn at its full density.
class WebCanvas {
  public:
    // Throws std::runtime_error when the browser offers no WebGL 2.
    WebCanvas();
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // Resizes the drawing buffer to the canvas's current size; true when it changed.
    bool fit();
    glm::vec2 cssSize() const { return cssSize_; }
    glm::ivec2 pixelSize() const { return pixelSize_; }

  private:
    int context_ = 0;
    glm::vec2 cssSize_{0.0f};
    glm::ivec2 pixelSize_{0};
};

}  // namespace app
