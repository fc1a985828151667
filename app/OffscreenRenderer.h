#pragma once

#include <cstdint>
#include <vector>

#include "app/Window.h"
#include "app/render/RenderTarget.h"
#include "app/render/Renderer.h"

namespace engine {
class Scene;
}

namespace app {

// Pictures of a scene without a visible window: a hidden window only for its GL context, and a
// target of the picture's size drawn into. Screenshots and the replay's pictures share it.
class OffscreenRenderer {
  public:
    // Throws std::runtime_error, as Window does, when there is no display or no usable GL.
    OffscreenRenderer(int width, int height);

    bool valid() const { return target.valid(); }
    int width() const { return target.width(); }
    int height() const { return target.height(); }
    void draw(engine::Scene& scene);
    // The last picture drawn: RGBA bytes, top row first.
    std::vector<std::uint8_t> pixels() { return target.readPixels(); }

  private:
    static Window::Settings hiddenWindow(int width, int height);

    Window window;
    Renderer renderer;
    RenderTarget target;
};

}  // namespace app
