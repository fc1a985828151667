/*
 * Answers what drawing needs to know about a mesh component: the material of a slot, the level of
 * detail for a size on screen, whether to draw, and the world-space sphere and shadow size. The
 * single-material calls go through slot 0. Sphere and shadow are worked out from mesh bounds and
 * node on each call, so they follow changes to either.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"

namespace engine {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> material)
    : mesh(std::move(m)) {
    if (material) materials.push_back(std::move(material));
}

Material* MeshRenderer::material() const {
    return materialAt(0);
}

void MeshRenderer::setMaterial(std::shared_ptr<Material> material) {
    setMaterialAt(0, std::move(material));
}

Material* MeshRenderer::materialAt(std::size_t slot) const {
    return slot < materials.size() ? materials[slot].get() : nullptr;
}

void MeshRenderer::setMaterialAt(std::size_t slot, std::shared_ptr<Material> material) {
    // Slots skipped by the growth hold null, which materialAt returns just as for a slot past the
    // end.
    if (slot >= materials.size()) materials.resize(slot + 1);
    materials[slot] = std::move(material);
}

const std::shared_ptr<Mesh>& MeshRenderer::meshForPixels(float pixels) const {
    const Lod* best = nullptr;
    // The list may be in any order. With levels for 100 and 40 pixels, 30 picks the 40 level, 60
    // the 100 level and 150 the full mesh.
    for (const Lod& lod : lods)
        if (lod.mesh && pixels <= lod.maxPixels && (!best || lod.maxPixels < best->maxPixels))
            best = &lod;
    return best ? best->mesh : mesh;
}

bool MeshRenderer::isDrawn() const {
    return visible && mesh && !mesh->indices.empty() && isActiveAndEnabled();
}

glm::vec3 MeshRenderer::worldCenter() const {
    return node().transformPoint(mesh ? mesh->bounds.center : glm::vec3(0.0f));
}

float MeshRenderer::worldRadius() const {
    if (!mesh) return 0.0f;
    const glm::vec3 scale = glm::abs(node().lossyScale());
    // The largest axis scale keeps the whole mesh inside the sphere when the node is scaled
    // unevenly.
    return glm::length(mesh->bounds.extents) * std::max({scale.x, scale.y, scale.z});
}

float MeshRenderer::effectiveShadowRadius() const {
    if (shadowRadius > 0.0f || !mesh) return shadowRadius;
    // The footprint of the bounds seen from above, scaled like the node.
    const glm::vec3 e = mesh->bounds.extents * glm::abs(node().lossyScale());
    // Extents of 1 by 1 give about 1.2; a mesh without any footprint casts no round shadow.
    return std::max(e.x, e.z) > 0.0f ? std::sqrt(e.x * e.x + e.z * e.z) * 0.85f : 0.0f;
}

}  // namespace engine
