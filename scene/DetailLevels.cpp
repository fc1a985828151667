#include "scene/DetailLevels.h"

#include <algorithm>
#include <utility>

#include <glm/glm.hpp>

#include "engine/core/Node.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void DetailLevels::build(engine::MeshRenderer& renderer, const Shape& shape, float share) {
    renderer.mesh = shape(BodyShapes::Detail{});
    addCoarse(renderer, shape(BodyShapes::Detail{share}));
}

void DetailLevels::addCoarse(engine::MeshRenderer& renderer, std::shared_ptr<engine::Mesh> coarse) {
    renderer.lods.push_back({std::move(coarse), coarsePixels(renderer)});
}

float DetailLevels::coarsePixels(const engine::MeshRenderer& renderer) {
    if (!renderer.mesh) return 0.0f;
    // Measured as the renderer measures a piece: its bounds' diagonal at the node's scale.
    const glm::vec3 scale = glm::abs(renderer.node().lossyScale());
    const float across =
        2.0f * glm::length(renderer.mesh->bounds.extents) * std::max({scale.x, scale.y, scale.z});
    return across * COARSE_PIXELS_PER_METRE;
}

}  // namespace game
