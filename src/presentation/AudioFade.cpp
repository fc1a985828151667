/*
 * Steps a sound's volume along a curve, once per update while fading, and stops the sound at the
 * curve's last key.
 */
#include "presentation/AudioFade.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"

namespace game {

void AudioFade::awake() {
    if (!sound) sound = node().getComponent<engine::AudioSource>();
}

void AudioFade::fade(float delay) {
    time_ = 0.0f;
    delay_ = delay;
    isFading = true;
}

void AudioFade::update() {
    if (!isFading) return;
    const float end = volumeCurve.empty() ? 0.0f : volumeCurve.keys().back().time;
    if (time_ < end) {
        if (sound) sound->setVolume(volumeCurve.evaluate(time_));
        // With a last key at 1 and a step of 0.25, four updates set the volume at 0, 0.25, 0.5 and
        // 0.75; the fifth stops the sound.
        time_ += delay_;
        return;
    }
    isFading = false;
    if (sound) sound->stop();
}

}  // namespace game
