/*
 * Converts float samples to 16-bit PCM once, in the constructor, and back only on request. Nothing
 * changes a clip afterwards, which is what lets create() hand out shared pointers to const.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

// A rate of zero or less becomes 1, so length() never divides by zero.
AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate > 0 ? sampleRate : 1), pcm_(samples.size()) {
    std::transform(samples.begin(), samples.end(), pcm_.begin(), [](float s) {
        // A NaN would make lround undefined: it is silence.
        if (std::isnan(s)) return std::int16_t{0};
        // Scaling by 32767 keeps both ends in range: 1.0 gives 32767, -1.0 gives -32767, and 0.5
        // gives 16383.5, rounded to 16384.
        return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
}

std::vector<float> AudioClip::samples() const {
    std::vector<float> out(pcm_.size());
    std::transform(pcm_.begin(), pcm_.end(), out.begin(),
                   [](std::int16_t s) { return static_cast<float>(s) / 32767.0f; });
    return out;
}

std::shared_ptr<const AudioClip> AudioClip::create(std::string name, int sampleRate,
                                                   std::vector<float> samples) {
    return std::make_shared<const AudioClip>(std::move(name), sampleRate, std::move(samples));
}

float AudioClip::length() const {
    return static_cast<float>(pcm_.size()) / static_cast<float>(sampleRate_);
}

}  // namespace engine
