/*
 * Covers the data that decides what gets drawn: which mesh detail level fits a size on screen,
 * when renderers count as drawn, how large a shadow is, and how materials are stored and shared.
 * The tests set fields on components and read back the answers, without drawing anything. Text and
 * line components are held to the same question of having something to show.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Text3D.h"

namespace {

using engine::Material;
using engine::Mesh;
using engine::MeshRenderer;

// A level serves sizes up to and including its limit, and the smallest limit that still fits wins.
// With limits 10 and 30, a size of 10 takes low, 10.5 takes mid and 31 falls back to the full
// mesh.
TEST(MeshRenderer, TheCoarsestLevelThatServesTheSizeOnScreenIsDrawn) {
    engine::Scene scene;
    auto& r = scene.createNode("Ball").addComponent<MeshRenderer>(Mesh::sphere(0.1f, 24, 16),
                                                                  std::make_shared<Material>());
    const auto full = r.mesh, mid = Mesh::sphere(0.1f, 12, 8), low = Mesh::sphere(0.1f, 8, 6);
    EXPECT_EQ(r.meshForPixels(1.0f), full);  // no levels: always the mesh
    // Listed out of order on purpose: the choice does not depend on it.
    r.lods = {{low, 10.0f}, {mid, 30.0f}};
    const struct {
        float pixels;
        std::shared_ptr<Mesh> expect;
    } cases[] = {{0.0f, low},  {10.0f, low},  {10.5f, mid},
                 {30.0f, mid}, {31.0f, full}, {500.0f, full}};
    for (const auto& c : cases) EXPECT_EQ(r.meshForPixels(c.pixels), c.expect) << c.pixels;
    // At 40 pixels this level's limit of 50 would fit, so the null mesh has to be skipped in
    // favour of the full one.
    r.lods.push_back({nullptr, 50.0f});  // an empty level is never drawn
    EXPECT_EQ(r.meshForPixels(40.0f), full);
}

TEST(MeshRenderer, DrawnOnlyWhenVisibleEnabledActiveAndGivenAMesh) {
    engine::Scene scene;
    auto& node = scene.createNode("Ball");
    auto& r = node.addComponent<MeshRenderer>(Mesh::sphere(0.1f), std::make_shared<Material>());
    EXPECT_TRUE(r.isDrawn());
    // Each switch is turned off alone and then restored, so every false result has a single cause.
    r.visible = false;
    EXPECT_FALSE(r.isDrawn());
    r.visible = true;
    r.setEnabled(false);
    EXPECT_FALSE(r.isDrawn());
    r.setEnabled(true);
    node.setActive(false);
    EXPECT_FALSE(r.isDrawn());
    node.setActive(true);
    // A mesh object that exists but holds no geometry, which is a different case from a null
    // pointer.
    r.mesh = std::make_shared<Mesh>();
    EXPECT_FALSE(r.isDrawn());
}

TEST(MeshRenderer, ShadowRadiusComesFromTheScaledBoundsUnlessSet) {
    engine::Scene scene;
    auto& node = scene.createNode("Ring");
    node.setLocalScale(glm::vec3(2.0f));
    auto& r = node.addComponent<MeshRenderer>(Mesh::box({0.3f, 1.0f, 0.4f}), nullptr);
    // The footprint from above: half-diagonal of 0.3 × 0.4, doubled by the scale, a little inside.
    EXPECT_NEAR(r.effectiveShadowRadius(), 2.0f * 0.25f * 0.85f, 1e-4f);
    r.shadowRadius = 0.12f;
    // A radius set by hand is taken as it is; the node's scale of 2 does not apply.
    EXPECT_FLOAT_EQ(r.effectiveShadowRadius(), 0.12f);
    node.setPosition({1.0f, 2.0f, 3.0f});
    EXPECT_NEAR(glm::length(r.worldCenter() - glm::vec3(1.0f, 2.0f, 3.0f)), 0.0f, 1e-5f);
}

TEST(MeshRenderer, MaterialSlotsGrowOnDemandAndCopiesShareMaterials) {
    engine::Scene scene;
    auto& node = scene.createNode("Club");
    auto& r = node.addComponent<MeshRenderer>();
    EXPECT_EQ(r.material(), nullptr);
    auto band = std::make_shared<Material>(glm::vec4(1, 0, 0, 1));
    // Writing slot 2 of an empty list makes three slots and leaves the skipped ones null. Reading
    // past the end gives null and does not grow the list.
    r.setMaterialAt(2, band);
    EXPECT_EQ(r.materialCount(), 3u);
    EXPECT_EQ(r.materialAt(1), nullptr);
    EXPECT_EQ(r.materialAt(2), band.get());
    EXPECT_EQ(r.materialAt(7), nullptr);

    auto& copy = scene.instantiate(node);
    band->color = glm::vec4(0, 0, 1, 1);  // recolouring the shared material shows on both
    EXPECT_EQ(copy.getComponent<MeshRenderer>()->materialAt(2)->color, glm::vec4(0, 0, 1, 1));
}

TEST(Material, TransparencyFollowsAlphaOfBothPatternColours) {
    Material m(glm::vec4(1.0f));
    EXPECT_FALSE(m.transparent());
    m.secondaryColor.w = 0.5f;
    EXPECT_FALSE(m.transparent());  // a solid material never shows its second colour
    m.pattern = Material::Pattern::Bands;
    EXPECT_TRUE(m.transparent());
    m.secondaryColor.w = 1.0f;
    // The second colour is opaque again by now, so the result must come from the alpha set here.
    m.setAlpha(0.3f);
    EXPECT_TRUE(m.transparent());
}

TEST(RenderData, TextAndLinesDrawOnlyWithSomethingToShow) {
    engine::Scene scene;
    auto& node = scene.createNode("Spot");
    node.setPosition({0.0f, 2.0f, 0.0f});
    auto& text = node.addComponent<engine::Text3D>();
    EXPECT_FALSE(text.isDrawn());
    text.text = "Cascade";
    EXPECT_TRUE(text.isDrawn());
    text.alpha = 0.0f;
    EXPECT_FALSE(text.isDrawn());

    auto& line = node.addComponent<engine::LineRenderer>();
    // A single point makes no segment, so at least two are needed.
    line.setPositions({{0, 0, 0}});
    EXPECT_FALSE(line.isDrawn());
    line.setPositions({{0, 0, 0}, {1, 0, 0}});
    EXPECT_TRUE(line.isDrawn());
    EXPECT_EQ(line.worldPositions()[1], glm::vec3(1, 0, 0));
    line.useWorldSpace = false;
    // In local space the node's position is added: (1, 0, 0) + (0, 2, 0) = (1, 2, 0).
    EXPECT_EQ(line.worldPositions()[1], glm::vec3(1, 2, 0));
}

}  // namespace
