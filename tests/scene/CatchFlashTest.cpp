/*
 * Steps a three-ball practice scene at a fixed 60 frames a second and reads the two hand rings,
 * found by node name among the scene's line renderers, through isDrawn(). One test lets a bot
 * juggle and tallies lit against dark samples. The other follows the starting hand's mark through
 * a switch of hands and a first throw.
 */
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/LineRenderer.h"
#include "game/Autoplayer.h"
#include "game/GameManager.h"
#include "game/PatternLibrary.h"
#include "scene/GameScene.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"
#include "tricks/TrickHandler.h"

namespace game {
namespace {

// Every catch lights a ring round the catching hand, which is gone again a moment later.
TEST(CatchFlashTest, ACatchFlashesARingRoundTheHandThatFadesAway) {
    engine::Scene scene;
    GameScene gs = buildGameScene(scene);
    ASSERT_TRUE(startPractice(gs, 3, JugglerObject::Type::BALL));
    Autoplayer bot(scene, *gs.juggler, *PatternLibrary::shared().forBot("cascade", 3),
                   JugglerObject::Type::BALL, gs.propTemplates);
    int flashing = 0, dark = 0;
    for (int frame = 0; frame < 600; ++frame) {
        bot.beforeFrame();
        scene.frame(1.0 / 60.0);
        bot.afterFrame();
        if (frame < 60) continue;  // past the props being dealt
        for (const auto* ring : scene.findComponents<engine::LineRenderer>(true)) {
            const std::string& name = ring->node().name();
            if (name != "CatchFlashLeft" && name != "CatchFlashRight") continue;
            if (!ring->isDrawn()) {
                ++dark;
                continue;
            }
            ++flashing;
            // getHand takes true for the left hand, so the ring's name picks the hand it is
            // measured against.
            const JuggleHand* hand = gs.juggler->getHand(name == "CatchFlashLeft");
            ASSERT_FALSE(ring->positions.empty());
            // The ring's points are compared with the hand's node position as they stand, so both
            // have to be in the same space.
            EXPECT_LT(glm::length(ring->positions.front() - hand->node().position()), 0.2f);
        }
    }
    ASSERT_GT(GameManager::catches, 5);
    EXPECT_GT(flashing, 0);
    // With both rings found, the 540 frames counted give 1080 samples, so fewer than 540 may be
    // lit.
    EXPECT_GT(dark, flashing);  // a short flash, not a steady light
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Before the first throw the starting hand is marked, and the mark moves with the choice.
TEST(CatchFlashTest, TheStartingHandIsMarkedUntilTheFirstThrow) {
    engine::Scene scene;
    GameScene gs = buildGameScene(scene);
    ASSERT_TRUE(startPractice(gs, 3, JugglerObject::Type::BALL));
    auto marked = [&](const char* name) {
        for (const auto* ring : scene.findComponents<engine::LineRenderer>(true))
            if (ring->node().name() == name) return ring->isDrawn();
        // A name that no ring has also reads as unmarked; the EXPECT_TRUE checks before and after
        // the switch cover both names.
        return false;
    };
    for (int frame = 0; frame < 90; ++frame) scene.frame(1.0 / 60.0);
    // Read before the switch, so from there on the starting hand is !left: if left is true, the
    // mark moves to CatchFlashRight and getHand(false) throws.
    const bool left = gs.juggler->startLeft;
    EXPECT_TRUE(marked(left ? "CatchFlashLeft" : "CatchFlashRight"));
    EXPECT_FALSE(marked(left ? "CatchFlashRight" : "CatchFlashLeft"));
    gs.juggler->switchStartingHand();
    for (int frame = 0; frame < 30; ++frame) scene.frame(1.0 / 60.0);
    EXPECT_TRUE(marked(left ? "CatchFlashRight" : "CatchFlashLeft"));

    gs.juggler->getHand(!left)->throwObject(TrickHandler::ThrowType::CROSS, 1.0f);
    for (int frame = 0; frame < 90; ++frame) scene.frame(1.0 / 60.0);
    EXPECT_FALSE(gs.juggler->pregame);
    EXPECT_FALSE(marked(left ? "CatchFlashRight" : "CatchFlashLeft"));
}

}  // namespace
}  // namespace game
