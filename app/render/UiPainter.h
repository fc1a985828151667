#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "app/render/FlatBatch.h"
#include "app/render/FontAtlas.h"
#include "app/render/TextLayout.h"
#include "engine/ui/Rect.h"

namespace engine {
class Scene;
class Node;
class Image;
class InputField;
class Slider;
class Text;
}  // namespace engine

namespace app {

// Draws the interface in screen pixels (origin bottom-left): the widget tree of every
// canvas in the scene, back to front, with rounded panels, icons and wrapped text.
class UiPainter {
  public:
    // The interface's one accent colour (sliders, switches, the caret).
    static constexpr glm::vec4 ACCENT{1.0f, 0.66f, 0.22f, 1.0f};

    UiPainter(FlatBatch& batch, FontAtlas& font);

    // Draws every canvas; with `from`, nothing drawn before that node (its cover).
    void draw(engine::Scene& scene, glm::vec2 screenSize, const engine::Node* from = nullptr);
    // The last node, in drawing order, whose image covers the whole window opaquely: the
    // scene and the interface before it cannot show. Null when none does.
    const engine::Node* findCover(engine::Scene& scene, glm::vec2 screenSize) const;

    // --- primitives, valid between begin() and end() ---
    void begin(glm::vec2 screenSize);
    void end();
    void panel(glm::vec2 min, glm::vec2 max, float radius, const glm::vec4& color,
               float outlineWidth = 0.0f);
    // Text inside a box; wraps at the box's width when asked. Vertical placement:
    // -1 bottom, 0 middle, 1 top. Returns the laid-out size in pixels.
    glm::vec2 text(std::string_view utf8, glm::vec2 min, glm::vec2 max, float pixelSize,
                   const glm::vec4& color, TextLayout::Align align, int vertical, bool wrap,
                   const glm::vec4& outline = glm::vec4(0.0f), bool bold = false);
    // A named icon ("star", "check", "lock", ...) fitted into the box; false when the
    // name is unknown.
    bool icon(std::string_view name, glm::vec2 min, glm::vec2 max, const glm::vec4& color);

  private:
    void drawNode(const engine::Node& node, glm::vec2 screen, const engine::Rect& clip);
    void findCoverIn(const engine::Node& node, glm::vec2 screen, const engine::Rect& clip,
                     const engine::Node*& cover) const;
    void drawWidgetExtras(const engine::Node& node, const engine::Rect& rect, float scale);
    void drawSlider(const engine::Node& node, const engine::Rect& rect,
                    const engine::Slider& slider);
    void drawCaret(const engine::Rect& rect, const engine::InputField& field, float scale);
    void setClip(const engine::Rect& clip);

    FlatBatch& batch_;
    FontAtlas& font_;
    glm::vec2 screen_{0.0f};
    engine::Rect clip_;
    double now_ = 0.0;                    // seconds, for the caret's blink
    const engine::Node* from_ = nullptr;  // drawing starts here; null once reached
};

}  // namespace app
