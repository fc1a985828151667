/*
 * Runs a metronome alongside a practice act. Each frame update() checks that a run is going, works
 * out the beat length from the prop, the count and the height, and divides the time since the run
 * began by it. A change in the number of whole beats fires tick(), while the fraction left over
 * sets the brightness of the pulse. When the run ends the start time is cleared, so the next run
 * begins on its own first beat.
 */
#include "game/BeatMarker.h"

#include <algorithm>
#include <cmath>

#include "audience/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/GameManager.h"
#include "game/GameUIHandler.h"
#include "game/HumanBeat.h"
#include "game/PracticeScreen.h"
#include "simulation/Juggler.h"

namespace game {

void BeatMarker::start() {
    // The stored choice is applied before the listener is attached, so restoring it does not write
    // the preference back.
    if (!toggle) return;
    toggle->setIsOn(engine::Prefs::getInt(PREF, 1) != 0);
    toggle->onValueChanged().addListener([](bool isOn) {
        engine::Prefs::setInt(PREF, isOn ? 1 : 0);
        engine::Prefs::flush();
    });
}

bool BeatMarker::on() const {
    return toggle && toggle->isOn();
}

void BeatMarker::update() {
    const GameUIHandler* ui = GameManager::getGameUIHandler();
    const Juggler* j = GameManager::getJuggler();
    const GameManager* gm = GameManager::getInstance();
    const bool running = on() && ui && ui->isPlaying() && j &&
                         GameManager::state == GameManager::GameState::PRACTICE;
    if (!running) {
        // A negative start time marks that no run is going; the next running frame then takes its
        // own time as beat zero.
        runStart_ = -1.0;
        beat_ = 0.0f;
        if (pulse) pulse->node().setActive(false);
        return;
    }
    const double now = time().time();
    if (runStart_ < 0.0) {
        runStart_ = now;
        lastBeat_ = -1;
    }
    const PracticeScreen* practice = gm ? gm->practiceScreen.get() : nullptr;
    const JugglerObject* prop = j->getItem();
    const float height = practice && practice->heightSlider ? GameManager::getHeight() : 0.0f;
    beat_ = HumanBeat::beatFor(prop ? prop->type : JugglerObject::Type::BALL,
                               j->getNumberOfObjects(), height);
    const double phase = (now - runStart_) / static_cast<double>(beat_);
    const auto n = static_cast<long>(std::floor(phase));
    // Starting from -1, the first frame of a run ticks at once. A slow frame that crosses several
    // beats gives one tick, not a burst: with a 0.5 s beat, 1.3 s into the run is phase 2.6, so
    // beat 2.
    if (n != lastBeat_) {
        lastBeat_ = n;
        tick();
    }
    if (pulse) {
        pulse->node().setActive(true);
        // Bright on the beat, fading until the next.
        const auto fade = static_cast<float>(phase - std::floor(phase));
        // The alpha falls to its floor of 0.15 a little past the middle of the beat, at a fade of
        // about 0.53, and stays there until the next.
        pulse->color.w = std::clamp(1.0f - 1.6f * fade, 0.15f, 1.0f);
    }
}

void BeatMarker::tick() {
    // Beats are counted even without an audio source, so ticks() does not depend on sound.
    ++ticks_;
    if (!source) return;
    source->setVolume(0.35f);
    AudioManager::playOneShot(engine::Synth::clip(engine::Synth::Effect::Knock), source.get());
}

}  // namespace game
