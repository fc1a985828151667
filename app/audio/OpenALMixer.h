#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioMixer.h"

namespace app {

// Plays the game's sources through OpenAL Soft: one OpenAL source per AudioSource for
// its own voice, a small shared pool for one-shots, one buffer per clip. Without an
// output device it logs one line and stays silent.
class OpenALMixer : public engine::AudioMixer {
  public:
    // Voices for one-shots; when all are busy the oldest one is cut.
    static constexpr int ONE_SHOT_VOICES = 24;

    // Opens the default output device, or the one named.
    explicit OpenALMixer(const std::string& deviceName = {});
    ~OpenALMixer() override;
    OpenALMixer(const OpenALMixer&) = delete;
    OpenALMixer& operator=(const OpenALMixer&) = delete;

    bool hasDevice() const { return device_ != nullptr; }

    void play(SourceId source, const Voice& voice) override;
    void playOneShot(SourceId source, std::shared_ptr<const engine::AudioClip> clip, float volume,
                     float pitch) override;
    void stop(SourceId source) override;
    void setParameters(SourceId source, float volume, float pitch, bool loop) override;
    void release(SourceId source) override;

    // For tests: voices that are sounding now (own voices and one-shots).
    int activeVoices() const;

  private:
    struct Device;
    std::unique_ptr<Device> device_;
};

}  // namespace app
