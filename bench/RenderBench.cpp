// Frame cost of the OpenGL renderer at 1280x720 (under Xvfb this is Mesa's software
// rasteriser, the slowest place the game runs), and the time from start to the first
// finished frame. Needs a display: run under xvfb-run (pinned: taskset -c 0,1 xvfb-run ...).
//
// The practice case draws the autoplayer's act twice per iteration: once with the game's
// renderer, once with a minimal renderer that issues the same triangles in the same number
// of draw calls with the plainest shader there is. The iteration time is the game's frame;
// the counters give the baseline's frame and the ratio, measured side by side in one run,
// the drawing thread's share, and the process's resident memory at the end (the bench's
// own, with both renderers' copies of the meshes: the window's is measured on the window).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/BotSession.h"
#include "app/CommandLine.h"
#include "app/Window.h"
#include "app/WindowRunner.h"
#include "app/render/MeshCache.h"
#include "app/render/RenderTarget.h"
#include "app/render/Renderer.h"
#include "app/render/ShaderProgram.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "scene/GameScene.h"
#include "simulation/JugglerObject.h"
#include "tests/support/DemoStage.h"

namespace {

constexpr int W = 1280, H = 720;

struct Gl {
    std::unique_ptr<app::Window> window;
    std::unique_ptr<app::Renderer> renderer;
    std::unique_ptr<app::RenderTarget> target;
    int width = W, height = H;

    bool open(benchmark::State& state, int w = W, int h = H) {
        width = w;
        height = h;
        if (!app::Window::displayAvailable()) {
            state.SkipWithError("no display (run under xvfb-run)");
            return false;
        }
        app::Window::Settings s;
        s.width = w;
        s.height = h;
        s.hidden = true;
        s.vsync = false;
        window = std::make_unique<app::Window>(s);
        renderer = std::make_unique<app::Renderer>();
        target = std::make_unique<app::RenderTarget>(w, h, renderer->samples());
        return true;
    }
    void render(engine::Scene& scene) {
        renderer->render(scene, {target->framebuffer(), width, height});
        glFinish();  // count the rasterising, not just the submission
    }
    void frame(engine::Scene& scene) {
        scene.frame(1.0 / 60.0);
        render(scene);
    }
};

const char* const PLAIN_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uMvp;
out vec3 vNormal;
void main() {
    vNormal = aNormal;
    gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

const char* const PLAIN_FRAGMENT = R"(
in vec3 vNormal;
uniform vec3 uColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(uColor * (0.5 + 0.5 * normalize(vNormal).y), 1.0);
}
)";

// The least a renderer can do with the scene: one depth-tested pass, one uniform colour
// per sub-mesh, no multisampling; draw calls beyond the meshes' (shadows, text, interface)
// are matched with small quads.
class MinimalRenderer {
  public:
    explicit MinimalRenderer(int width = W, int height = H)
        : program_(PLAIN_VERTEX, PLAIN_FRAGMENT, "plain"),
          target_(width, height, 0),
          width_(width),
          height_(height) {
        const float quad[] = {-1, -1, 0, -0.98f, -1,     0, -0.98f, -0.98f, 0,
                              -1, -1, 0, -0.98f, -0.98f, 0, -1,     -0.98f, 0};
        glGenVertexArrays(1, &quadVao_);
        glGenBuffers(1, &quadVbo_);
        glBindVertexArray(quadVao_);
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
        glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
        glBindVertexArray(0);
    }
    ~MinimalRenderer() {
        glDeleteVertexArrays(1, &quadVao_);
        glDeleteBuffers(1, &quadVbo_);
    }
    MinimalRenderer(const MinimalRenderer&) = delete;
    MinimalRenderer& operator=(const MinimalRenderer&) = delete;

    int drawCalls = 0;
    long triangles = 0;

    // Without `meshes`, only the matched draw calls: for a frame whose interface hides the
    // stage, as the game's does then.
    void render(engine::Scene& scene, int matchDrawCalls, bool meshes = true) {
        drawCalls = 0;
        triangles = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer());
        glViewport(0, 0, width_, height_);
        glClearColor(0.2f, 0.2f, 0.22f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const engine::Camera* camera = engine::Camera::main(scene);
        if (!camera) return;
        const glm::mat4 viewProj = camera->viewProjectionMatrix(glm::vec2(width_, height_));
        eye_ = camera->node().position();
        pixelsPerMetre_ = app::Renderer::pixelsPerMetre(*camera, {0, width_, height_});
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        program_.use();
        // The game's view culling too: the same meshes reach the rasteriser.
        const app::Renderer::ViewVolume view(viewProj);
        for (engine::MeshRenderer* r : scene.findComponents<engine::MeshRenderer>()) {
            if (!meshes || !r->isDrawn() || !view.mayContain(r->worldCenter(), r->worldRadius()))
                continue;
            drawMesh(*r, viewProj);
        }
        // The game's shadows, texts and interface: as many draw calls again, each tiny.
        program_.set("uMvp", glm::mat4(1.0f));
        glBindVertexArray(quadVao_);
        while (drawCalls < matchDrawCalls) {
            glDrawArrays(GL_TRIANGLES, 0, 6);
            ++drawCalls;
            triangles += 2;
        }
        glBindVertexArray(0);
        glFinish();
    }

