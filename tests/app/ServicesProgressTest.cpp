// Campaign runs against the real game-services store and server: what an act earns, what
// the cloud carries between two devices of one player, what reaches the disk before any
// quit, and what a report says it restored.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "../game/storage/TempFolder.h"
#include "app/BotSession.h"
#include "app/HeadlessRunner.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/services/RemoteServicesClient.h"
#include "engine/services/ServicesServer.h"
#include "engine/services/ServicesStore.h"
#include "engine/services/ServicesWire.h"
#include "engine/storage/DataFolder.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "game/PracticeScreen.h"
#include "scene/GameFlow.h"
#include "scene/GameScene.h"
#include "scene/GameScreen.h"
#include "services/GameServices.h"
#include "storage/CloudSave.h"
#include "storage/Storage.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using game::GameManager;
using Json = nlohmann::json;

// A data folder of the test's own; the game's statics and the connection go back after.
struct Folder {
    game::testing::TempFolder dir;
    Folder() { engine::DataFolder::setPath(dir.path()); }
    void use() const { engine::DataFolder::setPath(dir.path()); }
};

struct Reset {
    ~Reset() {
        GameManager::resetStatics();
        game::GameServices::setConnection({});
    }
};

Options campaign(double seconds) {
    Options o;
    o.headless = true;
    o.bot = "campaign";
    o.seed = 1;
    o.seconds = seconds;
    engine::Random::seed(1);
    return o;
}

