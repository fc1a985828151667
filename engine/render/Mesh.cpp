/*
 * Builds triangle meshes from formulas. A generator describes each vertex by its row and column,
 * addGrid appends the sheet to the mesh, and finish then orients the triangles, drops the empty
 * ones, renumbers the vertices and measures the bounds. Capsule, cylinder, disc and lathe only
 * prepare a 2D profile and leave the rest to revolve, while box lays six sheets into one mesh
 * before a single finish. The recalculate methods work on whatever the arrays hold at the time of
 * the call.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

namespace engine {
namespace {

constexpr float PI = 3.14159265358979323846f;

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

// Pushes to all three arrays together, so one index serves position, normal and uv alike.
void addVertex(Mesh& m, const Vertex& v) {
    m.positions.push_back(v.position);
    m.normals.push_back(v.normal);
    m.uvs.push_back(v.uv);
}

// A (rows + 1) × (cols + 1) sheet of vertices with two triangles per cell. Which way a
// triangle faces is settled later by its normals, so the callers need not care.
void addGrid(Mesh& m, int rows, int cols, const std::function<Vertex(int, int)>& vertexAt) {
    // Indices start after the vertices already there, which lets box append several sheets to one
    // mesh.
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    for (int i = 0; i <= rows; ++i)
        for (int j = 0; j <= cols; ++j) addVertex(m, vertexAt(i, j));
    const auto stride = static_cast<std::uint32_t>(cols + 1);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) {
            // a and b are neighbours in row i, c and d lie below them in the next row. With cols =
            // 2 the stride is 3, so cell (1, 0) of a first sheet has a = 3, b = 4, c = 6, d = 7
            // and gives triangles 3 4 6 and 4 7 6.
            const std::uint32_t a =
                base + static_cast<std::uint32_t>(i) * stride + static_cast<std::uint32_t>(j);
            const std::uint32_t b = a + 1, c = a + stride, d = c + 1;
            m.indices.insert(m.indices.end(), {a, b, c, b, d, c});
        }
    }
}

// Drops triangles without area (poles, zero-length profile steps) and turns every other
// one so that it faces the way its vertex normals say.
void finish(Mesh& m) {
    // Starts inside out, so the first position sets both corners.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const auto& p : m.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const float scale = m.positions.empty() ? 1.0f : glm::length(hi - lo);
    // The squared cross product grows with the fourth power of length, so the limit does too and
    // tiny and huge meshes are treated alike. A diagonal of 2 gives 1.6e-11: triangles whose cross
    // product is at most 4e-6 long go.
    const float minArea2 = 1e-12f * scale * scale * scale * scale;
    std::vector<std::uint32_t> kept;
    kept.reserve(m.indices.size());
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        std::uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        const glm::vec3 g =
            glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        // With <= a triangle of exactly zero area goes even when the whole mesh is a single point
        // and the limit is 0.
        if (glm::dot(g, g) <= minArea2) continue;
        const glm::vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
        // Swapping two corners reverses the facing. The vertex normals must therefore be right
        // before finish runs; they are the only hint of which side is out.
        if (glm::dot(g, n) < 0.0f) std::swap(b, c);
        kept.insert(kept.end(), {a, b, c});
    }
    m.indices = std::move(kept);

    // Pole and axis copies that only served dropped triangles go.
    std::vector<std::int64_t> remap(m.positions.size(), -1);
    // Vertices get new numbers in the order the kept triangles first use them, and -1 marks those
    // not used. Kept indices 4 2 7 2 9 7 become 0 1 2 1 3 2.
    std::uint32_t used = 0;
    for (auto& i : m.indices) {
        if (remap[i] < 0) remap[i] = used++;
        i = static_cast<std::uint32_t>(remap[i]);
    }
    // Only positions, normals and uvs move to the new numbering. Colours or sub-mesh ranges set
    // before this point would no longer match.
    std::vector<glm::vec3> positions(used), normals(used);
    std::vector<glm::vec2> uvs(m.uvs.empty() ? 0 : used);
    for (std::size_t v = 0; v < remap.size(); ++v) {
        if (remap[v] < 0) continue;
        const auto to = static_cast<std::size_t>(remap[v]);
        positions[to] = m.positions[v];
        normals[to] = m.normals[v];
        if (!uvs.empty()) uvs[to] = m.uvs[v];
    }
    m.positions = std::move(positions);
    m.normals = std::move(normals);
    m.uvs = std::move(uvs);
    // Has to come after the compaction, so that the bounds cover just the vertices still in use.
    m.recalculateBounds();
}

// Turns a profile of (radius, height) points with their 2D normals about the y axis.
std::shared_ptr<Mesh> revolve(const std::vector<glm::vec2>& points,
                              const std::vector<glm::vec2>& normals, int segments) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(segments, 3);
    const int rows = static_cast<int>(points.size()) - 1;
    // A single point or none spans no surface; the mesh stays empty.
    if (rows < 1) return m;
    // Column `segments` lies where column 0 does but has u = 1 instead of 0. Sharing one vertex
    // would squeeze the whole texture backwards into the last cell.
    addGrid(*m, rows, segments, [&](int i, int j) {
        const float phi = 2.0f * PI * static_cast<float>(j) / static_cast<float>(segments);
        const float c = std::cos(phi), s = std::sin(phi);
        const glm::vec2 p = points[static_cast<std::size_t>(i)];
        const glm::vec2 n = normals[static_cast<std::size_t>(i)];
        return Vertex{glm::vec3(p.x * c, p.y, p.x * s),
                      glm::normalize(glm::vec3(n.x * c, n.y, n.x * s)),
                      glm::vec2(static_cast<float>(j) / static_cast<float>(segments),
                                static_cast<float>(i) / static_cast<float>(rows))};
    });
    finish(*m);
    return m;
}

}  // namespace

// An index past the end takes the last range: with three sub-meshes, index 7 gives number 2.
// Without any sub-meshes, each index gives the whole list.
SubMesh Mesh::subMesh(std::size_t index) const {
    if (subMeshes.empty()) return SubMesh{0, static_cast<std::uint32_t>(indices.size())};
    return subMeshes[std::min(index, subMeshes.size() - 1)];
}

void Mesh::recalculateBounds() {
    // front() needs at least one position, so an empty mesh gets zero bounds at the origin.
    if (positions.empty()) {
        bounds = Bounds{};
        return;
    }
    glm::vec3 lo = positions.front(), hi = positions.front();
    for (const auto& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds.center = (lo + hi) * 0.5f;
    bounds.extents = (hi - lo) * 0.5f;
}

void Mesh::recalculateNormals() {
    // The cross product is as long as twice the triangle's area, so summing it without normalising
    // gives large triangles their greater weight. Vertices that share a place but not an index are
    // not merged, which keeps hard edges hard and lets seams show.
    std::vector<glm::vec3> sum(positions.size(), glm::vec3(0.0f));
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const auto a = indices[t], b = indices[t + 1], c = indices[t + 2];
        const glm::vec3 g = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        sum[a] += g;
        sum[b] += g;
        sum[c] += g;
    }
    normals.resize(positions.size());
    for (std::size_t i = 0; i < sum.size(); ++i) {
        const float len = glm::length(sum[i]);
        // A vertex without triangles, or whose triangles cancel out, would divide by zero; it gets
        // straight up instead.
        normals[i] = len > 0.0f ? sum[i] / len : glm::vec3(0, 1, 0);
    }
}

std::shared_ptr<Mesh> Mesh::sphere(float radius, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    // Row 0 is the top pole and the last row the bottom one. All vertices of a pole row fall
    // together, so one triangle of each cell there has no area and finish drops it. The sine of PI
    // is not exactly 0 in float, which is why finish needs a tolerance and not a test for zero.
    addGrid(*m, rings, segments, [&](int i, int j) {
        const float theta = PI * static_cast<float>(i) / static_cast<float>(rings);
        const float phi = 2.0f * PI * static_cast<float>(j) / static_cast<float>(segments);
        const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta),
                          std::sin(theta) * std::sin(phi));
        // On a sphere about the origin the normal is also the direction of the point. The
        // texture's v runs from 1 at the top to 0 at the bottom.
        return Vertex{n * radius, n,
                      glm::vec2(static_cast<float>(j) / static_cast<float>(segments),
                                1.0f - static_cast<float>(i) / static_cast<float>(rings))};
    });
    finish(*m);
    return m;
}

std::shared_ptr<Mesh> Mesh::torus(float majorRadius, float minorRadius, int majorSegments,
                                  int minorSegments) {
    auto m = std::make_shared<Mesh>();
    majorSegments = std::max(majorSegments, 3);
    minorSegments = std::max(minorSegments, 3);
    // Rows go round the tube by psi, columns round the y axis by phi. At psi = 0 a point lies
    // majorRadius + minorRadius from the axis, half a turn on majorRadius - minorRadius. Both
    // directions close on themselves, so both have a doubled seam.
    addGrid(*m, minorSegments, majorSegments, [&](int i, int j) {
        const float psi = 2.0f * PI * static_cast<float>(i) / static_cast<float>(minorSegments);
        const float phi = 2.0f * PI * static_cast<float>(j) / static_cast<float>(majorSegments);
        const glm::vec3 radial(std::cos(phi), 0.0f, std::sin(phi));
        const glm::vec3 n = radial * std::cos(psi) + glm::vec3(0, 1, 0) * std::sin(psi);
        return Vertex{radial * majorRadius + n * minorRadius, n,
                      glm::vec2(static_cast<float>(j) / static_cast<float>(majorSegments),
                                static_cast<float>(i) / static_cast<float>(minorSegments))};
    });
    finish(*m);
    return m;
}

std::shared_ptr<Mesh> Mesh::capsule(float radius, float height, int segments, int capRings) {
    capRings = std::max(capRings, 1);
    // Half the length of the straight part: radius 0.5 and height 2 leave 0.5, so y runs from -1
    // to 1. A height below twice the radius gives 0 and hence a full sphere, taller than asked.
    const float straight = std::max(height * 0.5f - radius, 0.0f);
    std::vector<glm::vec2> points, normals;
    for (int cap = 0; cap < 2; ++cap) {
        for (int k = 0; k <= capRings; ++k) {
            // Bottom cap from the pole up to the equator, then the top one onwards.
            const float t = static_cast<float>(k) / static_cast<float>(capRings);
            // The angle climbs from -90 to 0 degrees, then from 0 to 90; six cap rings make steps
            // of 15. The equator comes twice, once per cap, and the row between the two is the
            // straight wall. Without a straight part that row has no area and finish drops it.
            const float a = cap == 0 ? (t - 1.0f) * PI * 0.5f : t * PI * 0.5f;
            const glm::vec2 n(std::cos(a), std::sin(a));
            const float y = cap == 0 ? -straight : straight;
            points.emplace_back(radius * n.x, y + radius * n.y);
            normals.push_back(n);
        }
    }
    // The cosine of a right angle comes out slightly off 0 in float; this puts both poles exactly
    // on the axis.
    points.front().x = points.back().x = 0.0f;
    return revolve(points, normals, segments);
}

std::shared_ptr<Mesh> Mesh::box(const glm::vec3& size, float bevelRadius, int bevelSegments) {
    auto m = std::make_shared<Mesh>();
    const glm::vec3 h = glm::abs(size) * 0.5f;
    // The bevel can take at most half of the shortest side. At that limit the flat middle along
    // that axis shrinks to nothing, and finish removes its empty cells.
    const float r = std::clamp(bevelRadius, 0.0f, std::min({h.x, h.y, h.z}));
    const int b = std::max(bevelSegments, 1);
    // Grid lines along one axis: the flat middle plus, when rounded, the bevel band
    // spaced so that the turned-over vertices sit at even angles.
    auto linesFor = [&](float half) {
        std::vector<float> lines;
        if (r <= 0.0f) return std::vector<float>{-half, half};
        const float inner = half - r;
        // Each face covers 45 degrees of the rounding and its neighbour the other 45. With half =
        // 1, r = 0.3 and three steps the lines beyond the middle fall at 0.7, 0.78, 0.873 and 1.
        for (int k = b; k >= 0; --k)
            lines.push_back(
                -inner - r * std::tan(static_cast<float>(k) / static_cast<float>(b) * PI * 0.25f));
        for (int k = 0; k <= b; ++k)
            lines.push_back(
                inner + r * std::tan(static_cast<float>(k) / static_cast<float>(b) * PI * 0.25f));
        return lines;
    };
    const std::vector<float> lines[3] = {linesFor(h.x), linesFor(h.y), linesFor(h.z)};
    const glm::vec3 inner = h - glm::vec3(r);
    for (int axis = 0; axis < 3; ++axis) {
        // The two axes that span the face, taken in turn: axis 1 (y) gives u = 2 (z) and v = 0
        // (x).
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (const float side : {-1.0f, 1.0f}) {
            const auto& lu = lines[u];
            const auto& lv = lines[v];
            // Each face has vertices of its own. On a sharp box that keeps the normals flat; on a
            // rounded one the copies along a shared border agree in place and normal, so no crease
            // shows.
            addGrid(*m, static_cast<int>(lv.size()) - 1, static_cast<int>(lu.size()) - 1,
                    [&](int i, int j) {
                        glm::vec3 p(0.0f);
                        p[axis] = side * h[axis];
                        p[u] = lu[static_cast<std::size_t>(j)];
                        p[v] = lv[static_cast<std::size_t>(i)];
                        glm::vec3 n(0.0f);
                        n[axis] = side;
                        if (r > 0.0f) {
                            // core is the nearest point of the box shrunk by r, and the surface
                            // lies r away from it. With h = 1 and r = 0.3 the point (1, 1, 0) has
                            // core (0.7, 0.7, 0) and moves to about (0.912, 0.912, 0). Along the
                            // face's own axis p is always r beyond the core, so the normalised
                            // vector is never zero.
                            const glm::vec3 core = glm::clamp(p, -inner, inner);
                            n = glm::normalize(p - core);
                            p = core + n * r;
                        }
                        return Vertex{
                            p, n,
                            glm::vec2(static_cast<float>(j) / static_cast<float>(lu.size() - 1),
                                      static_cast<float>(i) / static_cast<float>(lv.size() - 1))};
                    });
        }
    }
    finish(*m);
    return m;
}

std::shared_ptr<Mesh> Mesh::cylinder(float radius, float height, int segments) {
    const float y = height * 0.5f;
    // Repeated rim points with different normals keep the edges sharp.
    const std::vector<glm::vec2> points = {{0, -y},     {radius, -y}, {radius, -y},
                                           {radius, y}, {radius, y},  {0, y}};
    // One normal per point above: bottom, wall, top. The rows between repeated rim points have no
    // area and vanish in finish.
    const std::vector<glm::vec2> normals = {{0, -1}, {0, -1}, {1, 0}, {1, 0}, {0, 1}, {0, 1}};
    return revolve(points, normals, segments);
}

std::shared_ptr<Mesh> Mesh::disc(float radius, int segments) {
    // The profile runs from the axis to the rim with both normals up, and finish winds the
    // triangles to match.
    return revolve({{0, 0}, {radius, 0}}, {{0, 1}, {0, 1}}, segments);
}

std::shared_ptr<Mesh> Mesh::lathe(const std::vector<glm::vec2>& profileIn, int segments) {
    std::vector<glm::vec2> profile = profileIn;
    // Also keeps the front() and back() below valid.
    if (profile.size() < 2) return std::make_shared<Mesh>();
    // Normals point outwards when the profile climbs; take either direction.
    if (profile.front().y > profile.back().y) std::reverse(profile.begin(), profile.end());
    // A negative radius would turn the surface through the axis to the other side, so it is held
    // at 0.
    for (auto& p : profile) p.x = std::max(p.x, 0.0f);

    const std::size_t n = profile.size();
    auto stepNormal = [&](std::size_t i) -> std::optional<glm::vec2> {
        const glm::vec2 d = profile[i + 1] - profile[i];
        const float len = glm::length(d);
        if (len < 1e-7f) return std::nullopt;
        // The step turned a quarter clockwise: a climb (0, 2) gives (1, 0), outwards, and a step
        // away from the axis (1, 0) gives (0, -1), down.
        return glm::vec2(d.y, -d.x) / len;
    };
    std::vector<glm::vec2> normals(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The first point has no step before it and the last none after it, so each takes the
        // normal of its single neighbour.
        const auto before = i > 0 ? stepNormal(i - 1) : std::nullopt;
        const auto after = i + 1 < n ? stepNormal(i) : std::nullopt;
        // A point repeated in the profile is a hard edge: each copy keeps its own side.
        const bool repeatedBefore = i > 0 && !before;
        const bool repeatedAfter = i + 1 < n && !after;
        glm::vec2 sum(0.0f);
        // Unit normals are added, so both steps count the same however long they are.
        if (before && !repeatedAfter) sum += *before;
        if (after && !repeatedBefore) sum += *after;
        // Copies of a repeated point arrive with a zero sum and get the normal of their one real
        // step here. In (0,0) (1,0) (1,0) (1,2) the second point gets (0, -1) and the third (1,
        // 0). A profile that doubles back cancels too and keeps the earlier step; a point with no
        // real step at all faces outwards.
        if (glm::length(sum) < 1e-7f) sum = before ? *before : after ? *after : glm::vec2(1, 0);
        normals[i] = glm::normalize(sum);
        // At a tip on the axis a slanted normal would differ for each column; straight down or up
        // makes them agree.
        if (profile[i].x < 1e-6f && (i == 0 || i + 1 == n))
            normals[i] = glm::vec2(0.0f, i == 0 ? -1.0f : 1.0f);
    }
    return revolve(profile, normals, segments);
}

}  // namespace engine
