#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;

// Makes the game's sound effects from nothing at start-up, so the game ships no sound
// files. Every effect is the same, sample for sample, each time it is made.
class Synth {
  public:
    enum class Effect {
        Knock,     // soft wooden knock of a catch
        Throw,     // whoosh of a throw
        Clap,      // one pair of hands
        Cheer,     // crowd cheering a won challenge
        Gasp,      // crowd gasping at a fall
        Oh,        // disappointed crowd
        Fanfare,   // short brass flourish at the start of a level
        Laugh,     // the character's laugh
        Chatter,   // crowd murmur, loops seamlessly
        Applause,  // many hands clapping, loops seamlessly
        Thud,      // the character landing on its feet
        Complete,  // bright chime of a finished run
        Clapping,  // one spectator clapping for a couple of seconds
    };
    static constexpr int DEFAULT_SAMPLE_RATE = 44100;

    // The clip's name is effectName(effect).
    static std::shared_ptr<const AudioClip> generate(Effect effect,
                                                     int sampleRate = DEFAULT_SAMPLE_RATE);
    // The effect at the default rate, made on first use and shared afterwards: the game
    // holds one copy of each sound.
    static std::shared_ptr<const AudioClip> clip(Effect effect);
    static std::string_view effectName(Effect effect);
    static const std::vector<Effect>& allEffects();
    // Whether the effect is made to loop without a seam.
    static bool loops(Effect effect);
};

}  // namespace engine
