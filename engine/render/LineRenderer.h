#pragma once

#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// A polyline of constant width, drawn as a ribbon that turns to face the camera.
class LineRenderer final : public Component {
  public:
    std::vector<glm::vec3> positions;
    bool useWorldSpace = true;  // false: positions are in the node's local space
    bool loop = false;          // joins the last point back to the first
    float width = 0.02f;        // metres
    glm::vec4 color{1.0f};      // sRGB, alpha 0..1
    bool visible = true;

    void setPositions(std::vector<glm::vec3> points) { positions = std::move(points); }
    std::size_t positionCount() const { return positions.size(); }
    // The points in world space.
    std::vector<glm::vec3> worldPositions() const;
    bool isDrawn() const;
};

}  // namespace engine
