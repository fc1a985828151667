#pragma once

#include <iosfwd>
#include <optional>

namespace game {

// Replays a list of throws through a trick recognizer the way the juggler reports them,
// so that a trick a player says went unrecognised can be reproduced from a written list.
//
// Input, one throw per line:  HAND TYPE SECONDS LEFT_HELD RIGHT_HELD
//   HAND       L or R
//   TYPE       a throw type name (LOW, SAME_HAND, CROSS, CLAP, BALANCE, SPIN, ...)
//   SECONDS    real time of the throw, in seconds
//   LEFT_HELD, RIGHT_HELD  props held by each hand at that moment
// Blank lines and lines starting with '#' are skipped.
//
// Output, one line per throw:  STORED TRICK STREAK COUNTER DISPLAY
//   STORED   the throw type as kept in the history (a same-hand throw may become synced)
//   TRICK    the trick found, or "-" for claps and pirouettes, which only count
//   STREAK   the current streak
//   COUNTER  the counter of that trick (of the clap or pirouette counter for those lines)
//   DISPLAY  what the stage display was asked to show: a trick name, "#" and a number,
//            or "-"
// and at the end one JSON object of the counters above zero.
class TrickReplay {
  public:
    // Returns 0, or 2 after reporting the first line that does not parse on `err`.
    // With a challenge target the throws count as in a challenge with that many catches.
    static int run(std::istream& in, std::ostream& out, std::ostream& err, int props,
                   std::optional<int> challengeTarget);
};

}  // namespace game
