/*
 * Keeps the one installed backend in a function-local static, built on first use, so current() has
 * a mixer to return before any install.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/NullAudioMixer.h"

namespace engine {
namespace {

std::unique_ptr<AudioMixer>& installed() {
    static std::unique_ptr<AudioMixer> mixer = std::make_unique<NullAudioMixer>();
    return mixer;
}

}  // namespace

AudioMixer& AudioMixer::current() {
    return *installed();
}

AudioMixer& AudioMixer::install(std::unique_ptr<AudioMixer> mixer) {
    // The old backend is destroyed here, so references taken from current() earlier must not be
    // kept.
    installed() = mixer ? std::move(mixer) : std::make_unique<NullAudioMixer>();
    return *installed();
}

}  // namespace engine
