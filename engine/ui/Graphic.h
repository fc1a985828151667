#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// Something the renderer draws in a widget's rectangle, while enabled on an active node.
// Graphics are what the pointer hits: one with raycastTarget off lets the pointer through
// to what lies beneath.
class Graphic : public Component {
  public:
    glm::vec4 color{1.0f};  // linear RGBA, 0..1
    bool raycastTarget = true;
};

}  // namespace engine
