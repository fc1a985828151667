#include "app/HeadlessRunner.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/ProgressReport.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Scene.h"
#include "engine/ui/Dropdown.h"
#include "game/PatternSelect.h"
#include "scene/GameScene.h"
#include "scene/GameScreen.h"
#include "scene/PatternScreen.h"
#include "scene/TrickEditorScene.h"
#include "services/GameServices.h"
#include "tricks/TrickHandler.h"

namespace app {
namespace {

// Advances the scene one frame of game time on the virtual clock.
void step(engine::Scene& scene, engine::VirtualClock& clock, double& last, int frameRate) {
    // Real time per frame shrinks with slow motion so that a frame stays 1/frameRate s of
    // game time.
    const double real = 1.0 / frameRate / std::max(scene.time().timeScale(), 0.01f);
    clock.advance(real);
    scene.frame(clock.now() - last);
    last = clock.now();
}

}  // namespace

BotReport runBot(const Options& options) {
    engine::Scene scene;
    engine::VirtualClock clock;
    BotSession session(scene, options);
    if (!session.ok()) return session.report();
    const double seconds = options.seconds.value_or(30.0);
    const double start = scene.time().time();
    double last = clock.now();
    while (scene.time().time() - start + 1e-9 < seconds && !session.finished()) {
        session.beforeFrame();
        step(scene, clock, last, options.frameRate);
        session.afterFrame();
    }
    // The end of a headless run is its quit: the game saves as it would on a phone.
    engine::Application::quit();
    if (game::GameServices* services = game::GameServices::instance()) services->flush();
    return session.report();
}

bool runPatternTest(std::FILE* out) {
    engine::Scene scene;
    engine::VirtualClock clock;
    const game::GameScene gs = game::buildGameScene(scene);
    const game::GameScreen screen = game::buildGameScreen(scene, gs);
    const game::PatternScreen menu = game::buildPatternScreen(scene, gs, screen);
    game::openPatternMenu(menu);
    game::PatternSelect& select = *menu.select;
    const std::size_t total = select.options.size() - 1;  // every entry but the prompt
    select.startTest();
    double last = clock.now();
    double patternStart = scene.time().time();
    std::size_t reported = 0;
    bool allPassed = true;
    while (reported < total) {
        step(scene, clock, last, 60);  // demonstrations are timed at the standard frame rate
        // A demonstration that never ends (a hand stuck holding) counts as failed.
        if (select.testResults.size() == reported && scene.time().time() - patternStart > 300.0) {
            select.stopPattern();
            select.onStopped(false);
        }
        if (select.testResults.size() == reported) continue;
        const auto& [name, passed] = select.testResults[reported++];
        std::fprintf(out, "Test %s, pattern: %s\n", passed ? "Passed" : "Failed", name.c_str());
        std::fflush(out);
        allPassed = allPassed && passed;
        patternStart = scene.time().time();
        // The menu's walk stops at a failure; the command line goes on to the next one.
        if (!passed && reported < total) {
            select.test = true;
            select.patternDropdown->setValue(static_cast<int>(reported) + 1);
        }
    }
    return allPassed;
}

int runHeadless(const Options& options) {
    if (options.testPatterns) return runPatternTest(stdout) ? 0 : 1;
    if (!options.bot.empty()) {
        const BotReport report = runBot(options);
        if (options.report) std::printf("%s\n", report.json().c_str());
        return 0;
    }
    engine::Scene scene;
    engine::VirtualClock clock;
    game::GameScene gameScene = game::buildGameScene(scene);
    scene.time().setTimeScale(options.timeScale);
    scene.time().setFixedDeltaTime(0.02f * options.timeScale);
    const double seconds = options.seconds.value_or(10.0);
    double last = clock.now();
    while (scene.time().time() + 1e-9 < seconds) step(scene, clock, last, options.frameRate);
    engine::Application::quit();
    if (game::GameServices* services = game::GameServices::instance()) services->flush();
    if (options.report) {
        // The recognizer switches its own object off, so look among inactive ones too.
        const auto* tricks = scene.findComponent<game::TrickHandler>(true);
        const std::string counters = tricks ? tricks->countersJson() : "{}";
        const game::GameServices* services = game::GameServices::instance();
        std::printf(
            "{\"seconds\": %.3f, \"frames\": %ld, \"tricks\": %s, \"streak\": %d, "
            "\"siteswap\": \"%s\", \"services\": %s, \"progress\": %s, \"editor\": %s}\n",
            scene.time().time(), scene.time().frameCount(), counters.c_str(),
            tricks ? tricks->getCurrentStreak() : 0,
            tricks ? tricks->siteswap.pattern().c_str() : "",
            services ? services->reportJson().c_str() : "null", progressJson(scene).c_str(),
            game::editorReportJson(gameScene.gameManager).c_str());
    }
    return 0;
}

}  // namespace app
