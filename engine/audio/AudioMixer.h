#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

// The sound backend that AudioSources talk to. The app installs the one that plays
// through the sound device; until then (and headless) a NullAudioMixer stands in.
// Sources tell the mixer only what is to be heard: a muted source sends nothing.
class AudioMixer {
  public:
    using SourceId = std::uint64_t;

    // What a source plays on its own voice (not its one-shots).
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        float volume = 1.0f;  // 0..1
        float pitch = 1.0f;   // playback speed; 0 holds the sound
        bool loop = false;
        float offset = 0.0f;  // seconds into the clip
    };

    virtual ~AudioMixer() = default;

    // Starts `voice` on the source, replacing what its voice played.
    virtual void play(SourceId source, const Voice& voice) = 0;
    // Plays `clip` once alongside whatever the source plays; volume is already scaled.
    // A one-shot keeps the volume and pitch it started with.
    virtual void playOneShot(SourceId source, std::shared_ptr<const AudioClip> clip, float volume,
                             float pitch) = 0;
    // Stops the source's voice and its one-shots.
    virtual void stop(SourceId source) = 0;
    // The source's volume, pitch or loop flag changed while its voice plays.
    virtual void setParameters(SourceId source, float volume, float pitch, bool loop) = 0;
    // The source is gone for good.
    virtual void release(SourceId source) { stop(source); }
    // Once a frame: reclaims finished voices.
    virtual void update() {}

    // The installed backend (a NullAudioMixer until one is installed).
    static AudioMixer& current();
    // Replaces the backend; null puts a fresh NullAudioMixer back. Returns the new one.
    static AudioMixer& install(std::unique_ptr<AudioMixer> mixer);
};

}  // namespace engine
