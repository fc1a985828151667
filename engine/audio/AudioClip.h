#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound: mono PCM samples (-1..1) at a sample rate. Clips are shared, immutable
// values: sources and the mixer hold them by shared_ptr. They are kept as 16-bit PCM, the
// form the sound device is given anyway, so a clip held for the whole run costs half of
// what its float samples would.
class AudioClip {
  public:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

    static std::shared_ptr<const AudioClip> create(std::string name, int sampleRate,
                                                   std::vector<float> samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<std::int16_t>& pcm() const { return pcm_; }
    // The samples decoded back to -1..1, for looking at a clip rather than playing it.
    std::vector<float> samples() const;
    std::size_t sampleCount() const { return pcm_.size(); }
    // Seconds at pitch 1.
    float length() const;

  private:
    std::string name_;
    int sampleRate_;
    std::vector<std::int16_t> pcm_;
};

}  // namespace engine
