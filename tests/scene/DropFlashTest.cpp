/*
 * Plays a two-ball practice act frame by frame in a fully built scene, forces a drop and follows
 * the ring drawn for it. One helper looks up the visible ring by node name, and the test calls it
 * before the throw, just after the landing and twice later. The ring's radius and position are
 * compared between those moments, so the frame counts set the timing that is checked.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/LineRenderer.h"
#include "scene/GameScene.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"
#include "simulation/JugglerObject.h"
#include "tricks/TrickHandler.h"

namespace game {
namespace {

// Matches names that start with the prefix, since rfind from position 0 can only match there.
// Returns the first such ring being drawn, or null when none is.
const engine::LineRenderer* drawnDropRing(engine::Scene& scene) {
    for (const auto* ring : scene.findComponents<engine::LineRenderer>(true))
        if (ring->node().name().rfind("DropRing", 0) == 0 && ring->isDrawn()) return ring;
    return nullptr;
}

// A prop that lands ends the act with a ring spreading on the floor where it struck, which
// fades soon after while the prop stays in view on the floor.
TEST(DropFlashTest, ALandingSpreadsARingOnTheFloorThatFadesAway) {
    engine::Scene scene;
    GameScene gs = buildGameScene(scene);
    ASSERT_TRUE(startPractice(gs, 2, JugglerObject::Type::BALL));
    for (int frame = 0; frame < 60; ++frame) scene.frame(1.0 / 60.0);
    ASSERT_EQ(drawnDropRing(scene), nullptr) << "nothing has landed yet";

    // The other hand still holds its own prop, so it cannot catch this one.
    JuggleHand* hand = gs.juggler->getHand(gs.juggler->startLeft);
    ASSERT_GT(hand->getObjectCount(), 0);
    hand->throwObject(TrickHandler::ThrowType::CROSS, 1.0f);
    const JugglerObject* landed = nullptr;
    // Stops at the first landing, or after 600 frames, ten simulated seconds, so a prop that never
    // lands fails the assertion below.
    for (int frame = 0; frame < 600 && !landed; ++frame) {
        scene.frame(1.0 / 60.0);
        for (int i = 0; i < gs.juggler->getNumberOfObjects(); ++i)
            if (gs.juggler->getObject(i)->dropped) landed = gs.juggler->getObject(i);
    }
    ASSERT_NE(landed, nullptr);
    EXPECT_FALSE(gs.juggler->isJuggling());

    scene.frame(1.0 / 60.0);
    const engine::LineRenderer* ring = drawnDropRing(scene);
    ASSERT_NE(ring, nullptr);
    const float first = glm::length(ring->positions.front() - ring->node().position());
    for (const glm::vec3& p : ring->positions) EXPECT_NEAR(p.y, 0.0f, 0.05f) << "on the floor";
    const glm::vec3 at = landed->node().position();
    // Compares x and z only, leaving height out.
    EXPECT_LT(
        glm::length(glm::vec2(ring->node().position().x - at.x, ring->node().position().z - at.z)),
        0.5f);

    for (int frame = 0; frame < 15; ++frame) scene.frame(1.0 / 60.0);
    ring = drawnDropRing(scene);
    ASSERT_NE(ring, nullptr);
    EXPECT_GT(glm::length(ring->positions.front() - ring->node().position()), first) << "spreads";

    // With the 16 frames above, this is 136 frames after the landing was seen, about 2.3 seconds.
    for (int frame = 0; frame < 120; ++frame) scene.frame(1.0 / 60.0);
    EXPECT_EQ(drawnDropRing(scene), nullptr) << "a moment, not a mark left on the floor";
    EXPECT_TRUE(landed->node().activeInHierarchy()) << "the prop itself stays in view";
}

}  // namespace
}  // namespace game
