#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"
#include "scene/GameScene.h"
#include "scene/GameScreen.h"

namespace game {
namespace {

// A first run is silent; the practice panel's switch turns the sound on for every source
// that already muted itself, and off again.
TEST(SoundSwitch, FollowsTheToggleAndReachesSourcesThatAreAlreadyMuted) {
    engine::Scene scene;
    const GameScene gs = buildGameScene(scene);
    buildGameScreen(scene, gs);
    scene.frame(1.0 / 60.0);
    ASSERT_FALSE(GameManager::soundEnabled());
    const auto sources = scene.findComponents<engine::AudioSource>(true);
    ASSERT_FALSE(sources.empty());

    auto* events = engine::EventSystem::current();
    ASSERT_NE(events, nullptr);
    const char* path = "GameScreen/Practice/Title/Sound/Switch";
    // What the player sees: the accent fill, and the knob on the right, only when on.
    engine::Node* sw = scene.find(path);
    ASSERT_NE(sw, nullptr);
    const auto* fill = sw->find("On")->getComponent<engine::Image>();
    const auto* knob = sw->find("Knob")->getComponent<engine::RectTransform>();
    const float width = sw->getComponent<engine::RectTransform>()->screenRect().width();
    ASSERT_GT(width, 0.0f);
    EXPECT_FALSE(fill->enabled());
    const float offAt = knob->screenRect().center().x;

    ASSERT_TRUE(events->click(path));
    scene.frame(1.0 / 60.0);
    EXPECT_TRUE(GameManager::soundEnabled());
    for (auto* s : scene.findComponents<engine::AudioSource>(true)) EXPECT_FALSE(s->mute());
    EXPECT_TRUE(fill->enabled());
    EXPECT_GT(knob->screenRect().center().x, offAt + width * 0.3f);

    ASSERT_TRUE(events->click(path));
    scene.frame(1.0 / 60.0);
    EXPECT_FALSE(GameManager::soundEnabled());
    for (auto* s : scene.findComponents<engine::AudioSource>(true)) EXPECT_TRUE(s->mute());
    EXPECT_FALSE(fill->enabled());
    EXPECT_FLOAT_EQ(knob->screenRect().center().x, offAt);
}

}  // namespace
}  // namespace game
