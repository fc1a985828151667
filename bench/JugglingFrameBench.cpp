// Cost of one frame of the practice scene with fourteen props in the air, and the
// headless autoplayer's speed against real time.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/HeadlessRunner.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "scene/GameScene.h"
#include "simulation/Juggler.h"
#include "simulation/JugglerObject.h"

namespace {

void BM_FrameWith14PropsInTheAir(benchmark::State& state) {
    engine::Scene scene;
    game::GameScene gs = game::buildGameScene(scene);
    game::startPractice(gs, 14, game::JugglerObject::Type::CLUB);
    for (int i = 0; i < 60; ++i) scene.frame(1.0 / 60.0);
    // Without gravity the released props drift and spin in front of the character for
    // as long as the benchmark runs.
    engine::PhysicsWorld::of(scene).setGravity(glm::vec3(0.0f));
    for (int i = 0; i < game::Juggler::numberOfObjects; ++i) {
        game::JugglerObject* jo = gs.juggler->getObject(i);
        const float a = static_cast<float>(i) * 0.45f;
        jo->release(glm::vec3(0.05f * std::cos(a), 0.3f + 0.02f * static_cast<float>(i), 0.0f),
                    glm::vec3(0, 0, -8), i % 2 == 0);
    }
    for (auto _ : state) scene.frame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameWith14PropsInTheAir)->Unit(benchmark::kMicrosecond);

// Ten seconds of game time of a five-ball cascade; the real time it takes tells how many
// times faster than real time the headless run plays.
void BM_AutoplayerTenSeconds(benchmark::State& state) {
    app::Options o;
    o.headless = true;
    o.bot = "cascade";
    o.props = 5;
    o.seconds = 10.0;
    for (auto _ : state) benchmark::DoNotOptimize(app::runBot(o).catches);
    state.counters["game_s_per_run"] = 10.0;
}
BENCHMARK(BM_AutoplayerTenSeconds)->Unit(benchmark::kMillisecond);

}  // namespace
