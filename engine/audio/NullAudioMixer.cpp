/*
 * Turns mixer calls into records instead of sound. played_ is a log that grows with each play and
 * one-shot, while voices_ holds the current voice of each source; stop() and setParameters() touch
 * only the latter, so the log keeps the values a sound started with.
 */
#include "engine/audio/NullAudioMixer.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"

namespace engine {

void NullAudioMixer::play(SourceId source, const Voice& voice) {
    Played p;
    p.source = source;
    p.clip = voice.clip ? voice.clip->name() : std::string();
    p.volume = voice.volume;
    p.pitch = voice.pitch;
    p.loop = voice.loop;
    played_.push_back(p);
    // Erasing first keeps at most one voice per source, which voiceOf() relies on when it returns
    // the first match.
    std::erase_if(voices_, [&](const Played& v) { return v.source == source; });
    voices_.push_back(p);
}

void NullAudioMixer::playOneShot(SourceId source, std::shared_ptr<const AudioClip> clip,
                                 float volume, float pitch) {
    Played p;
    p.source = source;
    p.clip = clip ? clip->name() : std::string();
    p.volume = volume;
    p.pitch = pitch;
    p.oneShot = true;
    // A one-shot goes into the log alone, so it never replaces the source's voice.
    played_.push_back(p);
}

void NullAudioMixer::stop(SourceId source) {
    // Counts calls, including those for a source with no voice.
    ++stops_;
    std::erase_if(voices_, [&](const Played& v) { return v.source == source; });
}

void NullAudioMixer::setParameters(SourceId source, float volume, float pitch, bool loop) {
    for (auto& v : voices_) {
        if (v.source != source) continue;
        v.volume = volume;
        v.pitch = pitch;
        v.loop = loop;
    }
}

std::vector<NullAudioMixer::Played> NullAudioMixer::playedClip(const std::string& name) const {
    std::vector<Played> out;
    for (const auto& p : played_)
        if (p.clip == name) out.push_back(p);
    return out;
}

const NullAudioMixer::Played* NullAudioMixer::voiceOf(SourceId source) const {
    for (const auto& v : voices_)
        if (v.source == source) return &v;
    return nullptr;
}

void NullAudioMixer::clear() {
    played_.clear();
    voices_.clear();
    stops_ = 0;
}

}  // namespace engine