Json parsed(const std::string& text) {
    Json j = Json::parse(text, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << text;
    return j;
}

// The account's cloud copy of the level progress, read as a device of the player reads it.
game::CloudSave::CloudData cloudOf(const std::string& url, const std::string& keyFile) {
    namespace services = engine::services;
    const auto key = services::ServicesWire::loadOrCreateKey(keyFile);
    services::RemoteServicesClient client(url, "ann", key.value_or(""));
    services::SavedGameMetadata game;
    services::Bytes blob;
    client.signIn([&](bool, const std::string&) {
        client.openSavedGame(
            "gameSave", [&](services::Status, const services::SavedGameMetadata& m) {
                game = m;
                client.readSavedGame(game,
                                     [&](services::Status, const services::Bytes& b) { blob = b; });
            });
    });
    for (int i = 0; i < 4; ++i) client.flush();
    const auto cloud = game::CloudSave::fromJson(std::string(blob.begin(), blob.end()));
    EXPECT_TRUE(cloud) << std::string(blob.begin(), blob.end());
    return cloud.value_or(game::CloudSave::CloudData{});
}

// The first two levels are won in this many seconds of the campaign with seed 1.
constexpr double TWO_LEVELS = 90.0;

// Acts of a campaign earn the catch-total and trick achievements beside the prop count's,
// and however many acts earn one, the service hears it once and the report lists it once.
TEST(ServicesProgress, ACampaignEarnsCatchAndTrickAchievementsEachReportedOnce) {
    Reset reset;
    Folder folder;
    const BotReport report = runBot(campaign(400.0));
    const Json services = parsed(report.services);
    ASSERT_TRUE(services.at("signedIn").get<bool>()) << report.services;
    const auto ids = services.at("achievements").get<std::vector<std::string>>();
    const std::set<std::string> distinct(ids.begin(), ids.end());
    EXPECT_EQ(distinct.size(), ids.size()) << report.services;
    for (const char* id : {"ach_catches_25", "ach_catches_50", "ach_props_3", "ach_props_4"})
        EXPECT_TRUE(distinct.count(id)) << id << " in " << report.services;
    EXPECT_TRUE(distinct.count("ach_cascade_other")) << report.services;
    // The store took exactly what the report lists.
    engine::services::ServicesStore store;
    ASSERT_TRUE(store.open(folder.dir.file("services.db")));
    EXPECT_EQ(store.rowCount("achievements"), static_cast<std::int64_t>(ids.size()));
}

// Two data folders of one player on one server: the levels the first device wins are done,
// with their stars, in the second device's very first run, without a restart.
TEST(ServicesProgress, ASecondDeviceOfThePlayerShowsTheLevelsTheFirstWonInItsFirstRun) {
    Reset reset;
    game::testing::TempFolder serverDir;
    engine::services::ServicesServer server;
    ASSERT_TRUE(server.open(serverDir.file("server.db")));
    const int port = server.bind("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    server.start();
    const std::string url = "http://127.0.0.1:" + std::to_string(port);
    game::GameServices::setConnection({url, "ann"});

    Folder first;
    const BotReport won = runBot(campaign(TWO_LEVELS));
    const Json wonLevels = parsed(won.progress).at("levels");
    ASSERT_EQ(wonLevels.at(0), "done") << won.progress;
    ASSERT_EQ(wonLevels.at(1), "done") << won.progress;
    GameManager::resetStatics();
    // The cloud holds the levels the list shows as finished.
    const game::CloudSave::CloudData cloud = cloudOf(url, first.dir.file("player.key"));
    EXPECT_EQ(cloud.level[0], 1);
    EXPECT_EQ(cloud.level[1], 1);

    Folder second;
    fs::copy_file(first.dir.file("player.key"), second.dir.file("player.key"));
    const BotReport fresh = runBot(campaign(5.0));
    const Json progress = parsed(fresh.progress);
    const Json firstStars = parsed(won.progress).at("stars");
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(progress.at("levels").at(k), "done") << k << " " << fresh.progress;
        EXPECT_EQ(progress.at("stars").at(k), 3) << k;
    }
    // The level under way on the first device shows its stars on the second.
    const int open = parsed(won.progress).at("level").get<int>() - 1;
    EXPECT_EQ(progress.at("stars").at(open), firstStars.at(open)) << fresh.progress;
    EXPECT_EQ(progress.at("levels").at(open), "unlocked");
    server.stop();
}

// The game killed at any moment after a win (no quit, no pause): the files on disk already
// hold every challenge won, so the next start has the level done.
TEST(ServicesProgress, AWonChallengeIsOnDiskBeforeAnyQuit) {
    Reset reset;
    Folder folder;
    int wonChallenges = 0;
    {
        engine::Scene scene;
        engine::VirtualClock clock;
        BotSession session(scene, campaign(TWO_LEVELS));
        ASSERT_TRUE(session.ok());
        const GameManager& gm = *session.gameScene().gameManager;
        const game::LevelManager* levels = gm.levelManager.get();
        ASSERT_NE(levels, nullptr);
        double last = clock.now();
        for (int frame = 0; frame < 60 * 120 && !levels->isDone(0); ++frame) {
            session.beforeFrame();
            clock.advance(1.0 / 60.0);
            scene.frame(clock.now() - last);
            last = clock.now();
            session.afterFrame();
            // After the first win and before the level's end, the disk has that challenge.
            if (wonChallenges == 0 && GameManager::gameData.ca[0] == 1) {
                wonChallenges = 1;
                EXPECT_EQ(game::Storage::load(gm.saveFile, gm.versionFile).ca[0], 1);
            }
        }
        ASSERT_TRUE(levels->isDone(0));
        EXPECT_EQ(wonChallenges, 1);
        // Read while the game still runs, as a kill would leave it.
        EXPECT_TRUE(game::Storage::load(gm.saveFile, gm.versionFile).l[0]);
    }
}

// What the player chose, saved by a window run: the report of the next headless run says
// it, and every kind of run's report carries its progress.
TEST(ServicesProgress, EveryReportCarriesTheProgressItRestored) {
    Reset reset;
    Folder folder;
    {
        engine::Scene scene;
        game::GameScene gs = game::buildGameScene(scene);
        game::GameScreen screen = game::buildGameScreen(scene, gs);
        game::buildGameFlow(scene, gs, screen);
        scene.frame(1.0 / 60);
        game::PracticeScreen& practice = *gs.gameManager->practiceScreen;
        practice.setNumberOfObjects(5);
        practice.selectKind(game::JugglerObject::Type::RING);
        GameManager::gameData.p = true;
        engine::Application::quit();
    }
    GameManager::resetStatics();
    const Json restored = parsed(runBot(campaign(1.0)).progress);
    EXPECT_EQ(restored.at("props"), 5) << restored;
    EXPECT_EQ(restored.at("prop"), static_cast<int>(game::JugglerObject::Type::RING)) << restored;
    GameManager::resetStatics();

    Options practice = campaign(1.0);
    practice.bot = "cascade";
    const Json bot = parsed(runBot(practice).progress);
    EXPECT_EQ(bot.at("state"), "PRACTICE") << bot;
}

}  // namespace
}  // namespace app
