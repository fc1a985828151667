#pragma once

#include <glm/glm.hpp>

namespace engine {

// One pointer's event as widgets receive it. Positions are screen pixels, origin
// bottom-left.
struct PointerEventData {
    // -1 for the mouse, otherwise the touch's finger id.
    int pointerId = -1;
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    // Movement since the previous event of this pointer.
    glm::vec2 delta{0.0f};
    // Wheel notches, for scroll events.
    glm::vec2 scrollDelta{0.0f};
};

}  // namespace engine
