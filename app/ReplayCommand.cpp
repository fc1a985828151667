/*
 * Loads a recorded act and plays it again in one of four ways: as an animated GIF, a single
 * picture, a printed report or in a window. The three that draw build a Stage, which sets the
 * scene up for the picture's size and starts the act on it, then step the scene by the recorded
 * length of each frame, not by real time. The report goes through ActReplay::play instead and
 * opens no window. The result is the exit code, and failed turns a reason into a line on stderr
 * and the code 1.
 */
#include "app/ReplayCommand.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include <unistd.h>

#include <SDL.h>

#include "app/GifAnimation.h"
#include "app/InputMapper.h"
#include "app/OffscreenRenderer.h"
#include "app/Screenshot.h"
#include "app/Window.h"
#include "app/WindowRunner.h"
#include "app/render/Renderer.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "input/ActInput.h"
#include "recording/ActAnalysis.h"
#include "scene/ActReplay.h"
#include "scene/DropReview.h"
#include "scene/GameScene.h"
#include "scene/GameScreen.h"

namespace app {
namespace {

int failed(const Options& options, const std::string& why) {
    std::fprintf(stderr, "jugglestage: %s: %s\n", options.replayFile.c_str(), why.c_str());
    return 1;
}

// The analysis is fed during the same pass that makes the act's report, so --why only chooses
// which text is printed. Printing comes before the identical check: a replay that differs still
// shows its text on stdout, then exits with 1.
int report(const Options& options, const game::ActRecording& act) {
    game::ActAnalysis analysis;
    const game::ActReplay::Result result = game::ActReplay::play(
        act, [&analysis](std::uint32_t frame, double t) { analysis.afterFrame(frame, t); });
    if (!result.error.empty()) return failed(options, result.error);
    analysis.finish();
    if (options.why)
        std::printf("%s\n", analysis.json().c_str());
    else
        std::printf("%s\n", result.report.c_str());
    if (!result.identical)
        return failed(options, "the replay's report differs from the recorded act's");
    return 0;
}

// The act on a scene of its own, as the window shows it.
struct Stage {
    // Declared first so that it is destroyed last, after the members built on it.
    engine::Scene scene;
    game::GameScene gameScene;
    game::GameScreen screen;
    // A constructor has no result to return, so a failed start leaves its reason here, and callers
    // must check it before the first frame.
    std::string error;
    Stage(const game::ActRecording& act, int width, int height) {
        scene.input().setScreenSize(width, height);
        gameScene = game::buildGameScene(scene);
        screen = game::buildGameScreen(scene, gameScene);
        game::ActInput::of(scene).setListener(nullptr);
        error = game::ActReplay::start(gameScene, act);
    }
};

int screenshot(const Options& options, const game::ActRecording& act) {
    OffscreenRenderer picture(options.width, options.height);
    if (!picture.valid()) return 1;
    Stage stage(act, options.width, options.height);
    if (!stage.error.empty()) return failed(options, stage.error);
    const std::uint32_t total = act.frameCount();
    // --frames is capped at the act's length: 500 asked of a 300-frame act plays 300.
    const std::uint32_t frames =
        options.framesChosen ? std::min<std::uint32_t>(options.frames, total) : total;
    game::ActAnalysis analysis;
    double t = 0.0;
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double seconds = game::ActReplay::frameSeconds(act, i);
        stage.scene.frame(seconds);
        t += seconds;
        analysis.afterFrame(i, t);
        // --why: the moment of the drop, when the prop meets the floor.
        if (options.why && analysis.droppedProp() >= 0) break;
    }
    if (options.why) {
        analysis.finish();
        if (stage.screen.canvas)
            game::DropReview::show(stage.scene, *stage.screen.canvas, analysis, t);
        stage.scene.frame(0.0);
    }
    picture.draw(stage.scene);
    if (!writePng(options.screenshot, picture.width(), picture.height(), picture.pixels()))
        return 1;
    engine::log::info("screenshot: wrote " + options.screenshot);
    return 0;
}

// The last ANIMATION_SECONDS of the act (all of a shorter one) as an animated GIF at 20
// frames a second, rendered off-screen at --size, with a progress bar on a terminal.
constexpr double ANIMATION_SECONDS = 10.0;
constexpr int ANIMATION_CENTISECONDS = 5;

void progress(double share) {
    if (!isatty(fileno(stderr))) return;
    const int filled = static_cast<int>(share * 30.0 + 0.5);
    std::fprintf(stderr, "\ranimation: [%-30s] %3d%%", std::string(filled, '#').c_str(),
                 static_cast<int>(share * 100.0 + 0.5));
    if (share >= 1.0) std::fputc('\n', stderr);
}

int animation(const Options& options, const game::ActRecording& act) {
    OffscreenRenderer picture(options.width, options.height);
    if (!picture.valid()) return 1;
    Stage stage(act, options.width, options.height);
    if (!stage.error.empty()) return failed(options, stage.error);
    double length = 0.0;
    for (const auto& run : act.frames) length += run.seconds * run.count;
    // A 25-second act is pictured from 15.0, a 4-second one from 0.0.
    const double from = std::max(0.0, length - ANIMATION_SECONDS);
    GifAnimation gif(options.width, options.height);
    double t = 0.0;
    double shot = from;
    const std::uint32_t total = act.frameCount();
    for (std::uint32_t i = 0; i < total; ++i) {
        const double seconds = game::ActReplay::frameSeconds(act, i);
        stage.scene.frame(seconds);
        t += seconds;
        // Every frame is simulated, but only one that reaches the next shot time is drawn. At 60
        // frames a second, shots 0.05 s apart take every third frame; the small allowance keeps
        // rounding in the summed t from pushing a picture one frame late.
        if (t + 1e-9 < shot) continue;
        shot += ANIMATION_CENTISECONDS / 100.0;
        picture.draw(stage.scene);
        if (!gif.addFrame(picture.pixels(), ANIMATION_CENTISECONDS)) return 1;
        // length equals from only when the act lasts no time at all, and the division would then
        // be by zero.
        progress(length > from ? (t - from) / (length - from) : 1.0);
    }
    if (!gif.write(options.animation)) return 1;
    engine::log::info("animation: wrote " + options.animation + " (" +
                      std::to_string(gif.frames()) + " frames)");
    return 0;
}

// The act on screen at the pace it was juggled, then the stage as it goes on after it.
int watch(const Options& options, const game::ActRecording& act) {
    Window::Settings settings;
    settings.width = options.width;
    settings.height = options.height;
    Window window(settings);
    if (window.offscreen()) return failed(options, "no display to play the act on");
    Renderer renderer;
    const glm::ivec2 drawable = window.drawableSize();
    Stage stage(act, drawable.x, drawable.y);
    if (!stage.error.empty()) return failed(options, stage.error);
    InputMapper input(stage.scene.input());
    input.setWindowMetrics(window.size(), window.drawableSize());
    engine::SteadyClock clock;
    const std::uint32_t total = act.frameCount();
    double due = clock.now();
    // Past the recorded frames the stage runs on at 60 a second until pumpEvents returns false, so
    // the end of the act does not close the window.
    for (std::uint32_t i = 0; pumpEvents(window, input); ++i) {
        const double seconds = i < total ? game::ActReplay::frameSeconds(act, i) : 1.0 / 60.0;
        stage.scene.frame(seconds);
        const glm::ivec2 size = window.drawableSize();
        renderer.render(stage.scene, Renderer::Target{0, size.x, size.y, window.hasAlpha()});
        window.swap();
        // The deadline grows by game time, not from the last swap, so errors do not add up: a
        // frame that ends 5 ms late shortens the next wait by 5 ms, and the fraction of a
        // millisecond cut off for SDL_Delay is carried into the next wait.
        due += seconds;
        const double wait = due - clock.now();
        if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
    return 0;
}

}  // namespace

int ReplayCommand::run(const Options& options) {
    std::string error;
    const auto act = game::ActRecording::load(options.replayFile, &error);
    if (!act) return failed(options, "not a recorded act: " + error);
    try {
        // The first match wins: --animation goes before --screenshot, and both before --report.
        // The catch also takes the renderer's exception when there is no display, which then ends
        // as one line and exit code 1.
        if (!options.animation.empty()) return animation(options, *act);
        if (!options.screenshot.empty()) return screenshot(options, *act);
        if (options.report || options.headless) return report(options, *act);
        return watch(options, *act);
    } catch (const std::exception& e) {
        return failed(options, e.what());
    }
}

}  // namespace app
