#pragma once

#include <optional>
#include <string>

#include "game/PatternLibrary.h"
#include "siteswap/Siteswap.h"

namespace game {

// Turns a siteswap into the timed hands the pattern player drives: each throw becomes the
// hand's cross, same-hand or low command on its beat, with the flight its value asks for
// (v - 1 beats: a hand holds each prop about a beat), a 0 an empty hand. A 2 is a short
// toss back into the same hand rather than a prop kept: kept, it leaves no trace in the
// throws, and 522 could not be told from a slow cascade.
// An excited pattern starts with its get-in from the props dealt to the hands (the ground
// state, left hand first). The beat is the one the game's cascade of that many props uses,
// shortened when the highest throw would go out of sight.
class SiteswapPattern {
  public:
    // Seconds a hand holds a prop before throwing it again, in beats.
    static constexpr float DWELL_BEATS = 1.0f;
    // The highest rise the beat is shortened for, metres.
    static constexpr float HIGHEST_RISE = 7.0f;

    // The autoplayer's entry for `s`; nullopt with a one-line `problem` when it cannot be
    // juggled with `props` props (a count that is not the pattern's, more than the game
    // has, a synchronous pattern no turn of which starts from the dealt props).
    static std::optional<PatternLibrary::Entry> entry(const Siteswap& s, int props,
                                                      std::string* problem);
    // The text after "siteswap:" in a --bot value, or nothing when it is no siteswap.
    static std::optional<std::string> fromBotName(const std::string& bot);
    // Seconds per beat for `s`.
    static float beatLength(const Siteswap& s);
};

}  // namespace game
