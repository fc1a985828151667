/*
 * Gives a renderer its full mesh and a coarser one, with the on-screen size up to which the coarse
 * one serves.
 */
#include "scene/DetailLevels.h"

#include <utility>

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

// A piece with a world radius of 0.1 m gets 2 * 0.1 * 215 = 43 pixels.
float DetailLevels::coarsePixels(const engine::MeshRenderer& renderer) {
    // Measured as the renderer measures a piece: across its bounds' sphere.
    return 2.0f * renderer.worldRadius() * COARSE_PIXELS_PER_METRE;
}

}  // namespace game
