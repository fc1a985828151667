#pragma once

#include <cstdint>

namespace game {

// The kinds of throw the trick recognizer records and the tricks it can name.
enum class ThrowType : std::int8_t {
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
inline constexpr int THROW_TYPE_COUNT = 9;

enum class TrickType : std::int8_t {
    Undefined = 0,
    Cascade = 1,
    SprungCascade = 2,
    Box = 3,
    HalfBox = 4,
    MagicBox = 5,
    Shower = 6,
    Snake = 7,
    Infinity = 8,
    Fountain = 9,
    FountainSynced = 10,
    T_423 = 11,
    T_552 = 12,
    CascadeSkip = 13,
    T_55550 = 14,
    FountainSkip = 15,
    Slice = 16,
    Clap = 17,
    Flats = 18,
    T_4413 = 19,
    T_44133 = 20,
    T_555144 = 21,
    OneHand = 22,
    Balance = 23,
    Pirouette = 24,
    DoublePirouette = 25,
    SprungFountain = 26,
    T_771 = 27,
    T_801 = 28,
    BalanceHalfShower = 29,
    BalanceSnake = 30
};
inline constexpr int TRICK_TYPE_COUNT = 31;

// Props held by each of the juggler's hands when a throw is made or evaluated.
struct HeldProps {
    int left = 0;
    int right = 0;
};

}  // namespace game
