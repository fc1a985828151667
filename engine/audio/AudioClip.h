#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound: mono PCM samples (-1..1) at a sample rate. Clips are shared, immutable
// values: sources and the mixer hold them by shared_ptr.
class AudioClip {
  public:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

    static std::shared_ptr<const AudioClip> create(std::string name, int sampleRate,
                                                   std::vector<float> samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }
    std::size_t sampleCount() const { return samples_.size(); }
    // Seconds at pitch 1.
    float length() const;

  private:
    std::string name_;
    int sampleRate_;
    std::vector<float> samples_;
};

}  // namespace engine
