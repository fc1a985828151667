// What recording costs an act: ten seconds of the autoplayer's five-ball cascade, headless,
// with the recorder keeping the act (its frames, its commands and, at the end, the file in
// acts/) and with recording off. The two should be within a few per cent. Also the replay
// of that act from its recording.
#include <filesystem>
#include <memory>
#include <optional>

#include <benchmark/benchmark.h>

#include "app/BotSession.h"
#include "app/CommandLine.h"
#include "engine/core/Scene.h"
#include "engine/storage/DataFolder.h"
#include "input/ActInput.h"
#include "recording/ActRecorder.h"
#include "scene/ActReplay.h"

namespace {

constexpr int kFrames = 600;

app::Options cascade() {
    app::Options o;
    o.headless = true;
    o.bot = "cascade";
    o.props = 5;
    o.seed = 7;
    return o;
}

std::optional<game::ActRecording> juggleAct(benchmark::State& state, bool record) {
    state.PauseTiming();
    game::ActRecorder::enabled = record;
    auto scene = std::make_unique<engine::Scene>();
    auto session = std::make_unique<app::BotSession>(*scene, cascade());
    state.ResumeTiming();
    for (int i = 0; i < kFrames; ++i) {
        session->beforeFrame();
        scene->frame(1.0 / 60.0);
        session->afterFrame();
    }
    game::ActInput::of(*scene).endNow();
    state.PauseTiming();
    std::optional<game::ActRecording> act;
    if (const auto* recorder = scene->system<game::ActRecorder>()) act = recorder->lastAct();
    session.reset();
    scene.reset();
    game::ActRecorder::enabled = true;
    state.ResumeTiming();
    return act;
}

void useScratchFolder() {
    static const std::string dir = [] {
        const auto path = std::filesystem::temp_directory_path() / "jugglestage-recording-bench";
        std::filesystem::create_directories(path);
        return path.string();
    }();
    engine::DataFolder::setPath(dir);
}

void BM_ActRecorded(benchmark::State& state) {
    useScratchFolder();
    for (auto _ : state) benchmark::DoNotOptimize(juggleAct(state, true));
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_ActRecorded)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_ActUnrecorded(benchmark::State& state) {
    useScratchFolder();
    for (auto _ : state) benchmark::DoNotOptimize(juggleAct(state, false));
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_ActUnrecorded)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The act played again from its recording, the whole of ActReplay::play (the game is built
// afresh for it).
void BM_ActReplay(benchmark::State& state) {
    useScratchFolder();
    std::optional<game::ActRecording> act;
    for (auto _ : state) {
        if (!act) act = juggleAct(state, true);
        benchmark::DoNotOptimize(game::ActReplay::play(*act));
    }
}
BENCHMARK(BM_ActReplay)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
