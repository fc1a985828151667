#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/ui/Text.h"
#include "presentation/OrientationLayout.h"

namespace engine {
class Button;
class Canvas;
class Image;
class Node;
class RectTransform;
class Scene;
}  // namespace engine

namespace game {

// The colours every screen shares: one amber accent, dark ink on it, white text on the dark
// panels. Each screen keeps its own panel shades.
namespace palette {
inline constexpr glm::vec4 ACCENT{1.0f, 0.66f, 0.22f, 1.0f};
inline constexpr glm::vec4 ON_ACCENT{0.07f, 0.07f, 0.09f, 1.0f};
inline constexpr glm::vec4 TEXT{0.97f, 0.97f, 0.98f, 1.0f};
// Over the act: slate panels, as see-through as the stage behind them should show.
constexpr glm::vec4 slate(float alpha) {
    return {0.07f, 0.08f, 0.10f, alpha};
}
inline constexpr glm::vec4 CONTROL{0.22f, 0.24f, 0.28f, 1.0f};
inline constexpr glm::vec4 TRACK{0.32f, 0.34f, 0.38f, 1.0f};
// The menu's screens: violet.
inline constexpr glm::vec4 MENU_PANEL{0.11f, 0.10f, 0.18f, 0.97f};
inline constexpr glm::vec4 MENU_CONTROL{0.22f, 0.20f, 0.33f, 1.0f};
inline constexpr glm::vec4 DIM{0.0f, 0.0f, 0.0f, 0.55f};  // behind a dialog, over the rest
// A panel's shade with nothing showing through: an open list lies over other controls,
// whose captions would read through a see-through one.
constexpr glm::vec4 opaque(glm::vec4 c) {
    return {c.x, c.y, c.z, 1.0f};
}
}  // namespace palette

struct TextStyle {
    float size = 24.0f;  // canvas units
    glm::vec4 color = palette::TEXT;
    engine::TextAnchor align = engine::TextAnchor::MiddleCenter;
    bool bold = false;
    bool wrap = false;
};

struct ButtonStyle {
    glm::vec4 fill = palette::ACCENT;
    glm::vec4 ink = palette::ON_ACCENT;
    float radius = 20.0f;  // canvas units
};

// Builds the pieces every screen is made of, so that a box, a row or a captioned button is
// placed the same way on all of them. Sizes and offsets are canvas units.
// A caption given by its text key: the label shows it in the interface language and follows
// every change of language, with `suffix` (a key hint, say) after it as it stands.
struct Keyed {
    const char* key;
    std::string suffix = {};
};

class ScreenBuilder {
  public:
    explicit ScreenBuilder(engine::Scene& scene) : scene_(scene) {}
    engine::Scene& scene() const { return scene_; }

    // The node's rect, added if it has none yet.
    static engine::RectTransform& rect(engine::Node& n);
    // Makes `t` show `caption` and follow the language from now on.
    static engine::Text& follow(engine::Text& t, const Keyed& caption);

    engine::Node& node(engine::Node& parent, const std::string& name);
    // Centred on `offset` from the point `anchor` of the parent.
    engine::Node& box(engine::Node& parent, const std::string& name, glm::vec2 anchor,
                      glm::vec2 offset, glm::vec2 size);
    // Its own point `anchor` (its pivot) at `offset` from the parent's point `anchor`.
    engine::Node& pinned(engine::Node& parent, const std::string& name, glm::vec2 anchor,
                         glm::vec2 offset, glm::vec2 size);
    // Stretched over the fractions [min, max] of the parent, inset on every side.
    engine::Node& area(engine::Node& parent, const std::string& name, glm::vec2 min = {0, 0},
                       glm::vec2 max = {1, 1}, float inset = 0.0f);
    // `height` tall, `top` below the parent's top edge, inset sideways.
    engine::Node& row(engine::Node& parent, const std::string& name, float top, float height,
                      float inset);

    static engine::Image& image(engine::Node& n, glm::vec4 color, float radius = 0.0f,
                                bool hit = true);
    // A sprite drawn over the node that lets presses through.
    static engine::Image& icon(engine::Node& n, glm::vec4 color, const char* sprite);
    static engine::Canvas& canvas(engine::Node& n, glm::vec2 reference, int order = 0);
    static OrientationLayout& layout(engine::Node& n, const OrientationLayout::Placement& portrait,
                                     const OrientationLayout::Placement& landscape);

    // Text over the whole of `parent`, on its own child so the parent keeps its image.
    engine::Text& text(engine::Node& parent, const std::string& s, const TextStyle& style,
                       const std::string& name = "Text");
    engine::Text& text(engine::Node& parent, const Keyed& caption, const TextStyle& style,
                       const std::string& name = "Text");
    // The screens' common caption: bold and centred.
    engine::Text& label(engine::Node& parent, const std::string& s, float size, glm::vec4 color);
    engine::Text& label(engine::Node& parent, const Keyed& caption, float size, glm::vec4 color);
    // Text that shows `key` in the interface language and follows every change of it.
    engine::Text& keyed(engine::Node& parent, const char* key, const TextStyle& style);
    // `n` becomes a rounded button with a bold centred caption.
    engine::Button& button(engine::Node& n, const std::string& caption, float size,
                           const ButtonStyle& style = {}, const std::string& captionName = "Text");
    engine::Button& button(engine::Node& n, const Keyed& caption, float size,
                           const ButtonStyle& style = {}, const std::string& captionName = "Text");

  private:
    engine::Scene& scene_;
};

}  // namespace game
