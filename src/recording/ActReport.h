#pragma once

#include <cstdint>
#include <string>

namespace game {

// What an act came to, read from the game as it stands when the act is over: the same
// words for the act as it was juggled and for its replay, so the two can be compared
// byte for byte. One JSON object: catches, drops (props on the floor), result ("dropped",
// "fell", "ended" when every prop was caught, "running"), streak, tricks (the trick
// counters above zero), frames and seconds (the act's real time).
class ActReport {
  public:
    static std::string json(std::uint32_t frames, double seconds);
};

}  // namespace game
