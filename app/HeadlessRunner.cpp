#include "app/HeadlessRunner.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Scene.h"
#include "scene/GameScene.h"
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

int runHeadless(const Options& options) {
    if (!options.bot.empty()) {
        const BotReport report = runBot(options);
        if (options.report) std::printf("%s\n", report.json().c_str());
        return 0;
    }
    engine::Scene scene;
    engine::VirtualClock clock;
    game::buildGameScene(scene);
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
            "\"services\": %s}\n",
            scene.time().time(), scene.time().frameCount(), counters.c_str(),
            tricks ? tricks->getCurrentStreak() : 0,
            services ? services->reportJson().c_str() : "null");
    }
    return 0;
}

}  // namespace app
