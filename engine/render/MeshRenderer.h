#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// Draws a mesh with the node's transform. Material slot i draws sub-mesh i. Copies
// made by instantiate share the mesh and the materials, as in the template.
class MeshRenderer final : public Component {
  public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);

    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
    bool visible = true;
    bool castShadows = true;
    // Metres; radius of the soft round shadow on the floor. 0 takes it from the bounds.
    float shadowRadius = 0.0f;
    // Coarser versions of `mesh` (the same sub-meshes, about the same bounds) for when it
    // covers few pixels: each serves while the mesh is at most `maxPixels` across on screen.
    struct Lod {
        std::shared_ptr<Mesh> mesh;
        float maxPixels = 0.0f;
    };
    std::vector<Lod> lods;
    // Colours for the mesh's vertex colours to pick from, for one mesh shared by many
    // renderers that differ only in colour (a crowd of a few figure shapes). When set, a
    // vertex colour with alpha below 1 takes slot round(alpha * 4) times its rgb; alpha 1
    // keeps the vertex's own colour. Up to four slots.
    std::vector<glm::vec4> palette;

    // Slot 0, or null when there is none.
    Material* material() const;
    void setMaterial(std::shared_ptr<Material> material);
    std::size_t materialCount() const { return materials.size(); }
    Material* materialAt(std::size_t slot) const;
    void setMaterialAt(std::size_t slot, std::shared_ptr<Material> material);

    // The mesh to draw when it is `pixels` across on screen: the coarsest level that still
    // serves at that size, else `mesh`.
    const std::shared_ptr<Mesh>& meshForPixels(float pixels) const;

    // Drawn this frame: enabled, visible, on an active node, with a mesh.
    bool isDrawn() const;
    // The mesh bounds' centre in world space, and the radius of the sphere round the bounds
    // at the node's scale (metres): what culling and the choice of level measure.
    glm::vec3 worldCenter() const;
    float worldRadius() const;
    // The shadow radius in use (metres).
    float effectiveShadowRadius() const;
};

}  // namespace engine
