#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "app/render/FlatBatch.h"
#include "app/render/FontAtlas.h"
#include "app/render/TextLayout.h"

namespace engine {
class Scene;
}

namespace app {

// Draws the interface in screen pixels (origin bottom-left): rounded panels, text and
// the widget tree of every canvas in the scene.
class UiPainter {
  public:
    UiPainter(FlatBatch& batch, FontAtlas& font);

    void draw(engine::Scene& scene, glm::vec2 screenSize);

    // --- primitives, valid between begin() and end() ---
    void begin(glm::vec2 screenSize);
    void end();
    void panel(glm::vec2 min, glm::vec2 max, float radius, const glm::vec4& color,
               float outlineWidth = 0.0f);
    // Text inside a box; wraps at the box's width when asked. Vertical placement:
    // -1 bottom, 0 middle, 1 top.
    void text(std::string_view utf8, glm::vec2 min, glm::vec2 max, float pixelSize,
              const glm::vec4& color, TextLayout::Align align, int vertical, bool wrap,
              const glm::vec4& outline = glm::vec4(0.0f));

  private:
    FlatBatch& batch_;
    FontAtlas& font_;
};

}  // namespace app
