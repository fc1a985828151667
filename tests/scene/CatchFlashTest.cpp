#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Slider.h"
#include "game/Autoplayer.h"
#include "game/GameManager.h"
#include "scene/GameScene.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"

namespace game {
namespace {

// Every catch lights a ring round the catching hand, which is gone again a moment later.
TEST(CatchFlashTest, ACatchFlashesARingRoundTheHandThatFadesAway) {
    engine::Scene scene;
    GameScene gs = buildGameScene(scene);
    const auto schedule = Autoplayer::scheduleFor(Autoplayer::Pattern::Cascade, 3);
    gs.gameManager->heightUISlider->setValue(schedule.height);
    ASSERT_TRUE(startPractice(gs, 3, JugglerObject::Type::BALL));
    Autoplayer bot(scene, *gs.juggler, Autoplayer::Pattern::Cascade, 3);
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
            const JuggleHand* hand = gs.juggler->getHand(name == "CatchFlashLeft");
            ASSERT_FALSE(ring->positions.empty());
            EXPECT_LT(glm::length(ring->positions.front() - hand->node().position()), 0.2f);
        }
    }
    ASSERT_GT(GameManager::catches, 5);
    EXPECT_GT(flashing, 0);
    EXPECT_GT(dark, flashing);  // a short flash, not a steady light
}

}  // namespace
}  // namespace game
