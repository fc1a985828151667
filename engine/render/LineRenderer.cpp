/*
 * Supplies a line's points in world space and decides whether it can be seen at all.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Node.h"

namespace engine {

std::vector<glm::vec3> LineRenderer::worldPositions() const {
    if (useWorldSpace) return positions;
    std::vector<glm::vec3> out;
    out.reserve(positions.size());
    const glm::mat4 m = node().localToWorld();
    // The w of 1 makes the node's translation apply as well as its rotation and scale.
    for (const auto& p : positions) out.emplace_back(m * glm::vec4(p, 1.0f));
    return out;
}

bool LineRenderer::isDrawn() const {
    return visible && positions.size() >= 2 && width > 0.0f && color.w > 0.0f &&
           isActiveAndEnabled();
}

}  // namespace engine
