#pragma once

#include <string>
#include <vector>

#include "siteswap/Siteswap.h"

namespace game {

// The states of an asynchronous pattern (vanilla or multiplex): how many props come down
// on each of the coming beats. The ground state has one prop on each of the next n beats,
// the one a juggler starts from with every prop in hand; a pattern that never passes it
// (an excited one, such as 51) needs a few throws to get in and a few to get out.
class SiteswapStates {
  public:
    using State = std::vector<int>;  // props landing on each coming beat, the next first

    struct Transition {
        bool found = false;
        // The beat of the pattern's period the throws lead into (get-in) or leave from
        // (get-out): the pattern is joined or left there.
        int phase = 0;
        std::vector<std::vector<int>> throws;  // per beat, the values thrown (empty = 0)
        std::string text() const;              // "4", "[43]2", "" when none is needed
    };

    static State groundState(int props, int length);
    // What is in the air just before the throws of `beat` (0 = the period's first), after
    // the pattern has run forever; `length` beats ahead (at least the highest throw).
    static State stateAt(const Siteswap& s, int beat, int length);
    // Asynchronous patterns only: some beat of the period finds the ground state.
    static bool isGroundState(const Siteswap& s);
    // The shortest throws from the ground state into the pattern and from it back out,
    // over every beat the pattern may be joined or left at. Asynchronous patterns only.
    static Transition getIn(const Siteswap& s);
    static Transition getOut(const Siteswap& s);

    // How far ahead the states of `s` look.
    static int stateLength(const Siteswap& s);
};

}  // namespace game
