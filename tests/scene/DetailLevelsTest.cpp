#include <string>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameManager.h"
#include "scene/BodyShapes.h"
#include "scene/DetailLevels.h"
#include "scene/GameScene.h"
#include "simulation/Juggler.h"

namespace game {
namespace {

// Pixels across that the renderer measures for `r` when drawn at `pixelsPerMetre`.
float pixelsAt(const engine::MeshRenderer& r, float pixelsPerMetre) {
    return 2.0f * r.worldRadius() * pixelsPerMetre;
}

TEST(DetailLevels, ACutKeepsAShareOfTheSegmentsAndNeverFallsBelowThree) {
    struct Case {
        float share;
        int full, expected;
    } const cases[] = {{1.0f, 14, 14}, {0.6f, 14, 8}, {0.6f, 24, 14}, {0.6f, 4, 3}, {0.1f, 20, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(BodyShapes::Detail{c.share}(c.full), c.expected) << c.share << " of " << c.full;
    EXPECT_EQ(BodyShapes::Detail{}(16), 16);
}

// Every character's pieces, worn or put away: each one of any size has a coarse cut with
// the same material slots and the same outline (a level that shrank or grew would pop
// when the camera moves), far fewer triangles, drawn on a stage and never in a close-up.
TEST(DetailLevels, EveryCharacterPieceHasACoarseCutForTheStageOnly) {
    engine::Scene scene;
    GameScene gs = buildGameScene(scene);
    // A figure on the stage in a wide window is drawn at about 190 pixels per metre, in
    // the dressing room at 240 and more (its face at over 1000).
    constexpr float STAGE = 190.0f, CLOSE_UP = 240.0f;
    int pieces = 0;
    for (const auto& juggler : gs.gameManager->jugglers) {
        engine::Node* model = juggler->node().findInDescendants("Model");
        ASSERT_NE(model, nullptr);
        for (auto* r : model->getComponentsInChildren<engine::MeshRenderer>(true)) {
            const engine::Mesh& full = *r->mesh;
            if (full.triangleCount() <= 12) continue;  // a plain box: nothing to cut
            const std::string name = r->node().name();
            ++pieces;
            ASSERT_EQ(r->lods.size(), 1u) << name;
            const engine::Mesh& coarse = *r->lods[0].mesh;
            EXPECT_EQ(coarse.subMeshCount(), full.subMeshCount()) << name;
            EXPECT_LT(coarse.triangleCount() * 10, full.triangleCount() * 7) << name;
            // The outline within a tenth of the piece's size (a few hundredths of a pixel
            // at the stage's sizes) and nowhere grown out of the full shape's bounds.
            const float tolerance = 0.1f * glm::length(full.bounds.size());
            EXPECT_LT(glm::length(coarse.bounds.size() - full.bounds.size()), tolerance) << name;
            EXPECT_LT(glm::length(coarse.bounds.center - full.bounds.center), tolerance) << name;
            EXPECT_EQ(r->meshForPixels(pixelsAt(*r, STAGE)).get(), &coarse) << name;
            EXPECT_EQ(r->meshForPixels(pixelsAt(*r, CLOSE_UP)).get(), &full) << name;
        }
    }
    // The mannequin's own parts and the garments, hair, face and extras of all three.
    EXPECT_GT(pieces, 3 * 50);
}

}  // namespace
}  // namespace game
