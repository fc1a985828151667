/*
 * Checks generated meshes as geometry: vertex and triangle counts, closed surfaces, outward
 * normals, enclosed volume and bounds. Helpers weld duplicate vertices, match edges and sum signed
 * volumes, and a table of shapes runs through them in one parameterised test. Separate tests cover
 * lathe profiles given in either direction, recalculated normals and submesh ranges.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <tuple>

#include "engine/render/Mesh.h"

namespace {

using engine::Mesh;

// Vertices that share a position are one point of the surface (seams duplicate them).
std::vector<int> weld(const Mesh& m) {
    // Keys are positions rounded to a grid of 1e-5, so tiny float differences between seam copies
    // do not split a point.
    std::map<std::tuple<long, long, long>, int> ids;
    std::vector<int> out;
    for (const auto& p : m.positions) {
        const auto key =
            std::make_tuple(std::lround(p.x * 1e5), std::lround(p.y * 1e5), std::lround(p.z * 1e5));
        // For a known position emplace keeps the old entry and returns its id. A new position gets
        // the current map size, so ids run 0, 1, 2 and so on.
        out.push_back(ids.emplace(key, static_cast<int>(ids.size())).first->second);
    }
    return out;
}

// Closed and consistently wound: every directed edge is matched by exactly one edge
// running the other way.
::testing::AssertionResult isClosed(const Mesh& m) {
    const auto id = weld(m);
    // Counts how often each edge is walked in each direction. In a closed surface two neighbouring
    // triangles walk their common edge in opposite directions.
    std::map<std::pair<int, int>, int> directed;
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        for (int k = 0; k < 3; ++k) {
            // The modulo closes the triangle: the edges are 0-1, 1-2 and 2-0.
            const int a = id[m.indices[t + k]], b = id[m.indices[t + (k + 1) % 3]];
            if (a == b) return ::testing::AssertionFailure() << "degenerate triangle " << t / 3;
            ++directed[{a, b}];
        }
    }
    for (const auto& [edge, count] : directed) {
        const auto back = directed.find({edge.second, edge.first});
        // A missing reverse edge means a hole or a flipped neighbour; a count above one means that
        // triangles overlap or disagree in winding.
        if (count != 1 || back == directed.end() || back->second != 1)
            return ::testing::AssertionFailure()
                   << "edge " << edge.first << "-" << edge.second << " used " << count
                   << " times, reverse " << (back == directed.end() ? 0 : back->second);
    }
    return ::testing::AssertionSuccess();
}

// Outward: the normals agree with the winding and point away from the centre.
void expectUnitOutwardNormals(const Mesh& m, const std::string& name) {
    ASSERT_EQ(m.normals.size(), m.positions.size()) << name;
    for (const auto& n : m.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f) << name;
    // Sums the signed volumes of tetrahedra spanned by the origin and each triangle. Triangles
    // wound to face outwards make the total positive on a closed mesh.
    double volume = 0.0;
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                        c = m.positions[m.indices[t + 2]];
        const glm::vec3 g = glm::cross(b - a, c - a);
        const glm::vec3 n =
            m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
        // Compares the winding's face normal with the sum of the three vertex normals. Zero is
        // allowed, so a triangle without area does not fail here.
        ASSERT_GE(glm::dot(g, n), 0.0f) << name << " triangle " << t / 3 << " faces inwards";
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    // On an open mesh the sum depends on where the origin lies, so its sign proves nothing.
    if (isClosed(m)) {
        EXPECT_GT(volume, 0.0) << name;
    }
}

// One row of the table: a generator and the figures its mesh must match. The counts include seam
// duplicates, since they are compared with the unwelded mesh.
struct Shape {
    std::string name;
    std::function<std::shared_ptr<Mesh>()> make;
    std::size_t vertices;
    std::size_t triangles;
    bool closed;
    double volume;  // expected enclosed volume, 0 to skip
};

// GoogleTest finds this by argument-dependent lookup and prints the shape's name in place of its
// raw bytes.
void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.name;
}

class MeshShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(MeshShapes, CountsClosednessAndNormals) {
    const Shape& s = GetParam();
    const auto m = s.make();
    EXPECT_EQ(m->vertexCount(), s.vertices);
    EXPECT_EQ(m->triangleCount(), s.triangles);
    // Checked before the helpers run, because they use the indices to address the vertex arrays
    // without a check.
    for (auto i : m->indices) ASSERT_LT(i, m->vertexCount());
    EXPECT_EQ(static_cast<bool>(isClosed(*m)), s.closed) << isClosed(*m).message();
    expectUnitOutwardNormals(*m, s.name);
    if (s.volume > 0.0) {
        double volume = 0.0;
        for (std::size_t t = 0; t < m->indices.size(); t += 3)
            volume +=
                glm::dot(m->positions[m->indices[t]], glm::cross(m->positions[m->indices[t + 1]],
                                                                 m->positions[m->indices[t + 2]])) /
                6.0;
        // Flat facets only approximate the curved formulas, so 5 percent is allowed.
        EXPECT_NEAR(volume, s.volume, s.volume * 0.05) << s.name;
    }
}

constexpr double PI = 3.14159265358979323846;

// Counts follow the grid behind each shape. The sphere has 48 + 1 columns, the extra one for the
// seam, and 32 + 1 rings; each pole ring has one vertex fewer, giving 49 * 33 - 2 = 1615. Its pole
// bands hold one triangle per segment and the others two, hence 2 * 48 * 31 = 2976. The torus has
// seams both ways and no poles: 41 * 17.
INSTANTIATE_TEST_SUITE_P(
    Generators, MeshShapes,
    ::testing::Values(Shape{"sphere", [] { return Mesh::sphere(0.5f, 48, 32); }, 49 * 33 - 2,
                            2 * 48 * 31, true, 4.0 / 3.0 * PI * 0.125},
                      Shape{"coarseSphere", [] { return Mesh::sphere(1.0f, 3, 2); }, 4 * 3 - 2,
                            2 * 3 * 1, true, 0},
                      Shape{"torus", [] { return Mesh::torus(0.15f, 0.02f, 40, 16); }, 41 * 17,
                            2 * 40 * 16, true, 2.0 * PI* PI * 0.15 * 0.02 * 0.02},
                      Shape{"capsule", [] { return Mesh::capsule(0.1f, 0.5f, 32, 8); }, 18 * 33 - 2,
                            4 * 32 * 8, true, PI * 0.01 * 0.3 + 4.0 / 3.0 * PI * 0.001},
                      Shape{"capsuleAllCaps", [] { return Mesh::capsule(0.1f, 0.2f, 16, 4); },
                            10 * 17 - 2, 2 * 16 * 7, true, 0},
                      Shape{"box",
                            [] {
                                // Corners are not shared between faces, so each face keeps its own
                                // flat normal: 6 * 4 = 24 vertices.
                                return Mesh::box({1.0f, 2.0f, 3.0f});
                            },
                            24, 12, true, 6.0},
                      Shape{"roundedBox",
                            [] {
                                // The volume is a 0.8 core of 0.512, six slabs of 0.8 * 0.8 * 0.1,
                                // twelve quarter cylinders equal to three whole ones of length
                                // 0.8, and eight corners forming one sphere of radius 0.1: about
                                // 0.976 in all.
                                return Mesh::box({1.0f, 1.0f, 1.0f}, 0.1f, 3);
                            },
                            6 * 8 * 8, 6 * 2 * 7 * 7, true,
                            0.512 + 0.2 * 3 * 0.64 + PI * 0.01 * 2.4 + 4.0 / 3.0 * PI * 0.001},
                      Shape{"cylinder", [] { return Mesh::cylinder(0.5f, 2.0f, 64); }, 6 * 65 - 2,
                            4 * 64, true, PI * 0.25 * 2.0},
                      Shape{"disc", [] { return Mesh::disc(1.0f, 12); }, 2 * 13 - 1, 12, false, 0},
                      Shape{"club",
                            [] {
                                // Six profile points make five bands. The first and last touch the
                                // axis and need one triangle per segment, the middle three need
                                // two: 20 * 8 = 160.
                                return Mesh::lathe({{0.0f, 0.0f},
                                                    {0.02f, 0.0f},
                                                    {0.015f, 0.2f},
                                                    {0.045f, 0.38f},
                                                    {0.03f, 0.5f},
                                                    {0.0f, 0.5f}},
                                                   20);
                            },
                            6 * 21 - 2, 20 * (1 + 2 + 2 + 2 + 1), true, 0},
                      Shape{"openLathe",
                            [] {
                                // This profile never reaches the axis, so both ends stay open and
                                // the closedness check must fail.
                                return Mesh::lathe({{0.1f, 0.0f}, {0.1f, 1.0f}}, 8);
                            },
                            2 * 9, 2 * 8, false, 0}),
    [](const auto& test) { return test.param.name; });

TEST(Mesh, BoundsFollowTheShape) {
    const auto box = Mesh::box({1.0f, 2.0f, 3.0f}, 0.2f);
    // Rounding cuts into the box instead of adding to it, so the extents remain half of the
    // requested size.
    EXPECT_NEAR(box->bounds.extents.x, 0.5f, 1e-5f);
    EXPECT_NEAR(box->bounds.extents.y, 1.0f, 1e-5f);
    EXPECT_NEAR(box->bounds.extents.z, 1.5f, 1e-5f);
    EXPECT_NEAR(glm::length(box->bounds.center), 0.0f, 1e-5f);

    const auto club = Mesh::lathe({{0.0f, 0.0f}, {0.04f, 0.2f}, {0.0f, 0.5f}}, 16);
    EXPECT_NEAR(club->bounds.min().y, 0.0f, 1e-6f);
    EXPECT_NEAR(club->bounds.max().y, 0.5f, 1e-6f);
    EXPECT_NEAR(club->bounds.extents.x, 0.04f, 1e-5f);
}

TEST(Mesh, LatheTakesTheProfileEitherWayUp) {
    const auto up = Mesh::lathe({{0.0f, 0.0f}, {0.1f, 0.1f}, {0.0f, 0.3f}}, 12);
    // The same points from top to bottom. Without an allowance for direction, this order would
    // wind the triangles inwards.
    const auto down = Mesh::lathe({{0.0f, 0.3f}, {0.1f, 0.1f}, {0.0f, 0.0f}}, 12);
    EXPECT_TRUE(isClosed(*down));
    expectUnitOutwardNormals(*down, "down");
    EXPECT_EQ(up->triangleCount(), down->triangleCount());
}

TEST(Mesh, RecalculatedNormalsOfASpherePointOutwards) {
    auto m = Mesh::sphere(2.0f, 16, 12);
    // Dropping the generator's normals makes sure the loop sees only recalculated ones.
    m->normals.clear();
    m->recalculateNormals();
    for (std::size_t i = 0; i < m->positions.size(); ++i) {
        // Seam copies only see their own triangles, so allow a loose match there.
        EXPECT_GT(glm::dot(m->normals[i], glm::normalize(m->positions[i])), 0.7f) << i;
    }
}

TEST(Mesh, SubMeshesDefaultToTheWholeIndexList) {
    auto m = Mesh::box({1, 1, 1});
    EXPECT_EQ(m->subMeshCount(), 1u);
    EXPECT_EQ(m->subMesh(0).indexCount, m->indices.size());
    // A box has 12 * 3 = 36 indices, so two ranges of 18 split it into halves of six triangles
    // each.
    m->subMeshes = {{0, 18}, {18, 18}};
    EXPECT_EQ(m->subMeshCount(), 2u);
    EXPECT_EQ(m->subMesh(1).firstIndex, 18u);
    EXPECT_EQ(m->subMesh(5).firstIndex, 18u);  // past the end: the last range
}

}  // namespace
