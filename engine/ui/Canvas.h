#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

// The root of a widget tree drawn over the whole screen. Layout is written in canvas
// units for a reference resolution; the canvas scales units to pixels so that the same
// layout fits any screen (and a phone held either way).
class Canvas : public Component {
  public:
    // Canvas units the layout was designed for; zero keeps a constant scaleFactor.
    glm::vec2 referenceResolution{0.0f};
    // 0 matches the screen's width to the reference width, 1 its height, in between a
    // logarithmic blend of the two.
    float matchWidthOrHeight = 0.5f;
    // Pixels per canvas unit when there is no reference resolution.
    float constantScaleFactor = 1.0f;
    // Canvases are drawn, and hit, in ascending order; a higher order is on top.
    int sortingOrder = 0;

    // Pixels per canvas unit for this screen size.
    float scaleFactor(glm::vec2 screenSize) const;
    float scaleFactor() const;
    // The whole screen in pixels.
    static Rect screenRect(glm::vec2 screenSize) { return Rect{glm::vec2(0.0f), screenSize}; }
    glm::vec2 screenSize() const;
};

}  // namespace engine
