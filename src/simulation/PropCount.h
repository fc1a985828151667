#pragma once

namespace game {

// The most props one act can have. The juggler's slots, the trick catalogues and the prop
// count setting are all sized by it.
inline constexpr int MAX_PROPS = 14;

}  // namespace game
