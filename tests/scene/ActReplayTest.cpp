#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../game/storage/TempFolder.h"
#include "engine/core/Scene.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Slider.h"
#include "game/Autoplayer.h"
#include "game/GameManager.h"
#include "game/PatternLibrary.h"
#include "input/ActInput.h"
#include "recording/ActRecorder.h"
#include "scene/ActReplay.h"
#include "scene/GameScene.h"
#include "scene/GameScreen.h"
#include "simulation/Juggler.h"

namespace game {
namespace {

struct Juggled {
    std::optional<ActRecording> act;
    std::string path;
};

// One practice act by the autoplayer, with the frame times jittered as a busy machine's are
// and, now and then, a throw of the player's own in the middle of the pattern, so that some
// acts go on and some end in a drop. Returns the act the recorder kept.
Juggled juggle(std::mt19937& rng, const std::string& pattern, int props, int frames) {
    engine::Scene scene;
    GameScene gs = buildGameScene(scene);
    buildGameScreen(scene, gs);
    const PatternLibrary::Entry* entry = PatternLibrary::shared().forBot(pattern, props);
    if (!entry) return {};
    if (!startPractice(gs, props, JugglerObject::Type::BALL, false)) return {};
    Autoplayer bot(scene, *gs.juggler, *entry, JugglerObject::Type::BALL, gs.propTemplates);
    std::uniform_real_distribution<double> frameTime(1.0 / 90.0, 1.0 / 40.0);
    std::uniform_int_distribution<int> meddle(0, 150);
    ActInput& input = ActInput::of(scene);
    for (int i = 0; i < frames && !bot.dropped(); ++i) {
        bot.beforeFrame();
        if (meddle(rng) == 0)
            input.throwObject(meddle(rng) % 2 == 0, TrickHandler::ThrowType::CROSS, 1.0f);
        scene.frame(frameTime(rng));
        bot.afterFrame();
    }
    input.endNow();
    const ActRecorder* recorder = scene.system<ActRecorder>();
    if (!recorder) return {};
    return {recorder->lastAct(), recorder->lastPath()};
}

// The recording is all a replay needs: for acts of every kind of pattern and count, with
// noisy timing, drops or none, the replay's report is the act's, byte for byte.
// Each test keeps its acts in a folder of its own.
class ActReplayTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::DataFolder::setPath(folder.path()); }
    testing::TempFolder folder;
};

TEST_F(ActReplayTest, ReplayingARecordedActGivesTheActsReport) {
    struct Pick {
        const char* pattern;
        int props;
    };
    const std::vector<Pick> picks = {{"cascade", 3}, {"cascade", 5}, {"fountain", 4},
                                     {"shower", 3},  {"box", 4},     {"half-box", 3},
                                     {"552", 4},     {"one-hand", 2}};
    std::mt19937 rng(20270104);
    int drops = 0;
    int catches = 0;
    for (int n = 0; n < 200; ++n) {
        const Pick& pick = picks[static_cast<std::size_t>(n) % picks.size()];
        if (!PatternLibrary::shared().forBot(pick.pattern, pick.props)) continue;
        // Short acts, two to four seconds: the first catches come after about one and a half.
        const int frames = std::uniform_int_distribution<int>(110, 220)(rng);
        const Juggled live = juggle(rng, pick.pattern, pick.props, frames);
        ASSERT_TRUE(live.act) << "act " << n << " was not kept";
        const ActReplay::Result replay = ActReplay::play(*live.act);
        ASSERT_TRUE(replay.error.empty()) << replay.error;
        EXPECT_EQ(replay.report, live.act->report)
            << "act " << n << ": " << pick.pattern << " with " << pick.props;
        EXPECT_TRUE(replay.identical);
        drops += live.act->report.find("\"result\": \"dropped\"") != std::string::npos;
        catches += live.act->report.find("\"catches\": 0,") == std::string::npos;
    }
    // The acts are worth comparing: some dropped, many caught something.
    EXPECT_GT(drops, 10);
    EXPECT_GT(catches, 60);
}

// The file is what the replay reads: the act read back from acts/ is the one recorded, and
// the folder keeps the last twenty acts and the best one per kind and count.
TEST_F(ActReplayTest, KeepsTheLastTwentyActsAndTheBestOne) {
    const std::string dir = ActRecorder::folder();
    std::mt19937 rng(7);
    Juggled last;
    for (int n = 0; n < ActRecorder::KEEP_RECENT + 2; ++n) last = juggle(rng, "cascade", 3, 120);
    ASSERT_TRUE(last.act);
    std::string error;
    const auto read = ActRecording::load(last.path, &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, *last.act);
    int recent = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        recent += entry.path().filename().string().rfind("act-", 0) == 0;
    EXPECT_EQ(recent, ActRecorder::KEEP_RECENT);
    EXPECT_FALSE(std::filesystem::exists(dir + "/act-000001.jsact"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/act-000022.jsact"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/best-ball-3.jsact"));
}

}  // namespace
}  // namespace game
