#pragma once

#include "simulation/JugglerObject.h"

namespace game {

// The rhythm a cascade asks of the player. A hand catches only when it is empty, so with n
// props thrown from alternating hands every `beat` seconds a prop must come down after the
// catching hand's last throw has gone and before its next one: between (n - 2) and n
// beats after its own throw, best about (n - 1) beats. The throw height sets that flight
// time; these turn one into the other for the height slider of the practice settings.
class HumanBeat {
  public:
    // About the beat a person keeps without effort.
    static constexpr float PERSON = 0.45f;

    // The height slider's value (metres above the hands) whose cascade of `count` props
    // of that kind goes at `beat`; at least the slider's floor of 0.
    static float heightFor(JugglerObject::Type kind, int count, float beat = PERSON);
    // The beat of a cascade of `count` props of that kind thrown at the slider's height.
    static float beatFor(JugglerObject::Type kind, int count, float height);
    // Time from a press to the catch of its prop, for a throw that rises `height` above
    // the hands: the flight and the wind-up before the prop leaves the hand.
    static float pressToCatch(JugglerObject::Type kind, float height);
};

}  // namespace game
