#include "app/HeadlessRunner.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Slider.h"
#include "game/Autoplayer.h"
#include "game/GameManager.h"
#include "scene/GameScene.h"
#include "simulation/Juggler.h"
#include "tricks/TrickHandler.h"

namespace app {
namespace {

constexpr double FRAME = 1.0 / 60.0;

// Advances the scene one frame of game time on the virtual clock.
void step(engine::Scene& scene, engine::VirtualClock& clock, double& last) {
    // Real time per frame shrinks with slow motion so that a frame stays 1/60 s of game time.
    const double real = FRAME / std::max(scene.time().timeScale(), 0.01f);
    clock.advance(real);
    scene.frame(clock.now() - last);
    last = clock.now();
}

}  // namespace

BotReport runBot(const Options& options) {
    BotReport report;
    engine::Scene scene;
    engine::VirtualClock clock;
    game::GameScene gameScene = game::buildGameScene(scene);
    const auto pattern = game::Autoplayer::parsePattern(options.bot);
    report.pattern = options.bot;
    report.prop = options.prop;
    report.props = options.props;
    if (!pattern) return report;
    const game::Autoplayer::Schedule schedule =
        game::Autoplayer::scheduleFor(*pattern, options.props);
    if (gameScene.gameManager && gameScene.gameManager->heightUISlider)
        gameScene.gameManager->heightUISlider->setValue(schedule.height);
    if (gameScene.gameManager && gameScene.gameManager->timePractice)
        gameScene.gameManager->timePractice->setValue(options.timeScale);
    if (!game::startPractice(gameScene, options.props, game::propTypeFromName(options.prop))) {
        engine::log::error("the practice act could not start");
        return report;
    }
    game::Autoplayer bot(scene, *gameScene.juggler, *pattern, options.props);
    const double seconds = options.seconds.value_or(30.0);
    const double start = scene.time().time();
    double last = clock.now();
    while (scene.time().time() - start + 1e-9 < seconds) {
        bot.beforeFrame();
        step(scene, clock, last);
        bot.afterFrame();
        if (bot.dropped()) break;
    }
    report.seconds = scene.time().time() - start;
    report.frames = scene.time().frameCount();
    report.releases = bot.releases();
    report.catches = game::GameManager::catches;
    report.drops = bot.drops();
    report.pirouettes = bot.pirouettes();
    report.result = bot.dropped() ? "dropped" : "running";
    if (gameScene.trickHandler) {
        report.tricks = gameScene.trickHandler->countersJson();
        report.streak = gameScene.trickHandler->getCurrentStreak();
    }
    return report;
}

std::string BotReport::json() const {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer,
                  "{\"pattern\": \"%s\", \"prop\": \"%s\", \"props\": %d, \"seconds\": %.3f, "
                  "\"frames\": %ld, \"releases\": %d, \"catches\": %d, \"drops\": %d, "
                  "\"pirouettes\": %d, \"result\": \"%s\", \"streak\": %d, \"tricks\": ",
                  pattern.c_str(), prop.c_str(), props, seconds, frames, releases, catches, drops,
                  pirouettes, result.c_str(), streak);
    return std::string(buffer) + tricks + "}";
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
    while (scene.time().time() + 1e-9 < seconds) step(scene, clock, last);
    if (options.report) {
        // The recognizer switches its own object off, so look among inactive ones too.
        const auto* tricks = scene.findComponent<game::TrickHandler>(true);
        const std::string counters = tricks ? tricks->countersJson() : "{}";
        std::printf("{\"seconds\": %.3f, \"frames\": %ld, \"tricks\": %s, \"streak\": %d}\n",
                    scene.time().time(), scene.time().frameCount(), counters.c_str(),
                    tricks ? tricks->getCurrentStreak() : 0);
    }
    return 0;
}

}  // namespace app
