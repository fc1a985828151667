/*
 * Turns play, stop and parameter requests keyed by SourceId into OpenAL calls. Device owns the
 * OpenAL state: the buffers made so far, a lasting source per SourceId created on its first play,
 * and the one-shot pool filled in the constructor. play() and playOneShot() look up or upload the
 * clip's buffer, pick a source, set it up and start it. device_ is set only after a context is
 * current; while it is null, the playback calls return at once.
 */
#include "app/audio/OpenALMixer.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "app/LibraryChatter.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace app {
namespace {

// OpenAL wants a positive pitch; a held sound (pitch 0, the game paused) is made silent
// instead.
constexpr float MIN_PITCH = 0.01f;

// A pitch below MIN_PITCH mutes the source but leaves it playing, so sounding() still counts a
// held sound and a later call with a normal pitch makes it audible again. Volume 1.5 becomes gain
// 1, and pitch 6 becomes 4.
void applyGainAndPitch(ALuint source, float volume, float pitch) {
    const bool held = pitch < MIN_PITCH;
    alSourcef(source, AL_GAIN, held ? 0.0f : std::clamp(volume, 0.0f, 1.0f));
    alSourcef(source, AL_PITCH, std::clamp(pitch, MIN_PITCH, 4.0f));
}

// Every source is "2D": at the listener, unaffected by distance.
void makeFlat(ALuint source) {
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
}

// Paused counts as sounding, so freeShot() does not take a paused voice for a free one. A source
// that was never started is in the initial state and counts as free.
bool sounding(ALuint source) {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

}  // namespace

struct OpenALMixer::Device {
    struct Buffer {
        // The map is keyed by the clip's raw address. Were the clip freed, a new one could be
        // allocated at the same address and get the old sound.
        std::shared_ptr<const engine::AudioClip> clip;  // keeps the key's address unique
        ALuint id = 0;
    };
    struct Shot {
        ALuint id = 0;
        SourceId owner = 0;
        // The value of shotCounter when the shot began; the smallest one marks the oldest shot. 0
        // means not used yet.
        std::uint64_t started = 0;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::unordered_map<const engine::AudioClip*, Buffer> buffers;
    std::unordered_map<SourceId, ALuint> voices;
    std::vector<Shot> shots;
    std::uint64_t shotCounter = 0;
    bool reportedFailure = false;

    // The order matters: OpenAL refuses to delete a buffer still attached to a source, so sources
    // go first. The context must be released as current before it is destroyed, and destroyed
    // before its device is closed. This also cleans up when the constructor gives up halfway.
    ~Device() {
        for (auto& s : shots) alDeleteSources(1, &s.id);
        for (auto& [id, v] : voices) alDeleteSources(1, &v);
        for (auto& [clip, b] : buffers) alDeleteBuffers(1, &b.id);
        alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }

    // Logs the first failure only, whichever kind it is, so a sound retried every frame does not
    // flood the log.
    void failed(const char* what) {
        if (reportedFailure) return;
        reportedFailure = true;
        engine::log::error(std::string("audio: ") + what);
    }

    // Returns 0 on failure, which callers must check. A failed clip is not cached, so its next
    // play tries the upload again.
    ALuint buffer(const std::shared_ptr<const engine::AudioClip>& clip) {
        auto found = buffers.find(clip.get());
        if (found != buffers.end()) return found->second.id;
        const std::vector<std::int16_t>& pcm = clip->pcm();
        ALuint id = 0;
        // Clears an error left by an earlier call, so that the check below sees only this upload.
        alGetError();
        alGenBuffers(1, &id);
        alBufferData(id, AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->sampleRate());
        if (alGetError() != AL_NO_ERROR) {
            failed("could not load a clip into a buffer");
            alDeleteBuffers(1, &id);
            return 0;
        }
        buffers[clip.get()] = Buffer{clip, id};
        return id;
    }

    // Finds or creates the source's own voice; 0 means none could be made. Nothing is stored on
    // failure, so a later play can succeed once other voices are released.
    ALuint voice(SourceId source) {
        auto found = voices.find(source);
        if (found != voices.end()) return found->second;
        ALuint id = 0;
        alGetError();
        alGenSources(1, &id);
        if (alGetError() != AL_NO_ERROR) {
            failed("out of sound sources");
            return 0;
        }
        makeFlat(id);
        voices[source] = id;
        return id;
    }

