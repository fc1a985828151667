/*
 * Drives one spectator's gestures and clapping through delayed steps. A public request stores its
 * animation index and schedules a step; when the delay ends, the step claps and fires the matching
 * animator trigger. Both kinds of request share one index and one pending slot.
 */
#include "audience/Spectator.h"

#include <string>

#include "audience/AudioManager.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "presentation/AudioFade.h"
#include "simulation/Util.h"

namespace game {

void Spectator::awake() {
    if (!animator) animator = node().getComponent<engine::Animator>();
    if (!sound) sound = node().getComponent<engine::AudioSource>();
    if (!audioFader) audioFader = node().getComponent<AudioFade>();
    // Trigger names are hashed once here, so the delayed steps need no string work.
    START = engine::Animator::stringToHash("Start");
    for (int i = 0; i < APPLAUSE_COUNT; ++i)
        applause[static_cast<std::size_t>(i)] =
            engine::Animator::stringToHash("Applause" + std::to_string(i));
    for (int i = 0; i < CELEBRATION_COUNT; ++i)
        celebration[static_cast<std::size_t>(i)] =
            engine::Animator::stringToHash("Celebration" + std::to_string(i));
}

void Spectator::onDisable() {
    if (sound) sound->stop();
    // A step left pending could otherwise clap after the spectator was disabled.
    cancelPending();
}

void Spectator::cancelPending() {
    scene().scheduler().cancelAll(*this);
}

void Spectator::schedule(float delay, void (Spectator::*step)()) {
    // Cancelling first keeps a single step pending, so animationIndex always belongs to the step
    // that will run.
    cancelPending();
    engine::Ref<Spectator> self(this);
    scene().scheduler().invoke(*this, delay, [self, step] {
        // The step may outlive the component, hence the check through the Ref.
        if (self) (self.get()->*step)();
    });
}

void Spectator::init() {
    if (sound) sound->stop();
    schedule(3.0f * Util::getRandomFloat(), &Spectator::startAnimation);
}

void Spectator::applaud(float delay, int animation) {
    animationIndex = animation;
    schedule(delay, &Spectator::_applaud);
}

void Spectator::celebrate(float delay, int animation) {
    // Steps take no arguments, so the choice waits in this field until the delay is over.
    animationIndex = animation;
    schedule(delay, &Spectator::_celebrate);
}

void Spectator::startAnimation() {
    if (animator) animator->setTrigger(START);
}

void Spectator::applaudAudio() {
    if (!sound) return;
    // The last fade left the source nearly silent: each round starts at full loudness.
    sound->setVolume(clapVolume);
    AudioManager::playOneShot(sound->clip, sound.get());
    // The random divisor gives each round its own fade value, for example 0.5 / 20 = 0.025.
    if (audioFader) audioFader->fade(Util::getRandomFloat() / 20.0f);
}

void Spectator::_applaud() {
    applaudAudio();
    // An index outside the range still claps but triggers no gesture: 2 is valid for a
    // celebration, not for applause.
    if (animator && animationIndex >= 0 && animationIndex < APPLAUSE_COUNT)
        animator->setTrigger(applause[static_cast<std::size_t>(animationIndex)]);
}

void Spectator::_celebrate() {
    applaudAudio();
    if (animator && animationIndex >= 0 && animationIndex < CELEBRATION_COUNT)
        animator->setTrigger(celebration[static_cast<std::size_t>(animationIndex)]);
}

}  // namespace game