  private:
    void drawMesh(engine::MeshRenderer& r, const glm::mat4& viewProj) {
        // The game's level of detail, so that both draw the same triangles.
        const std::shared_ptr<engine::Mesh>& mesh = r.meshForPixels(app::Renderer::pixelsAcross(
            r.worldRadius(), glm::length(r.worldCenter() - eye_), pixelsPerMetre_));
        const app::MeshCache::Entry& gpu = meshes_.get(mesh);
        program_.set("uMvp", viewProj * r.node().localToWorld());
        glBindVertexArray(gpu.vao);
        for (std::size_t i = 0; i < mesh->subMeshCount(); ++i) {
            const engine::SubMesh sub = mesh->subMesh(i);
            if (sub.indexCount == 0) continue;
            const engine::Material* m =
                r.materialCount() ? r.materialAt(std::min(i, r.materialCount() - 1)) : nullptr;
            program_.set("uColor", m ? glm::vec3(m->color) : glm::vec3(0.8f));
            glDrawElements(
                GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                reinterpret_cast<const void*>(static_cast<std::uintptr_t>(sub.firstIndex) *
                                              sizeof(std::uint32_t)));
            ++drawCalls;
            triangles += sub.indexCount / 3;
        }
    }

    app::ShaderProgram program_;
    app::RenderTarget target_;
    int width_, height_;
    glm::vec3 eye_{0.0f};
    float pixelsPerMetre_ = 1.0f;
    app::MeshCache meshes_;
    GLuint quadVao_ = 0, quadVbo_ = 0;
};

// The process's resident memory now (VmRSS), in MB; 0 where there is no /proc.
double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