    // A free one-shot voice, or the one that has played longest.
    Shot* freeShot() {
        Shot* oldest = nullptr;
        for (auto& s : shots) {
            if (!sounding(s.id)) return &s;
            if (!oldest || s.started < oldest->started) oldest = &s;
        }
        // The stop is needed before reuse: OpenAL rejects a new buffer on a source that is playing
        // or paused. The result is null only when the pool is empty.
        if (oldest) alSourceStop(oldest->id);
        return oldest;
    }
};

OpenALMixer::OpenALMixer(const std::string& deviceName) {
    auto d = std::make_unique<Device>();
    {
        const LibraryChatter quiet;
        d->device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
        if (d->device) d->context = alcCreateContext(d->device, nullptr);
    }
    if (!d->device) {
        engine::log::warning("audio: no sound output device; the game plays silently");
        return;
    }
    // Returning here destroys d, which closes whatever was opened and leaves device_ null.
    if (!d->context || !alcMakeContextCurrent(d->context)) {
        engine::log::warning(
            "audio: the sound device could not be opened; the game plays silently");
        return;
    }
    alDistanceModel(AL_NONE);
    alGetError();
    for (int i = 0; i < ONE_SHOT_VOICES; ++i) {
        ALuint id = 0;
        alGenSources(1, &id);
        // Fewer voices than ONE_SHOT_VOICES is acceptable: the pool keeps those made so far. It
        // never changes size afterwards, so pointers from freeShot() stay valid.
        if (alGetError() != AL_NO_ERROR) break;
        makeFlat(id);
        d->shots.push_back(Device::Shot{id, 0, 0});
    }
    device_ = std::move(d);
}

OpenALMixer::~OpenALMixer() = default;

void OpenALMixer::play(SourceId source, const Voice& v) {
    if (!device_ || !v.clip || v.clip->pcm().empty()) return;
    const ALuint buffer = device_->buffer(v.clip);
    const ALuint id = device_->voice(source);
    if (!buffer || !id) return;
    // A source has one own voice, so playing again cuts its previous sound. The stop also allows
    // the buffer to be changed.
    alSourceStop(id);
    alSourcei(id, AL_BUFFER, static_cast<ALint>(buffer));
    applyGainAndPitch(id, v.volume, v.pitch);
    alSourcei(id, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
    // An offset outside the clip starts from the beginning: in a clip of 2 seconds, 1.5 is kept
    // while 2.0 and -1 become 0.
    const float offset = v.offset >= 0.0f && v.offset < v.clip->length() ? v.offset : 0.0f;
    alSourcef(id, AL_SEC_OFFSET, offset);
    alSourcePlay(id);
}

void OpenALMixer::playOneShot(SourceId source, std::shared_ptr<const engine::AudioClip> clip,
                              float volume, float pitch) {
    if (!device_ || !clip || clip->pcm().empty()) return;
    const ALuint buffer = device_->buffer(clip);
    Device::Shot* shot = device_->freeShot();
    if (!buffer || !shot) return;
    // The owner lets stop() find the shots a source started; reusing the voice passes it to the
    // new owner.
    shot->owner = source;
    shot->started = ++device_->shotCounter;
    alSourcei(shot->id, AL_BUFFER, static_cast<ALint>(buffer));
    applyGainAndPitch(shot->id, volume, pitch);
    alSourcei(shot->id, AL_LOOPING, AL_FALSE);
    alSourcePlay(shot->id);
}

void OpenALMixer::stop(SourceId source) {
    if (!device_) return;
    if (auto found = device_->voices.find(source); found != device_->voices.end())
        alSourceStop(found->second);
    for (auto& s : device_->shots) {
        if (s.owner != source) continue;
        alSourceStop(s.id);
        // Without an owner the voice no longer answers to this source, and it stays in the pool
        // for reuse.
        s.owner = 0;
    }
}

// Reaches only the source's own voice: one-shots keep the gain and pitch they started with. A
// source that has not played yet is ignored, since play() sets all of these itself.
void OpenALMixer::setParameters(SourceId source, float volume, float pitch, bool loop) {
    if (!device_) return;
    auto found = device_->voices.find(source);
    if (found == device_->voices.end()) return;
    applyGainAndPitch(found->second, volume, pitch);
    alSourcei(found->second, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenALMixer::release(SourceId source) {
    if (!device_) return;
    stop(source);
    auto found = device_->voices.find(source);
    if (found == device_->voices.end()) return;
    // Detaches the buffer before the source goes. The buffer itself stays cached in buffers for
    // other sources and later plays.
    alSourcei(found->second, AL_BUFFER, 0);
    alDeleteSources(1, &found->second);
    device_->voices.erase(found);
}

int OpenALMixer::activeVoices() const {
    if (!device_) return 0;
    int n = 0;
    for (const auto& [id, v] : device_->voices) n += sounding(v) ? 1 : 0;
    for (const auto& s : device_->shots) n += sounding(s.id) ? 1 : 0;
    return n;
}

}  // namespace app
