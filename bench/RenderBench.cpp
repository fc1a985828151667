// Frame cost of the OpenGL renderer at 1280x720 (under Xvfb this is Mesa's software
// rasteriser, the slowest place the game runs), and the time from start to the first
// finished frame. Needs a display: run under xvfb-run.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/DemoStage.h"
#include "app/Window.h"
#include "app/render/RenderTarget.h"
#include "app/render/Renderer.h"
#include "engine/core/Scene.h"
#include "scene/GameScene.h"

namespace {

constexpr int W = 1280, H = 720;

struct Gl {
    std::unique_ptr<app::Window> window;
    std::unique_ptr<app::Renderer> renderer;
    std::unique_ptr<app::RenderTarget> target;

    bool open(benchmark::State& state) {
        if (!app::Window::displayAvailable()) {
            state.SkipWithError("no display (run under xvfb-run)");
            return false;
        }
        app::Window::Settings s;
        s.width = W;
        s.height = H;
        s.hidden = true;
        s.vsync = false;
        window = std::make_unique<app::Window>(s);
        renderer = std::make_unique<app::Renderer>();
        target = std::make_unique<app::RenderTarget>(W, H);
        return true;
    }
    void frame(engine::Scene& scene) {
        scene.frame(1.0 / 60.0);
        renderer->render(scene, {target->framebuffer(), W, H});
        glFinish();  // count the rasterising, not just the submission
    }
};

void BM_DemoStageFrame(benchmark::State& state) {
    Gl gl;
    if (!gl.open(state)) return;
    engine::Scene scene;
    scene.input().setScreenSize(W, H);
    app::DemoStage::build(scene, static_cast<int>(state.range(0)), "club");
    gl.frame(scene);
    for (auto _ : state) gl.frame(scene);
    state.counters["drawCalls"] = gl.renderer->stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(gl.renderer->stats().triangles);
}
BENCHMARK(BM_DemoStageFrame)->Arg(3)->Arg(9)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PracticeSceneFrame(benchmark::State& state) {
    Gl gl;
    if (!gl.open(state)) return;
    engine::Scene scene;
    scene.input().setScreenSize(W, H);
    game::GameScene game = game::buildGameScene(scene);
    game::startPractice(game, static_cast<int>(state.range(0)), game::JugglerObject::Type::BALL);
    gl.frame(scene);
    for (auto _ : state) gl.frame(scene);
    state.counters["drawCalls"] = gl.renderer->stats().drawCalls;
    state.counters["shadows"] = gl.renderer->stats().shadows;
}
BENCHMARK(BM_PracticeSceneFrame)->Arg(3)->Arg(7)->Unit(benchmark::kMillisecond)->UseRealTime();

// Window, context, shaders, font, scene and one finished frame: what the player waits for.
void BM_StartToFirstFrame(benchmark::State& state) {
    if (!app::Window::displayAvailable()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    for (auto _ : state) {
        Gl gl;
        gl.open(state);
        engine::Scene scene;
        scene.input().setScreenSize(W, H);
        game::buildGameScene(scene);
        gl.frame(scene);
    }
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
