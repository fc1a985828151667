// The rules that name a trick from the newest throws. Each reads a window of the trick's
// length; several wrap their reads into that window (or by a fixed 3 or 4), and the box
// rules of five or more props read past it. None of them allocates.
#include "tricks/Trick.h"

namespace game {
// One hand's cycle, newest first, starting at the first throw behind a run of lows, which is where
// is5Pattern lines it up.
const std::array<ThrowType, 7> Trick::HALF_BOX_5 = {
    ThrowType::SAME_HAND, ThrowType::SAME_HAND, ThrowType::SAME_HAND, ThrowType::SAME_HAND,
    ThrowType::LOW,       ThrowType::LOW,       ThrowType::LOW};
// Same alignment as HALF_BOX_5 but with a cycle of six: three same-hand throws, then three lows.
const std::array<ThrowType, 6> Trick::BOX_5 = {ThrowType::SAME_HAND, ThrowType::SAME_HAND,
                                               ThrowType::SAME_HAND, ThrowType::LOW,
                                               ThrowType::LOW,       ThrowType::LOW};

Trick::Trick() = default;

Trick::Trick(TrickType trickType, int trickLength) : type(trickType), length(trickLength) {}

// Gives the newest match, which the cyclic rules use as the anchor of their pattern. It searches
// only the first length entries and does not look at the history's size; callers must handle -1
// before using the result in index arithmetic.
int Trick::findFirstOfType(const CircularBuffer& h, ThrowType t) const {
    for (int i = 0; i < length; ++i)
        if (h.getType(i) == t) return i;
    return -1;
}

// Counts neighbouring pairs thrown by the same hand. A window has length - 1 pairs, so hands L L R
// R R give 3 of a possible 4, and strict alternation gives 0.
int Trick::getCommon(const CircularBuffer& h) const {
    int common = 0;
    for (int i = 0; i + 1 < length; ++i)
        if (h.getHand(i) == h.getHand(i + 1)) ++common;
    return common;
}

// The newest throw fixes the phase, so for LOW and CROSS both L C L C and C L C L match. The
// history's own size is not checked here; a slot that was never written holds UNDEFINED and fails
// the comparison.
bool Trick::isEveryOther(const CircularBuffer& h, ThrowType firstType, ThrowType secondType) const {
    const ThrowType t0 = h.getType(0);
    if (t0 != firstType && t0 != secondType) return false;
    const ThrowType partner = t0 == firstType ? secondType : firstType;
    for (int i = 0; i < length; ++i)
        if (h.getType(i) != (i % 2 == 0 ? t0 : partner)) return false;
    return true;
}

// The size test applies to the history passed in, so for one hand's history that hand alone must
// have made length throws.
bool Trick::allInHandIsType(const CircularBuffer& h, ThrowType t) const {
    if (h.getSize() < length) return false;
    for (int i = 0; i < length; ++i)
        if (h.getType(i) != t) return false;
    return true;
}

bool Trick::anyHolding(const CircularBuffer& h) const {
    for (int i = 0; i < length; ++i)
        if (h.getHolding(i)) return true;
    return false;
}

// Expects same-hand throws with strictly alternating hands. Either hand may have thrown last,
// since the newest entry sets which hand belongs to the even indices.
bool Trick::isFountain(const CircularBuffer& h) const {
    if (h.getSize() < length) return false;
    const bool hand = h.getHand(0);
    for (int i = 0; i < length; ++i)
        if (!h.equals(i, ThrowType::SAME_HAND, i % 2 == 0 ? hand : !hand)) return false;
    return true;
}

bool Trick::isOneHand(const CircularBuffer& h, HeldProps held) const {
    if (h.getSize() < length) return false;
    const bool hand = h.getHand(0);
    // A true hand is the left one, so the count looked up is that of the hand that did not make
    // the newest throw. It must hold nothing.
    const int otherHandHolds = hand ? held.right : held.left;
    if (otherHandHolds != 0) return false;
    // The newest throw may be of any kind: it is the one that starts or leaves the run.
    for (int i = 1; i < length; ++i)
        if (!h.equals(i, ThrowType::SAME_HAND, hand)) return false;
    return true;
}

// Looks for a cross and a same-hand throw by one hand, then the same pair by the other. Indices
// wrap at length, so with a length of 4 the cycle may start anywhere: for S(right) C(left) S(left)
// C(right) the anchor is 1 and the last check reads index 0.
bool Trick::is423(const CircularBuffer& h) const {
    if (h.getSize() < length) return false;
    const int a = findFirstOfType(h, ThrowType::CROSS);
    if (a < 0) return false;
    const bool hand = h.getHand(a);
    return h.equals((a + 1) % length, ThrowType::SAME_HAND, hand) &&
           h.equals((a + 2) % length, ThrowType::CROSS, !hand) &&
           h.equals((a + 3) % length, ThrowType::SAME_HAND, !hand);
}

// Checks one hand's cycle L S C S C from its newest low. With a length of 5, C S C L S matches:
// the anchor is 3 and the checks read 4, 0, 1 and 2.
bool Trick::is44133(const CircularBuffer& h) const {
    if (h.getSize() < length) return false;
    const int a = findFirstOfType(h, ThrowType::LOW);
    if (a < 0) return false;
    return h.getType((a + 1) % length) == ThrowType::SAME_HAND &&
           h.getType((a + 2) % length) == ThrowType::CROSS &&
           h.getType((a + 3) % length) == ThrowType::SAME_HAND &&
           h.getType((a + 4) % length) == ThrowType::CROSS;
}

// One low followed around the window by two crosses; with a length of 3, C L C matches from anchor
// 1.
bool Trick::is771(const CircularBuffer& h) const {
    if (h.getSize() < length) return false;
    const int a = findFirstOfType(h, ThrowType::LOW);
    if (a < 0) return false;
    return h.getType((a + 1) % length) == ThrowType::CROSS &&
           h.getType((a + 2) % length) == ThrowType::CROSS;
}

bool Trick::isHalfBox(const CircularBuffer& h) const {
    if (h.getSize() < length) return false;
    const int a = findFirstOfType(h, ThrowType::LOW);
    if (a < 0) return false;
    return h.getType((a + 1) % length) == ThrowType::SAME_HAND &&
           h.getType((a + 2) % length) == ThrowType::SAME_HAND;
}

// With a length of 5 this is a ring of two neighbouring lows and three same-hand throws.
bool Trick::is4HalfBox(const CircularBuffer& h) const {
    if (h.getSize() < length) return false;
    const int a = findFirstOfType(h, ThrowType::LOW);
    if (a < 0) return false;
    if (h.getType((a + 2) % length) != ThrowType::SAME_HAND ||
        h.getType((a + 3) % length) != ThrowType::SAME_HAND)
        return false;
    // The low pair can straddle the window's ends, so its second low is looked for on both sides
    // of the anchor. L L S S S has it at a + 1, while L S S S L has it at a + 4.
    const ThrowType p = h.getType((a + 1) % length);
    const ThrowType q = h.getType((a + 4) % length);
    return (p == ThrowType::LOW && q == ThrowType::SAME_HAND) ||
           (p == ThrowType::SAME_HAND && q == ThrowType::LOW);
}

bool Trick::is4Box(const CircularBuffer& h) const {
    if (h.getSize() < length) return false;
    int a = findFirstOfType(h, ThrowType::LOW);
    if (a < 0) return false;
    // Moves the anchor to the second of two neighbouring lows, so that two same-hand throws and
    // then the other low must follow it in the ring. In S L L S the anchor goes from 1 to 2, and
    // the checks read S at 3, S at 0 and L at 1.
    if (h.getType(a + 1) == ThrowType::LOW) ++a;
    // One hand's box is four throws long whatever the catalogue length says.
    return h.getType((a + 1) % 4) == ThrowType::SAME_HAND &&
           h.getType((a + 2) % 4) == ThrowType::SAME_HAND &&
           h.getType((a + 3) % 4) == ThrowType::LOW;
}

// Lines the pattern up with the history instead of wrapping the window: it finds the newest low,
// skips to the end of that run and compares length entries from there.
bool Trick::is5Pattern(const CircularBuffer& h, const ThrowType* pattern, int patternLength) const {
    if (h.getSize() < length) return false;
    const int a = findFirstOfType(h, ThrowType::LOW);
    if (a < 0) return false;
    // Skip the run of low throws that starts at a. The search is bounded by the history's
    // capacity: a history that is low throws all the way round holds no box.
    int s = a;
    // One full turn of the buffer; beyond it getBufferIndex would only return slots already seen.
    const int end = a + h.getMaxSize();
    while (s < end && h.getType(s) == ThrowType::LOW) ++s;
    if (s == end) return false;
    // These reads can pass the window. For BOX_5 and a length of 6, the history L S S S L L L
    // gives s = 1 and compares indices 1 to 6. A length above patternLength starts the pattern
    // again.
    for (int i = 0; i < length; ++i)
        if (h.getType(s + i) != pattern[i % patternLength]) return false;
    return true;
}

bool Trick::is5HalfBox(const CircularBuffer& h) const {
    return is5Pattern(h, HALF_BOX_5.data(), static_cast<int>(HALF_BOX_5.size()));
}

bool Trick::is5Box(const CircularBuffer& h) const {
    return is5Pattern(h, BOX_5.data(), static_cast<int>(BOX_5.size()));
}

// The offsets 1 to length - 1 visit every other entry of the window once, so exactly one balance
// is allowed, at any place, and the rest must be crosses.
bool Trick::isBalanceSnake(const CircularBuffer& h) const {
    if (h.getSize() < length) return false;
    const int a = findFirstOfType(h, ThrowType::BALANCE);
    if (a < 0) return false;
    for (int i = 1; i < length; ++i)
        if (h.getType((a + i) % length) != ThrowType::CROSS) return false;
    return true;
}

// Skips the newest run by one hand, whatever its length, then requires length consecutive throws
// by the other. With a length of 3, hands R R L L L match: c is 2 and indices 2 to 4 are all left.
bool Trick::sameHand(const CircularBuffer& h) const {
    const bool hand = h.getHand(0);
    // The first entry by the other hand, looked for within the history's capacity; a
    // history thrown by one hand all the way round has no such entry and no match.
    int c = 1;
    while (c < h.getMaxSize() && h.getHand(c) == hand) ++c;
    if (c == h.getMaxSize()) return false;
    for (int i = c; i < c + length; ++i)
        if (h.getHand(i) == hand) return false;
    return true;
}

// The two hands play different parts. The hand that threw the newest low in the mixed history is
// given the part containing a low, and the other hand must fit the remaining part.
bool Trick::is555144(const CircularBuffer& throws, const CircularBuffer& rightThrows,
                     const CircularBuffer& leftThrows) const {
    if (throws.getSize() < length) return false;
    const int a = findFirstOfType(throws, ThrowType::LOW);
    if (a < 0) return false;
    const bool lowHandIsLeft = throws.getHand(a);
    const CircularBuffer& lowHand = lowHandIsLeft ? leftThrows : rightThrows;
    const CircularBuffer& otherHand = lowHandIsLeft ? rightThrows : leftThrows;
    return is555144_left(lowHand) && is555144_right(otherHand);
}

// Each hand's part of 555144 repeats every three of its own throws.
bool Trick::is555144_left(const CircularBuffer& h) const {
    // The suffix is no hand: is555144 passes in whichever hand threw the low. The cycle is L C S,
    // so S L C matches from anchor 1. The search covers length entries, but the modulo brings the
    // reads back to the newest three.
    const int a = findFirstOfType(h, ThrowType::LOW);
    if (a < 0) return false;
    return h.getType((a + 1) % 3) == ThrowType::CROSS &&
           h.getType((a + 2) % 3) == ThrowType::SAME_HAND;
}

// The other hand's cycle is S C C, anchored on its only same-hand throw; C S C matches from anchor
// 1.
bool Trick::is555144_right(const CircularBuffer& h) const {
    const int a = findFirstOfType(h, ThrowType::SAME_HAND);
    if (a < 0) return false;
    return h.getType((a + 1) % 3) == ThrowType::CROSS && h.getType((a + 2) % 3) == ThrowType::CROSS;
}

// Only throws older than the newest low have to be same-hand; newer ones can be of any other type.
// With a length of 4, C L S S matches.
bool Trick::isFountainSkip(const CircularBuffer& h) const {
    if (h.getSize() < length) return false;
    const int a = findFirstOfType(h, ThrowType::LOW);
    if (a < 0) return false;
    for (int i = a + 1; i < length; ++i)
        if (h.getType(i) != ThrowType::SAME_HAND) return false;
    return true;
}

// Handles the tricks recognised by how many throws of each kind the window holds rather than by
// their exact order. The types listed first have no such rule and never match here.
bool Trick::countingRule(const CircularBuffer& h) const {
    switch (type) {
        case TrickType::Undefined:
        case TrickType::Clap:
        case TrickType::Flats:
        case TrickType::Balance:
        case TrickType::Pirouette:
        case TrickType::DoublePirouette:
            return false;
        default:
            break;
    }
    ThrowCounts counts;
    // The order matters: countThrows stops at the first forbidden throw and leaves the counts
    // partial, so countsMatch may run only after it succeeds.
    return countThrows(h, counts) && countsMatch(h, counts);
}

// Tallies the window by throw type and returns false as soon as a throw appears that the trick
// does not permit. A true result means only that nothing was forbidden; the required amounts are
// left to countsMatch.
bool Trick::countThrows(const CircularBuffer& h, ThrowCounts& c) const {
    const bool crossOnly = type == TrickType::Cascade || type == TrickType::Snake ||
                           type == TrickType::T_552 || type == TrickType::T_55550;
    for (int i = 0; i < length; ++i) {
        const ThrowType t = h.getType(i);
        if (crossOnly && t != ThrowType::CROSS) return false;
        // For FountainSynced everything except the two same-hand kinds fails here, including
        // balances and empty slots that the switch below would let pass. Plain same-hand throws go
        // on to the switch and are counted there.
        if (type == TrickType::FountainSynced && t != ThrowType::SAME_HAND) {
            if (t != ThrowType::SAME_HAND_SYNC) return false;
            ++c.sync;
            continue;
        }
        switch (t) {
            case ThrowType::LOW:
                if (type == TrickType::Infinity || type == TrickType::Slice) return false;
                ++c.low;
                break;
            case ThrowType::SAME_HAND:
                if (type == TrickType::CascadeSkip) return false;
                ++c.same;
                break;
            case ThrowType::SAME_HAND_SYNC:
                if (type != TrickType::MagicBox && type != TrickType::Infinity &&
                    type != TrickType::FountainSynced && type != TrickType::Slice)
                    return false;
                ++c.sync;
                break;
            case ThrowType::CROSS:
                if (type == TrickType::MagicBox) return false;
                ++c.cross;
                break;
            default:  // claps, balances, spins and empty slots neither count nor fail
                break;
        }
    }
    return true;
}

// Applies the minimum counts and the hand order. It relies on countThrows having already refused
// forbidden types, so Cascade, for example, needs only the alternation test here.
bool Trick::countsMatch(const CircularBuffer& h, const ThrowCounts& c) const {
    switch (type) {
        case TrickType::Cascade:
            return getCommon(h) == 0;
        case TrickType::MagicBox:
            return c.low >= 1 && c.same >= 1 && c.sync >= 1;
        case TrickType::Snake:
            // At most two changes of hand are allowed: a length of 6 has 5 pairs, of which at
            // least 3 must stay in one hand.
            return getCommon(h) >= length - 3;
        case TrickType::Infinity:
            // Lows were refused while counting; same-hand throws are permitted but not required.
            return c.sync >= 1 && (c.cross == 1 || c.cross == 2);
        case TrickType::FountainSynced:
            // Integer division rounds down, so a length of 5 needs 2 synced throws; the remainder
            // are plain same-hand throws.
            return c.sync >= length / 2;
        case TrickType::T_552:
            return getCommon(h) > 2;
        case TrickType::CascadeSkip:
            // At least one low among the crosses, with the hands still alternating strictly.
            return c.low >= 1 && getCommon(h) == 0;
        case TrickType::T_55550:
            return getCommon(h) > 0;
        case TrickType::Slice:
            return c.sync > 2 && c.cross > 2;
        default:
            return false;
    }
}

// Picks the rule for this trick's type and feeds it the mixed history, the two per-hand histories,
// or both. Types without a case here fall through to countingRule.
bool Trick::match(const CircularBuffer& throws, const CircularBuffer& rightThrows,
                  const CircularBuffer& leftThrows, int numberOfObjects, HeldProps held) const {
    // Covers the mixed history only. Rules that repeat this test on a hand's history need length
    // throws from that hand too.
    if (throws.getSize() < length) return false;
    const auto bothHands = [&](bool (Trick::*rule)(const CircularBuffer&) const) {
        return (this->*rule)(rightThrows) && (this->*rule)(leftThrows);
    };
    const auto bothEveryOther = [&](ThrowType first, ThrowType second) {
        return isEveryOther(rightThrows, first, second) && isEveryOther(leftThrows, first, second);
    };
    // One hand must throw only a and the other only b; both assignments are tried, so the
    // direction does not matter.
    const auto showerOf = [&](ThrowType a, ThrowType b) {
        return (allInHandIsType(leftThrows, a) && allInHandIsType(rightThrows, b)) ||
               (allInHandIsType(leftThrows, b) && allInHandIsType(rightThrows, a));
    };
    switch (type) {
        case TrickType::SprungCascade:
            return bothEveryOther(ThrowType::LOW, ThrowType::CROSS);
        case TrickType::Box:
            // The prop count selects the pattern, and any count other than 3 or 4 takes the is5
            // rules. HalfBox below chooses in the same way.
            if (numberOfObjects == 4) return bothHands(&Trick::is4Box);
            if (numberOfObjects == 3) return bothEveryOther(ThrowType::LOW, ThrowType::SAME_HAND);
            return bothHands(&Trick::is5Box);
        case TrickType::HalfBox:
            if (numberOfObjects == 4) return bothHands(&Trick::is4HalfBox);
            if (numberOfObjects == 3) return bothHands(&Trick::isHalfBox);
            return bothHands(&Trick::is5HalfBox);
        case TrickType::Shower:
            return showerOf(ThrowType::CROSS, ThrowType::LOW);
        case TrickType::Fountain:
            return isFountain(throws);
        case TrickType::T_423:
            return is423(throws);
        case TrickType::FountainSkip:
            return bothHands(&Trick::isFountainSkip);
        case TrickType::T_4413:
            // One hand alternates same-hand throws with lows, the other same-hand throws with
            // crosses. Each hand's phase is free, and the roles can be swapped.
            return (isEveryOther(rightThrows, ThrowType::SAME_HAND, ThrowType::LOW) &&
                    isEveryOther(leftThrows, ThrowType::SAME_HAND, ThrowType::CROSS)) ||
                   (isEveryOther(leftThrows, ThrowType::SAME_HAND, ThrowType::LOW) &&
                    isEveryOther(rightThrows, ThrowType::SAME_HAND, ThrowType::CROSS));
        case TrickType::T_44133:
            return bothHands(&Trick::is44133);
        case TrickType::T_555144:
            return is555144(throws, rightThrows, leftThrows);
        case TrickType::OneHand:
            return isOneHand(throws, held);
        case TrickType::SprungFountain:
            return bothEveryOther(ThrowType::LOW, ThrowType::SAME_HAND);
        case TrickType::T_771:
            return bothHands(&Trick::is771);
        case TrickType::T_801:
            // The alternation is the one SprungFountain asks for, so at equal length a history
            // matching here matches that rule too; the holding test is what makes this one
            // stricter.
            return !anyHolding(throws) && bothEveryOther(ThrowType::LOW, ThrowType::SAME_HAND);
        case TrickType::BalanceHalfShower:
            return showerOf(ThrowType::CROSS, ThrowType::BALANCE);
        case TrickType::BalanceSnake:
            // The per-hand test says nothing about how the hands interleave, so sameHand also
            // requires an unbroken run of length throws by one hand in the mixed history.
            return bothHands(&Trick::isBalanceSnake) && sameHand(throws);
        default:
            return countingRule(throws);
    }
}

}  // namespace game
