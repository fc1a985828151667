/*
 * Keeps the play state on the game's side and mirrors it to the installed mixer. play() and
 * unmuting send a whole voice, the other setters send changed parameters, and update() advances
 * position_ without asking the mixer whether the sound has ended. That position is also the offset
 * sent on unmuting, so a muted clip moves on silently.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

AudioMixer::SourceId nextSourceId() {
    // Ids start at 1 and are not reused, so calls for a released source cannot hit a newer one.
    static AudioMixer::SourceId last = 0;
    return ++last;
}

}  // namespace

AudioSource::AudioSource() : id_(nextSourceId()) {}

// A copy is a new source: it starts silent, with the template's settings.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      playOnAwake(other.playOnAwake),
      id_(nextSourceId()),
      volume_(other.volume_),
      pitch_(other.pitch_),
      mute_(other.mute_),
      loop_(other.loop_) {}

AudioSource::~AudioSource() = default;

void AudioSource::setVolume(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    if (v == volume_) return;
    volume_ = v;
    sendParameters();
}

void AudioSource::setPitch(float p) {
    p = std::clamp(p, 0.0f, 3.0f);
    if (p == pitch_) return;
    pitch_ = p;
    sendParameters();
}

void AudioSource::setLoop(bool l) {
    if (l == loop_) return;
    loop_ = l;
    sendParameters();
}

void AudioSource::setMute(bool m) {
    if (m == mute_) return;
    mute_ = m;
    if (mute_) {
        // playing_ stays true, so update() keeps counting and unmuting knows there is a voice to
        // send again.
        AudioMixer::current().stop(id_);
    } else if (playing_) {
        sendVoice();
    }
}

void AudioSource::play() {
    if (!clip) return;
    playing_ = true;
    position_ = 0.0f;
    sendVoice();
}

void AudioSource::stop() {
    playing_ = false;
    position_ = 0.0f;
    // One-shots stop too, so stop reaches the mixer even when no clip plays.
    AudioMixer::current().stop(id_);
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!oneShot || mute_ || !isActiveAndEnabled()) return;
    const float v = std::clamp(volume_ * std::max(volumeScale, 0.0f), 0.0f, 1.0f);
    AudioMixer::current().playOneShot(id_, std::move(oneShot), v, pitch_);
}

void AudioSource::sendVoice() {
    if (mute_ || !clip) return;
    AudioMixer::Voice voice;
    voice.clip = clip;
    voice.volume = volume_;
    voice.pitch = pitch_;
    voice.loop = loop_;
    voice.offset = position_;
    AudioMixer::current().play(id_, voice);
}

void AudioSource::sendParameters() {
    // Changes made while muted are not lost: sendVoice() passes every setting when the source is
    // unmuted.
    if (!mute_) AudioMixer::current().setParameters(id_, volume_, pitch_, loop_);
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::update() {
    if (!playing_ || !clip) return;
    // The sound device plays in real time, at the source's pitch.
    position_ += time().unscaledDeltaTime() * pitch_;
    const float length = clip->length();
    if (position_ < length) return;
    // An empty clip has length 0, and fmod by it would give NaN, so it ends even when looping.
    if (loop_ && length > 0.0f) {
        // A long frame may cross several loops: 2.5 s into a 1 s clip becomes 0.5.
        position_ = std::fmod(position_, length);
    } else {
        playing_ = false;
        position_ = 0.0f;
    }
}

void AudioSource::onDestroy() {
    AudioMixer::current().release(id_);
}

}  // namespace engine
