/*
 * Feeds short throw histories to the trick matcher and compares its yes or no with the expected
 * answer. One parameterised test runs once per table row: it builds a new History from the row's
 * text and passes it to match with the row's window length, prop count and held props, so no state
 * passes from one row to the next. The separate tests after the table call match on histories that
 * are too short or hold nothing to find, and call the Trick methods directly on throws or on a
 * hand's buffer, including one reused after a clear.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TrickHistory.h"
#include "tricks/TrickHandler.h"

namespace game::test {
namespace {

// Rows fill this by position, so the field order is the column order of the table, and a field
// inserted in the middle would shift the values of each row. The one field with a default stands
// last so that a row can leave it out.
struct RuleCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    TrickType trick;
    // The window passed to match, not the number of entries in history. HalfBox5 uses 7 although
    // its two strings hold 8 and 9 throws, and changing only the eighth entry of the first string
    // from L to S turns its answer to false.
    int length;
    // Chooses the pattern together with the trick: Box is tested with a window of 4 for three
    // props, 6 for four and 7 for five, and each has a different layout of lows.
    int props;
    std::string history;  // oldest first, see History
    bool matches;
    // Props in the left hand, then in the right. It decides the one-hand tricks: "RS RS RC" with
    // three props matches at {0, 3} but not at {1, 2}, because the other hand must be empty. Rows
    // that leave it out get one prop in each hand.
    TrickHandler::HeldProps held{1, 1};
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// RuleCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

class TrickRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(TrickRule, MatchesItsPatternOnly) {
    const RuleCase& c = GetParam();
    const History h(c.history);
    // The history is added to the message because a bare true or false mismatch does not show
    // which throws led to it.
    EXPECT_EQ(h.match(c.trick, c.length, c.props, c.held), c.matches) << c.history;
}

// For every trick that can be found by matching: a history that forms it and a near miss.
const std::vector<RuleCase> RULE_CASES = {
    // --- 3 props ---
    {"Cascade", TrickType::Cascade, 3, 3, "RC LC RC", true},
    {"CascadeSameHandTwice", TrickType::Cascade, 3, 3, "RC RC LC", false},
    {"CascadeWithSameHandThrow", TrickType::Cascade, 3, 3, "RC LS RC", false},
    {"CascadeWithClap", TrickType::Cascade, 3, 3, "RC LK RC", false},
    {"Shower", TrickType::Shower, 3, 3, "RL LC RL LC RL LC", true},
    {"ShowerMirrored", TrickType::Shower, 3, 3, "RC LL RC LL RC LL", true},
    {"ShowerRightCrossOnce", TrickType::Shower, 3, 3, "RL LC RC LC RL LC", false},
    {"ShowerTooFewPerHand", TrickType::Shower, 3, 3, "LC RL LC RL LC", false},
    {"BalanceHalfShower", TrickType::BalanceHalfShower, 3, 3, "RB LC RB LC RB LC", true},
    {"BalanceHalfShowerWithLow", TrickType::BalanceHalfShower, 3, 3, "RB LC RL LC RB LC", false},
    {"Snake", TrickType::Snake, 6, 3, "RC RC LC LC RC RC", true},
    {"SnakeTooFewPairs", TrickType::Snake, 6, 3, "RC RC LC RC LC RC", false},
    {"BalanceSnake", TrickType::BalanceSnake, 3, 3, "RC RB LC LB LC RC", true},
    {"BalanceSnakeOtherHandRunTooShort", TrickType::BalanceSnake, 3, 3, "RC LC RB LB LC RC", false},
    {"BalanceSnakeWithoutBalance", TrickType::BalanceSnake, 3, 3, "RC RC LC LC LC RC", false},
    {"T_801", TrickType::T_801, 4, 3, byHands("SLSL", "SLSL"), true},
    {"T_801WhileHolding", TrickType::T_801, 4, 3, byHands("SLSL", "SLSL") + "RL* RS", false},
    {"T_4413", TrickType::T_4413, 4, 3, byHands("LSLS", "CSCS"), true},
    {"T_4413Mirrored", TrickType::T_4413, 4, 3, byHands("CSCS", "SLSL"), true},
    {"T_4413LowInCrossHand", TrickType::T_4413, 4, 3, byHands("LSLS", "CSLS"), false},
    {"T_44133", TrickType::T_44133, 5, 3, byHands("LSCSC", "LSCSC"), true},
    {"T_44133Rotated", TrickType::T_44133, 5, 3, byHands("SCLSC", "CSCLS"), true},
    {"T_44133WrongOrder", TrickType::T_44133, 5, 3, byHands("LSCSC", "LCSSC"), false},
    {"Box3", TrickType::Box, 4, 3, byHands("SLSL", "LSLS"), true},
    {"Box3WithCross", TrickType::Box, 4, 3, byHands("SLSL", "LSCS"), false},
    {"HalfBox3", TrickType::HalfBox, 3, 3, byHands("LSS", "SLS"), true},
    {"HalfBox3Cross", TrickType::HalfBox, 3, 3, byHands("LSS", "LCS"), false},
    // A clap inside the window neither counts nor fails.
    {"MagicBox", TrickType::MagicBox, 6, 3, "RL LS RY LK RS LL", true},
    {"MagicBoxWithCross", TrickType::MagicBox, 6, 3, "RL LS RY LC RS LL", false},
    {"MagicBoxWithoutSync", TrickType::MagicBox, 6, 3, "RL LS RS LK RS LL", false},
    {"MagicBoxWithoutLow", TrickType::MagicBox, 6, 3, "RS LS RY LK RS LS", false},
    {"T_423", TrickType::T_423, 4, 3, "LS LC RS RC", true},
    {"T_423Wrapped", TrickType::T_423, 4, 3, "RC LS LC RS", true},
    {"T_423SameHandByOtherHand", TrickType::T_423, 4, 3, "LS LC LS RC", false},
    {"Infinity", TrickType::Infinity, 6, 3, "RS LS RY LC RS LS", true},
    {"InfinityTwoCrosses", TrickType::Infinity, 6, 3, "RS LC RY LC RS LS", true},
    {"InfinityThreeCrosses", TrickType::Infinity, 6, 3, "RC LC RY LC RS LS", false},
    {"InfinityWithLow", TrickType::Infinity, 6, 3, "RS LL RY LC RS LS", false},
    {"OneHand", TrickType::OneHand, 3, 3, "RS RS RC", true, {0, 3}},
    {"OneHandOtherHandHolds", TrickType::OneHand, 3, 3, "RS RS RC", false, {1, 2}},
    {"OneHandCrossInRun", TrickType::OneHand, 3, 3, "RC RS RS", false, {0, 3}},
    // --- 4 props ---
    {"SprungCascade", TrickType::SprungCascade, 4, 4, byHands("LCLC", "CLCL"), true},
    {"SprungCascadeSameHand", TrickType::SprungCascade, 4, 4, byHands("LCLC", "CLSL"), false},
    {"Box4", TrickType::Box, 6, 4, byHands("LSSLSS", "SLLSSL"), true},
    // After a double low the box is read modulo 4, not modulo the window.
    {"Box4AfterDoubleLow", TrickType::Box, 6, 4, byHands("SSLLSS", "SSLLSS"), true},
    {"Box4WithCross", TrickType::Box, 6, 4, byHands("LSCLSS", "LSSLSS"), false},
    {"HalfBox4", TrickType::HalfBox, 6, 4, byHands("LLSSSS", "LSSSLS"), true},
    {"HalfBox4TwoLowsAround", TrickType::HalfBox, 6, 4, byHands("LLSSLS", "LLSSSS"), false},
    {"T_555144", TrickType::T_555144, 6, 4, "RS LC RC LC RL LS", true},
    // Each hand's part repeats every three of its throws: the low hand's LOW at index 2
    // reads indices 0 and 1 next.
    {"T_555144Wrapped", TrickType::T_555144, 6, 4, "RL LC RS LS RC LC", true},
    {"T_555144OtherHandSameTwice", TrickType::T_555144, 6, 4, "RS LS RC LC RL LS", false},
    {"FountainSynced", TrickType::FountainSynced, 4, 4, "RS LY RS LY", true},
    {"FountainSyncedTooFewSyncs", TrickType::FountainSynced, 4, 4, "RS LY RS LS", false},
    {"FountainSyncedWithClap", TrickType::FountainSynced, 4, 4, "RY LK RY LY", false},
    {"Fountain", TrickType::Fountain, 4, 4, "RS LS RS LS", true},
    {"FountainSameHandTwice", TrickType::Fountain, 4, 4, "RS LS LS RS", false},
    {"FountainWithSync", TrickType::Fountain, 4, 4, "RS LY RS LS", false},
    {"CascadeSkip", TrickType::CascadeSkip, 8, 4, "RC LC RC LL RC LC RC LC", true},
    {"CascadeSkipWithoutLow", TrickType::CascadeSkip, 8, 4, "RC LC RC LC RC LC RC LC", false},
    {"CascadeSkipWithSameHand", TrickType::CascadeSkip, 8, 4, "RC LC RS LL RC LC RC LC", false},
    {"T_552", TrickType::T_552, 8, 4, "RC RC LC LC RC RC LC LC", true},
    {"T_552TwoPairs", TrickType::T_552, 8, 4, "RC RC LC LC RC LC RC LC", false},
    {"T_55550", TrickType::T_55550, 8, 4, "RC RC LC RC LC RC LC RC", true},
    {"T_55550Alternating", TrickType::T_55550, 8, 4, "RC LC RC LC RC LC RC LC", false},
    {"OneHand4", TrickType::OneHand, 4, 4, "LS LS LS LL", true, {4, 0}},
    // --- 5 props ---
    // The five-prop boxes read past their window: the eighth entry of each hand counts.
    {"HalfBox5", TrickType::HalfBox, 7, 5, byHands("LSSSSLLL", "LLSSSSLLL"), true},
    {"HalfBox5PastWindow", TrickType::HalfBox, 7, 5, byHands("LSSSSLLS", "LLSSSSLLL"), false},
    {"Box5", TrickType::Box, 7, 5, byHands("LSSSLLLS", "LSSSLLLS"), true},
    {"Box5PastWindow", TrickType::Box, 7, 5, byHands("LSSSLLLL", "LSSSLLLS"), false},
    {"Slice", TrickType::Slice, 10, 5, "RY LY RY LC RC LC RS LS RS LS", true},
    {"SliceTwoSyncs", TrickType::Slice, 10, 5, "RS LY RY LC RC LC RS LS RS LS", false},
    {"SliceWithLow", TrickType::Slice, 10, 5, "RY LY RY LC RC LC RS LL RS LS", false},
    {"SprungFountain", TrickType::SprungFountain, 7, 5, byHands("LSLSLSL", "SLSLSLS"), true},
    {"SprungFountainCross", TrickType::SprungFountain, 7, 5, byHands("LSLSLSL", "SLSCSLS"), false},
    {"T_771", TrickType::T_771, 4, 5, byHands("LCCS", "CLCC"), true},
    {"T_771SameHand", TrickType::T_771, 4, 5, byHands("LCSC", "CLCC"), false},
    {"Cascade5", TrickType::Cascade, 5, 5, "LC RC LC RC LC", true},
    {"FountainSkip", TrickType::FountainSkip, 10, 5, byHands("CCLSSSSSSS", "LSSSSSSSSS"), true},
    {"FountainSkipLowLast", TrickType::FountainSkip, 10, 5, byHands("SSSSSSSSSL", "LSSSSSSSSS"),
     true},
    {"FountainSkipCrossAfterLow", TrickType::FountainSkip, 10, 5,
     byHands("LSSCSSSSSS", "LSSSSSSSSS"), false},
    {"FountainSkipNoLow", TrickType::FountainSkip, 10, 5, byHands("SSSSSSSSSS", "LSSSSSSSSS"),
     false},
    // --- never matched ---
    {"Balance", TrickType::Balance, 0, 3, "RB LB RB", false},
    {"Clap", TrickType::Clap, 3, 3, "RK LK RK", false},
    {"Undefined", TrickType::Undefined, 0, 3, "", false},
};

// The generator replaces GoogleTest's running index with the row's name, so a single case can be
// filtered as Catalogue/TrickRule.MatchesItsPatternOnly/Snake and keeps its name when rows are
// added above it.
INSTANTIATE_TEST_SUITE_P(Catalogue, TrickRule, ::testing::ValuesIn(RULE_CASES),
                         [](const auto& test) { return std::string(test.param.name); });

// The two throws alternate as a cascade should, so the missing third entry of the window is the
// only reason for the false.
TEST(TrickRules, HistoryShorterThanTheTrickNeverMatches) {
    const History h("RC LC");
    EXPECT_FALSE(h.match(TrickType::Cascade, 3, 3));
}

// Searches that run the whole history without finding what they look for answer false.
TEST(TrickRules, SearchesThatFindNothingWithinTheHistoryAnswerFalse) {
    // With lows alone, a search for the first throw of another kind has nothing to stop at. Window
    // 7 with 5 props selects the same five-prop patterns as the HalfBox5 and Box5 rows.
    const History allLow(byHands(std::string(20, 'L'), std::string(20, 'L')));
    EXPECT_FALSE(allLow.match(TrickType::HalfBox, 7, 5));
    EXPECT_FALSE(allLow.match(TrickType::Box, 7, 5));

    // Twenty right-hand throws: no entry by the other hand to start the snake's run.
    const History oneHand(std::string("RB ") + [] {
        // One balance throw and 19 crosses make the twenty entries. The lambda is called on the
        // spot so that the history can still be const.
        std::string s;
        for (int i = 0; i < 19; ++i) s += "RC ";
        return s;
    }());
    // Calls the snake's own check instead of match, so the false comes from its search for the
    // other hand and not from a test made earlier in match.
    EXPECT_FALSE(TrickHandler::Trick(TrickType::BalanceSnake, 3).sameHand(oneHand.throws));
}

// Neighbours are compared by hand: R-R, R-L, L-R, R-R, R-L gives two equal pairs, and they count
// although they do not stand next to each other.
TEST(TrickRules, GetCommonCountsSameHandNeighboursAnywhere) {
    const History h("RC RC LC RC RC LC");
    EXPECT_EQ(TrickHandler::Trick(TrickType::Snake, 6).getCommon(h.throws), 2);
    // A window of one entry holds no pair, so the count is 0 even though the history has two.
    EXPECT_EQ(TrickHandler::Trick(TrickType::Snake, 1).getCommon(h.throws), 0);
}

// Slots past the valid entries still hold what they held: nothing in a new history, the
// throws of an earlier act after a clear.
TEST(TrickRules, EveryOtherReadsSlotsPastTheValidEntries) {
    const TrickHandler::Trick box(TrickType::Box, 4);
    // Has the full history capacity but gets only two entries, so the rest of its slots have never
    // been written when the check reads on past them.
    TrickHandler::CircularBuffer hand(TrickHandler::HISTORY_SIZE);
    hand.add(ThrowType::SAME_HAND, false, false);
    hand.add(ThrowType::LOW, false, false);
    EXPECT_FALSE(box.isEveryOther(hand, ThrowType::LOW, ThrowType::SAME_HAND));

    TrickHandler::CircularBuffer reused(TrickHandler::HISTORY_SIZE);
    // Fills each slot with the alternation the box looks for, same-hand throws on even steps and
    // lows on odd ones, so that the clear has something to leave behind.
    for (int i = 0; i < TrickHandler::HISTORY_SIZE; ++i)
        reused.add(i % 2 == 0 ? ThrowType::SAME_HAND : ThrowType::LOW, false, false);
    reused.clear();
    // The same two throws in the same order as for the first buffer, so the different answers
    // below can come only from what the older slots hold.
    reused.add(ThrowType::SAME_HAND, false, false);
    reused.add(ThrowType::LOW, false, false);
    // Shows that clear did reset the count: the match that follows rests on two valid entries plus
    // leftovers, not on a buffer that is still full.
    EXPECT_EQ(reused.getSize(), 2);
    EXPECT_TRUE(box.isEveryOther(reused, ThrowType::LOW, ThrowType::SAME_HAND));
}

}  // namespace
}  // namespace game::test