double millisecondsOf(const std::chrono::steady_clock::time_point& start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Renders the bot's act after `warmup` frames, the game's renderer and the minimal one side
// by side each iteration: the iteration time is the game's frame, the counters the rest.
void measureAct(benchmark::State& state, const app::Options& options, int warmup) {
    Gl gl;
    if (!gl.open(state)) return;
    MinimalRenderer baseline;
    engine::Scene scene;
    scene.input().setScreenSize(W, H);
    app::BotSession bot(scene, options);
    auto step = [&] {
        bot.beforeFrame();
        scene.frame(1.0 / 60.0);
        bot.afterFrame();
    };
    for (int i = 0; i < warmup; ++i) step();
    gl.render(scene);
    double gameMs = 0.0, baseMs = 0.0, submitMs = 0.0;
    long frames = 0;
    for (auto _ : state) {
        step();
        auto start = std::chrono::steady_clock::now();
        gl.renderer->render(scene, {gl.target->framebuffer(), W, H});
        submitMs += millisecondsOf(start);
        glFinish();  // count the rasterising, not just the submission
        const double game = millisecondsOf(start);
        start = std::chrono::steady_clock::now();
        baseline.render(scene, gl.renderer->stats().drawCalls);
        const double base = millisecondsOf(start);
        state.SetIterationTime(game / 1000.0);
        gameMs += game;
        baseMs += base;
        ++frames;
    }
    const auto& stats = gl.renderer->stats();
    state.counters["baseline_ms"] = baseMs / static_cast<double>(std::max(frames, 1L));
    state.counters["ratio"] = gameMs / std::max(baseMs, 1e-9);
    // The part of the frame spent on the drawing thread (on llvmpipe its vertex stage and
    // binning too): the rest is the rasteriser's threads.
    state.counters["submit_ms"] = submitMs / static_cast<double>(std::max(frames, 1L));
    state.counters["rss_mb"] = residentMegabytes();
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["baseTriangles"] = static_cast<double>(baseline.triangles);
    state.counters["dropped"] = bot.finished() ? 1 : 0;
}

// The autoplayer's practice act with N balls (cascade for odd counts, fountain for even).
void BM_PracticeFrame(benchmark::State& state) {
    app::Options options;
    options.props = static_cast<int>(state.range(0));
    options.bot = options.props % 2 ? "cascade" : "fountain";
    // Into the act, every prop in the air or in a hand.
    measureAct(state, options, 300);
}
BENCHMARK(BM_PracticeFrame)
    ->Arg(3)
    ->Arg(7)
    ->Arg(14)
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// A challenge on the circus stage, its audience round the ring: the campaign bot's third
// level, three balls in the air.
void BM_ChallengeFrame(benchmark::State& state) {
    app::Options options;
    options.bot = "campaign";
    measureAct(state, options, 4200);
}
BENCHMARK(BM_ChallengeFrame)->MinTime(2.0)->Unit(benchmark::kMillisecond)->UseManualTime();

// The same challenge frame with the character's coarse cuts (as played) and with every
// piece in full, in alternating rounds of one process: on a machine whose load swings
// from minute to minute, only frames measured side by side tell what the cuts save.
// The iteration time mixes both; the counters are each kind's median frame.
void BM_ChallengeCharacterDetail(benchmark::State& state) {
    Gl gl;
    if (!gl.open(state)) return;
    engine::Scene scene;
    scene.input().setScreenSize(W, H);
    app::Options options;
    options.bot = "campaign";
    app::BotSession bot(scene, options);
    auto step = [&] {
        bot.beforeFrame();
        scene.frame(1.0 / 60.0);
        bot.afterFrame();
    };
    for (int i = 0; i < 4200; ++i) step();
    engine::Node* juggler = scene.root().findInDescendants("Juggler");
    if (!juggler) {
        state.SkipWithError("no juggler on the stage");
        return;
    }
    gl.render(scene);
    std::vector<double> times[2];
    long frame = 0;
    for (auto _ : state) {
        step();
        const bool full = (frame++ / 10) % 2 == 1;
        // The character's own pieces, not the props it holds (their cuts are the props').
        std::vector<std::pair<engine::MeshRenderer*, std::vector<engine::MeshRenderer::Lod>>> cut;
        if (full)
            for (auto* r : juggler->getComponentsInChildren<engine::MeshRenderer>())
                if (!r->node().getComponentInParent<game::JugglerObject>())
                    cut.emplace_back(r, std::exchange(r->lods, {}));
        const auto start = std::chrono::steady_clock::now();
        gl.renderer->render(scene, {gl.target->framebuffer(), W, H});
        glFinish();
        const double ms = millisecondsOf(start);
        for (auto& [r, lods] : cut) r->lods = std::move(lods);
        times[full ? 1 : 0].push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    auto median = [](std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const double coarse = median(times[0]), whole = median(times[1]);
    state.counters["coarse_ms"] = coarse;
    state.counters["full_ms"] = whole;
    state.counters["saved_pct"] = whole > 0.0 ? 100.0 * (whole - coarse) / whole : 0.0;
}
BENCHMARK(BM_ChallengeCharacterDetail)
    ->MinTime(4.0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// A screen as the player opens it (--screen), the window upright or across, beside the
// minimal renderer with the same draw calls and triangles in the same run.
const char* const SCREENS[] = {"menu",      "levels", "practice", "description",
                               "customise", "editor", "patterns"};

void BM_ScreenFrame(benchmark::State& state) {
    const char* name = SCREENS[state.range(0)];
    const bool upright = state.range(1) != 0;
    const int w = upright ? H : W, h = upright ? W : H;
    state.SetLabel(std::string(name) + (upright ? " 720x1280" : " 1280x720"));
    Gl gl;
    if (!gl.open(state, w, h)) return;
    MinimalRenderer baseline(w, h);
    engine::Scene scene;
    scene.input().setScreenSize(w, h);
    app::Options options;
    options.screen = name;
    options.width = w;
    options.height = h;
    const auto bot = app::buildWindowScene(scene, options);
    // As the screenshot does: the screen's openings settle first.
    for (int i = 0; i < 120; ++i) scene.frame(1.0 / 60.0);
    gl.render(scene);
    double gameMs = 0.0, baseMs = 0.0;
    long frames = 0;
    for (auto _ : state) {
        scene.frame(1.0 / 60.0);
        auto start = std::chrono::steady_clock::now();
        gl.render(scene);
        const double game = millisecondsOf(start);
        start = std::chrono::steady_clock::now();
        baseline.render(scene, gl.renderer->stats().drawCalls, gl.renderer->stats().triangles > 0);
        baseMs += millisecondsOf(start);
        gameMs += game;
        ++frames;
        state.SetIterationTime(game / 1000.0);
    }
    state.counters["baseline_ms"] = baseMs / static_cast<double>(std::max(frames, 1L));
    state.counters["ratio"] = gameMs / std::max(baseMs, 1e-9);
    state.counters["drawCalls"] = gl.renderer->stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(gl.renderer->stats().triangles);
}
BENCHMARK(BM_ScreenFrame)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {0, 1}})
    ->MinTime(1.0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void BM_DemoStageFrame(benchmark::State& state) {
    Gl gl;
    if (!gl.open(state)) return;
    engine::Scene scene;
    scene.input().setScreenSize(W, H);
    support::DemoStage::build(scene, static_cast<int>(state.range(0)), "club");
    gl.frame(scene);
    for (auto _ : state) gl.frame(scene);
    state.counters["drawCalls"] = gl.renderer->stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(gl.renderer->stats().triangles);
}
BENCHMARK(BM_DemoStageFrame)->Arg(3)->Arg(9)->Unit(benchmark::kMillisecond)->UseRealTime();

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
