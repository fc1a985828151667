#include "engine/audio/Synth.h"

#include "engine/audio/AudioClip.h"

namespace engine {

std::shared_ptr<const AudioClip> Synth::generate(Effect effect, int sampleRate) {
    return AudioClip::create(std::string(effectName(effect)), sampleRate,
                             std::vector<float>(static_cast<std::size_t>(sampleRate / 10), 0.0f));
}

std::string_view Synth::effectName(Effect effect) {
    switch (effect) {
        case Effect::Knock:
            return "knock";
        case Effect::Throw:
            return "throw";
        case Effect::Clap:
            return "clap";
        case Effect::Cheer:
            return "cheer";
        case Effect::Gasp:
            return "gasp";
        case Effect::Oh:
            return "oh";
        case Effect::Fanfare:
            return "fanfare";
        case Effect::Laugh:
            return "laugh";
        case Effect::Chatter:
            return "chatter";
        case Effect::Applause:
            return "applause";
        case Effect::Thud:
            return "thud";
        case Effect::Complete:
            return "complete";
    }
    return "";
}

const std::vector<Synth::Effect>& Synth::allEffects() {
    static const std::vector<Effect> all = {Effect::Knock,    Effect::Throw, Effect::Clap,
                                            Effect::Cheer,    Effect::Gasp,  Effect::Oh,
                                            Effect::Fanfare,  Effect::Laugh, Effect::Chatter,
                                            Effect::Applause, Effect::Thud,  Effect::Complete};
    return all;
}

bool Synth::loops(Effect effect) {
    return effect == Effect::Chatter || effect == Effect::Applause;
}

}  // namespace engine
