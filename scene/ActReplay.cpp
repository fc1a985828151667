/*
 * Sets up a recorded act on a game scene and runs it again, either on the caller's scene or
 * headless on one of its own. start() selects the character, configuration and time scale before
 * it hands the recorded seed and events to the scene's ActInput; play() then steps through the
 * recorded frame times and compares the two reports.
 */
#include "scene/ActReplay.h"

#include "editor/ConfigSelect.h"
#include "editor/ThrowConfig.h"
#include "engine/core/Application.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Slider.h"
#include "game/GameManager.h"
#include "input/ActInput.h"
#include "recording/ActReport.h"
#include "scene/GameScene.h"
#include "scene/GameScreen.h"
#include "scene/TrickEditorScene.h"
#include "simulation/Juggler.h"

namespace game {

std::string ActReplay::start(GameScene& gameScene, const ActRecording& act) {
    GameManager* gm = gameScene.gameManager;
    if (!gm) return "the game could not be built";
    gm->selectJuggler(act.character);
    // The act's own configuration, never the one this data folder has chosen.
    chooseConfiguration(gameScene, act.config);
    const ThrowConfig* chosen = gm->configSelect ? gm->configSelect->getConfig() : nullptr;
    // An act without a configuration name skips this check; with one, having nothing chosen counts
    // as a mismatch.
    if (!act.configName.empty() && (!chosen || chosen->node().name() != act.configName))
        return "the act's throw configuration \"" + act.configName + "\" is not on this machine";
    Juggler* juggler = GameManager::getJuggler();
    if (!juggler) return "the game has no character";
    if (gm->timePractice) gm->timePractice->setValue(act.timeScale);
    // A copy, so that the caller's GameScene keeps its own juggler.
    GameScene forCharacter = gameScene;
    forCharacter.juggler = juggler;
    const auto kind = static_cast<JugglerObject::Type>(act.prop);
    // Captured by value, since the mid-frame branch hands this closure to the input and returns.
    auto begin = [forCharacter, props = act.props, kind, ball = act.balance]() mutable {
        startPractice(forCharacter, props, kind, ball);
    };
    ActInput& input = ActInput::of(juggler->scene());
    if (act.midFrame) {
        input.replay(act.seed, act.events, true, begin);
        return {};
    }
    // Seed and events go in before begin() starts the practice.
    input.replay(act.seed, act.events);
    begin();
    if (!input.replaying()) return "the act's props could not be dealt";
    return {};
}

// Run counts are subtracted until the frame falls inside a run: with runs of 3 and 2 frames, frame
// 4 becomes 1 in the second, while frame 5 lies past the end and gives 0.
double ActReplay::frameSeconds(const ActRecording& act, std::uint32_t frame) {
    for (const ActRecording::FrameRun& run : act.frames) {
        if (frame < run.count) return run.seconds;
        frame -= run.count;
    }
    return 0.0;
}

ActReplay::Result ActReplay::play(const ActRecording& act,
                                  const std::function<void(std::uint32_t, double)>& afterFrame) {
    Result result;
    engine::Scene scene;
    GameScene gameScene = buildGameScene(scene);
    buildGameScreen(scene, gameScene);
    // The replay is not an act of this player's: it is not kept again.
    ActInput::of(scene).setListener(nullptr);
    result.error = start(gameScene, act);
    // On this path the report stays empty and identical stays false.
    if (!result.error.empty()) return result;
    double seconds = 0.0;
    std::uint32_t frames = 0;
    for (const ActRecording::FrameRun& run : act.frames) {
        for (std::uint32_t i = 0; i < run.count; ++i) {
            scene.frame(run.seconds);
            seconds += run.seconds;
            if (afterFrame) afterFrame(frames, seconds);
            ++frames;
        }
    }
    result.report = ActReport::json(frames, seconds);
    result.identical = result.report == act.report;
    return result;
}

}  // namespace game
