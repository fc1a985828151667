#pragma once

#include <array>
#include <cstdint>

#include "tricks/CircularBuffer.h"
#include "tricks/TrickTypes.h"

namespace game {

// One catalogue entry: a trick and the number of newest history entries its rule
// reads (also the history size it needs before it can match).
class Trick {
  public:
    // The throws of the five-prop half box and box, newest first.
    static const std::array<ThrowType, 7> HALF_BOX_5;
    static const std::array<ThrowType, 6> BOX_5;

    TrickType type = TrickType::Undefined;
    std::int32_t length = 0;

    Trick();
    Trick(TrickType type, int length);

    bool match(const CircularBuffer& throws, const CircularBuffer& rightThrows,
               const CircularBuffer& leftThrows, int numberOfObjects, HeldProps held) const;

    // --- rules, each over the trick's window of `length` newest entries ---
    bool sameHand(const CircularBuffer& throws) const;
    bool anyHolding(const CircularBuffer& throws) const;
    bool isEveryOther(const CircularBuffer& throws, ThrowType firstType,
                      ThrowType secondType) const;
    int findFirstOfType(const CircularBuffer& throws, ThrowType type) const;
    bool isOneHand(const CircularBuffer& throws, HeldProps held) const;
    bool isFountain(const CircularBuffer& throws) const;
    bool is423(const CircularBuffer& throws) const;
    bool is44133(const CircularBuffer& throws) const;
    bool isFountainSkip(const CircularBuffer& throws) const;
    bool is555144(const CircularBuffer& throws, const CircularBuffer& rightThrows,
                  const CircularBuffer& leftThrows) const;
    bool is555144_left(const CircularBuffer& throws) const;
    bool is555144_right(const CircularBuffer& throws) const;
    bool isHalfBox(const CircularBuffer& throws) const;
    bool is5HalfBox(const CircularBuffer& throws) const;
    bool is4HalfBox(const CircularBuffer& throws) const;
    bool is5Box(const CircularBuffer& throws) const;
    bool isBalanceSnake(const CircularBuffer& throws) const;
    bool is4Box(const CircularBuffer& throws) const;
    bool is771(const CircularBuffer& throws) const;
    bool allInHandIsType(const CircularBuffer& throws, ThrowType type) const;
    int getCommon(const CircularBuffer& throws) const;

  private:
    // The counting rule: the window's throws tallied by kind, then judged per trick.
    struct ThrowCounts {
        int low = 0, same = 0, sync = 0, cross = 0;
    };
    bool countingRule(const CircularBuffer& throws) const;
    bool countThrows(const CircularBuffer& throws, ThrowCounts& counts) const;
    bool countsMatch(const CircularBuffer& throws, const ThrowCounts& counts) const;
    bool is5Pattern(const CircularBuffer& throws, const ThrowType* pattern,
                    int patternLength) const;
};

}  // namespace game
