#pragma once

#include <glm/glm.hpp>

namespace engine {

// An axis-aligned rectangle in screen pixels, origin bottom-left.
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + 0.5f * size; }
    float width() const { return size.x; }
    float height() const { return size.y; }
    // Half-open, so that two rectangles sharing an edge never both contain a point.
    bool contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
    }
};

}  // namespace engine
