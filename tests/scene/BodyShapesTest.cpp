#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "scene/BodyShapes.h"

namespace game {
namespace {

using engine::Mesh;

struct Shape {
    std::string name;
    std::function<std::shared_ptr<Mesh>()> make;
};

void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.name;
}

// The surface's own normal at each point: the area-weighted mean of the faces round it,
// seam copies of a point taken together.
std::vector<glm::vec3> surfaceNormals(const Mesh& m) {
    std::map<std::tuple<long, long, long>, glm::vec3> at;
    auto key = [](const glm::vec3& p) {
        return std::make_tuple(std::lround(p.x * 1e5), std::lround(p.y * 1e5),
                               std::lround(p.z * 1e5));
    };
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                        c = m.positions[m.indices[t + 2]];
        const glm::vec3 g = glm::cross(b - a, c - a);
        for (const glm::vec3& p : {a, b, c}) at[key(p)] += g;
    }
    std::vector<glm::vec3> out;
    for (const auto& p : m.positions) out.push_back(at[key(p)]);
    return out;
}

class BodyShapesTest : public ::testing::TestWithParam<Shape> {};

// Every shape is lit by its normals and culled by its winding: both must say the same as
// the surface, or a limb shows dark patches or holes. Shapes that are moved, flattened or
// flared after they are turned are the ones at risk.
TEST_P(BodyShapesTest, NormalsAreUnitFaceOutAndFollowTheSurface) {
    const auto m = GetParam().make();
    ASSERT_GT(m->triangleCount(), 0u);
    ASSERT_EQ(m->normals.size(), m->positions.size());
    const std::vector<glm::vec3> surface = surfaceNormals(*m);
    for (std::size_t i = 0; i < m->normals.size(); ++i) {
        ASSERT_NEAR(glm::length(m->normals[i]), 1.0f, 1e-4f) << i;
        if (glm::length(surface[i]) < 1e-9f) continue;
        // Creases (a hem's lip, the torso's shoulder) bend the mean a little off either side.
        EXPECT_GT(glm::dot(m->normals[i], glm::normalize(surface[i])), 0.85f) << "vertex " << i;
    }
    for (std::size_t t = 0; t + 2 < m->indices.size(); t += 3) {
        const auto a = m->indices[t], b = m->indices[t + 1], c = m->indices[t + 2];
        const glm::vec3 g =
            glm::cross(m->positions[b] - m->positions[a], m->positions[c] - m->positions[a]);
        ASSERT_GE(glm::dot(g, m->normals[a] + m->normals[b] + m->normals[c]), 0.0f)
            << "triangle " << t / 3 << " faces inwards";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, BodyShapesTest,
    ::testing::Values(Shape{"limb", [] { return BodyShapes::limb(0.05f, 0.04f, 0.29f); }},
                      Shape{"swollen_limb",
                            [] { return BodyShapes::limb(0.052f, 0.034f, 0.42f, 14, 0.012f); }},
                      Shape{"sleeve", [] { return BodyShapes::sleeve(0.058f, 0.052f, 0.13f); }},
                      Shape{"torso",
                            [] {
                                return BodyShapes::turned(BodyShapes::torso(0.0f, -0.1f, 0.13f),
                                                          {1.0f, 1.0f, 0.72f});
                            }},
                      Shape{"flared_skirt",
                            [] {
                                return BodyShapes::turned({{0.27f, -0.43f},
                                                           {0.262f, -0.34f},
                                                           {0.178f, -0.06f},
                                                           {0.147f, 0.1f},
                                                           {0.0f, 0.1f}},
                                                          {1.0f, 1.0f, 0.76f}, 28, 1.02f);
                            }},
                      Shape{"mitten", [] { return BodyShapes::mitten(true); }},
                      Shape{"shoe", [] { return BodyShapes::shoe(); }},
                      Shape{"hair_cap", [] { return BodyShapes::hairCap(0.123f, 100.0f, 45.0f); }}),
    [](const ::testing::TestParamInfo<Shape>& shape) { return shape.param.name; });

// Knees bent forward must stay under a skirt: fitted as deep as the top at the waist, it
// is round at the hem.
TEST(BodyShapesTest, AFlaredSkirtIsFittedAtTheWaistAndRoundAtTheHem) {
    const auto m = BodyShapes::turned(
        {{0.25f, -0.34f}, {0.19f, -0.12f}, {0.14f, 0.05f}, {0.133f, 0.08f}, {0.0f, 0.08f}},
        {1.0f, 1.0f, 0.76f}, 28, 1.0f);
    auto extent = [&](float y) {
        glm::vec2 half(0.0f);
        for (const auto& p : m->positions)
            if (std::abs(p.y - y) < 1e-4f) half = glm::max(half, glm::abs(glm::vec2(p.x, p.z)));
        return half;
    };
    const glm::vec2 waist = extent(0.05f), hem = extent(-0.34f);
    ASSERT_GT(waist.x, 0.0f);
    EXPECT_NEAR(hem.x, 0.25f, 1e-3f);
    EXPECT_NEAR(hem.y / hem.x, 1.0f, 0.01f);
    EXPECT_NEAR(waist.y / waist.x, 0.76f + (1.0f - 0.76f) * (0.08f - 0.05f) / 0.42f, 0.01f);
}

// Two limb segments meeting at a joint share its ball, so the upper one must reach a
// whole bottom radius past its length and the lower one start a top radius above it.
TEST(BodyShapesTest, ALimbEndsInBallsOfItsTwoRadii) {
    const auto m = BodyShapes::limb(0.05f, 0.04f, 0.29f);
    EXPECT_NEAR(m->bounds.max().y, 0.05f, 1e-4f);
    EXPECT_NEAR(m->bounds.min().y, -0.29f - 0.04f, 1e-4f);
    EXPECT_NEAR(m->bounds.extents.x, 0.05f, 1e-3f);
}

TEST(BodyShapesTest, AShoeStandsOnItsSoleInASecondMaterialSlot) {
    const auto m = BodyShapes::shoe();
    ASSERT_EQ(m->subMeshCount(), 2u);
    EXPECT_NEAR(m->bounds.min().y, -0.075f, 1e-3f);
    const engine::SubMesh sole = m->subMesh(1);
    float lowestUpper = 1.0f;
    for (std::uint32_t i = 0; i < m->subMesh(0).indexCount; ++i)
        lowestUpper = std::min(lowestUpper, m->positions[m->indices[i]].y);
    EXPECT_GT(sole.indexCount, 0u);
    EXPECT_GT(lowestUpper, -0.075f + 0.01f);  // the sole shows under the upper
}

}  // namespace
}  // namespace game
