#pragma once

namespace game {

// Shown by --help and written into reports.
inline constexpr const char* GAME_NAME = "Juggle Stage";
inline constexpr const char* GAME_VERSION = "0.1";

}  // namespace game
