#pragma once

namespace game {

// The trick recognizer. Only the throw classification is declared here so far; the history
// and catalogue join it.
class TrickHandler {
  public:
    enum class ThrowType {
        UNDEFINED = 0,
        LOW = 1,
        SAME_HAND = 2,
        SAME_HAND_SYNC = 3,
        CROSS = 4,
        CLAP = 5,
        BALANCE = 6,
        SPIN = 7,
        DOUBLE_SPIN = 8
    };

    // LOW if low, SAME_HAND if same-hand, else CROSS.
    static ThrowType getThrowType(bool same, bool low);
};

}  // namespace game
