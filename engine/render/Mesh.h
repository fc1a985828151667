#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// Axis-aligned box in the mesh's own space.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};  // half the size along each axis
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }
};

// A range of the index list drawn with one material slot of the renderer.
struct SubMesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

// Triangle geometry, generated in code: the game ships no model files. Every triangle
// (a, b, c) has cross(b - a, c - a) pointing out of the shape; in the left-handed view
// that is clockwise on screen, which the renderer culls by. Rotational shapes turn about
// the local y axis and are centred on the origin unless their generator says otherwise.
class Mesh {
  public:
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;      // unit length, one per position
    std::vector<glm::vec4> colors;       // empty, or one per position (multiplies the material)
    std::vector<glm::vec2> uvs;          // empty, or one per position
    std::vector<std::uint32_t> indices;  // three per triangle
    // Material slot i draws subMeshes[i]; an empty list means one range over all indices.
    std::vector<SubMesh> subMeshes;
    Bounds bounds;

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
    std::size_t subMeshCount() const { return subMeshes.empty() ? 1 : subMeshes.size(); }
    SubMesh subMesh(std::size_t index) const;

    void recalculateBounds();
    // Smooth normals: every vertex gets the area-weighted mean of its triangles' normals.
    void recalculateNormals();
    // Call after editing the arrays of a mesh that has been drawn, so the renderer
    // uploads it again.
    void markModified() { ++revision_; }
    std::uint64_t revision() const { return revision_; }

    // --- generators ---
    // UV sphere: `segments` around the y axis, `rings` from pole to pole.
    static std::shared_ptr<Mesh> sphere(float radius, int segments = 24, int rings = 16);
    // Ring about the y axis: `majorRadius` to the tube's centre line, `minorRadius` of the tube.
    static std::shared_ptr<Mesh> torus(float majorRadius, float minorRadius, int majorSegments = 32,
                                       int minorSegments = 12);
    // Capsule along y; `height` is the whole length including both caps.
    static std::shared_ptr<Mesh> capsule(float radius, float height, int segments = 20,
                                         int capRings = 6);
    // Box of `size`, its edges rounded with `bevelRadius` (0: sharp) in `bevelSegments` steps.
    static std::shared_ptr<Mesh> box(const glm::vec3& size, float bevelRadius = 0.0f,
                                     int bevelSegments = 3);
    // Closed cylinder along y.
    static std::shared_ptr<Mesh> cylinder(float radius, float height, int segments = 24);
    // Flat disc in the xz plane facing +y (one-sided).
    static std::shared_ptr<Mesh> disc(float radius, int segments = 48);
    // Turns a profile of (radius, height) points about the y axis. A profile that starts
    // and ends on the axis (radius 0) gives a closed solid: the juggling club's body.
    static std::shared_ptr<Mesh> lathe(const std::vector<glm::vec2>& profile, int segments = 24);

  private:
    std::uint64_t revision_ = 0;
};

}  // namespace engine
