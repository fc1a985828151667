#pragma once

#include "siteswap/Siteswap.h"
#include "tricks/TrickTypes.h"

namespace game {

// Which of the game's named tricks a siteswap is, whatever beat it is written from: the
// cascade and the fountain at any count, the shower (51, 71, ...), one hand (60, 80, ...),
// the synchronous fountain ((4,4), (6,6), ...), the box ((4,2x)*) and the numbered ones
// (423, 552, 4413, 44133, 55550, 555144, 771, 801). `Undefined` for any other pattern.
class SiteswapNames {
  public:
    static TrickType trickOf(const Siteswap& s);
};

}  // namespace game
