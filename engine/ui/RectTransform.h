#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

// Places a widget inside its parent's rectangle. Anchors are fractions of the parent
// (0..1, bottom-left to top-right); where anchorMin and anchorMax differ the widget
// stretches with the parent. sizeDelta and anchoredPosition are canvas units; the pivot
// (0..1 of the widget's own size) is the point that anchoredPosition places.
class RectTransform : public Component {
  public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{100.0f};
    glm::vec2 anchoredPosition{0.0f};

    // Convenience for layout code.
    void setAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Stretch over the whole parent, inset by `inset` canvas units on each side.
    void stretch(float inset = 0.0f);

    // The rectangle in screen pixels (origin bottom-left) for the current screen size,
    // or for `screenSize`. A node without a RectTransform between this one and the
    // canvas is passed through; a widget outside any canvas is laid out on the screen.
    Rect screenRect() const;
    Rect screenRect(glm::vec2 screenSize) const;
    // The canvas this widget belongs to (the nearest one above it), or nullptr.
    Canvas* canvas() const;
    // Pixels per canvas unit for this widget.
    float scaleFactor(glm::vec2 screenSize) const;
    float scaleFactor() const;

    // The rectangle that a child's anchors refer to, in pixels.
    static Rect parentRectOf(const Node& node, glm::vec2 screenSize, float scale);
    // This widget's rectangle inside `parent` (pixels), at `scale` pixels per unit: for
    // walks that lay out a whole tree top-down.
    Rect rectIn(const Rect& parent, float scale) const;
};

}  // namespace engine
