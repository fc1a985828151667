#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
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
    ASSERT_TRUE(events->click(path));
    EXPECT_TRUE(GameManager::soundEnabled());
    for (auto* s : scene.findComponents<engine::AudioSource>(true)) EXPECT_FALSE(s->mute());

    ASSERT_TRUE(events->click(path));
    EXPECT_FALSE(GameManager::soundEnabled());
    for (auto* s : scene.findComponents<engine::AudioSource>(true)) EXPECT_TRUE(s->mute());
}

}  // namespace
}  // namespace game
