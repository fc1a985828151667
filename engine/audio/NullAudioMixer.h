#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace engine {

// A silent backend that records what it was asked to play, for tests and headless runs.
class NullAudioMixer : public AudioMixer {
  public:
    struct Played {
        SourceId source = 0;
        std::string clip;  // the clip's name
        float volume = 1.0f;
        float pitch = 1.0f;
        bool oneShot = false;
        bool loop = false;
    };

    void play(SourceId source, const Voice& voice) override;
    void playOneShot(SourceId source, std::shared_ptr<const AudioClip> clip, float volume,
                     float pitch) override;
    void stop(SourceId source) override;
    void setParameters(SourceId source, float volume, float pitch, bool loop) override;

    // Everything started, in order.
    const std::vector<Played>& played() const { return played_; }
    // Plays of one clip, by name.
    std::vector<Played> playedClip(const std::string& name) const;
    int stopCount() const { return stops_; }
    // The voice a source is playing now (stopped and finished voices are not tracked:
    // the mixer has no clock), or nullptr.
    const Played* voiceOf(SourceId source) const;
    void clear();

  private:
    std::vector<Played> played_;
    std::vector<Played> voices_;
    int stops_ = 0;
};

}  // namespace engine
