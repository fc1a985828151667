#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "WindowGame.h"
#include "engine/services/ServicesStore.h"
#include "engine/storage/DataFolder.h"
#include "game/GameManager.h"
#include "game/LevelButton.h"
#include "game/LevelManager.h"
#include "services/GameServices.h"
#include "storage/CloudSave.h"

namespace game {
namespace {

using State = LevelButton::State;

// The account's saved game as another device left it, in the local store the game signs
// in to.
void leaveCloudProgress(const CloudSave::CloudData& cloud) {
    engine::services::ServicesStore store;
    ASSERT_TRUE(store.open(engine::DataFolder::file("services.db")));
    const auto player = store.localPlayer("Player");
    ASSERT_TRUE(player);
    const std::int64_t now = std::time(nullptr);
    const auto game = store.openSavedGame(*player, "gameSave", now);
    ASSERT_TRUE(game);
    const std::string json = CloudSave::toJson(cloud);
    const auto [status, meta] =
        store.commitSavedGame(*player, "gameSave", game->revision, "another device", 60000,
                              engine::services::Bytes(json.begin(), json.end()), now);
    ASSERT_EQ(status, engine::services::Status::Success);
}

struct FirstStart : testing::OwnDataFolder, testing::WindowGame {
    FirstStart() : WindowGame(720, 1280) {}
};

// Sign-in completes only after the start-up has drawn the level list (here: once the
// player accepts the privacy notice). The levels and stars the cloud brings show in the
// list at that moment, and open the levels after them.
TEST(CloudProgress, LevelsFinishedOnAnotherDeviceShowInTheLevelListWhenTheSignInCompletes) {
    FirstStart f;
    CloudSave::CloudData cloud;
    cloud.level[0] = cloud.level[1] = 1;
    cloud.ca[2] = 2;
    leaveCloudProgress(cloud);
    LevelManager& levels = *f.flow.levelManager;
    ASSERT_EQ(levels.getState(0), State::UNLOCKED);

    ASSERT_TRUE(f.press("Consent/Dialog/Panel/Accept"));
    GameServices::instance()->flush();
    f.frames(2);
    ASSERT_TRUE(CloudSave::isLoaded);
    EXPECT_TRUE(GameManager::gameData.l[1]);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(levels.getState(k), State::DONE) << k;
        EXPECT_EQ(levels.starsOf(k), 3) << k;
    }
    EXPECT_EQ(levels.starsOf(2), 2);
    for (int k = 2; k < 5; ++k) EXPECT_EQ(levels.getState(k), State::UNLOCKED) << k;
    EXPECT_EQ(levels.getState(5), State::LOCKED);
    EXPECT_EQ(levels.getLevel(), 3);
}

}  // namespace
}  // namespace game
