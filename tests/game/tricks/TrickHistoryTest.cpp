/*
 * Covers what lies beneath trick matching: the ring buffer of throws, the way addThrow()
 * classifies and records a throw, and the catalogue and name tables. Logical index 0 is the newest
 * throw throughout, and higher indices go back in time. Each throw goes into the combined history
 * and that of its hand. A same-hand throw becomes synced when the other hand made one just before,
 * judged by the real-time source. That check relies on a clock that clear() leaves untouched, so
 * several tests depend on the exact order of throws and clock changes.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TrickHistory.h"
#include "tricks/TrickHandler.h"

namespace game::test {
namespace {

TEST(CircularBuffer, KeepsTheTwentyNewestAfterTwentyFiveThrows) {
    TrickHandler::CircularBuffer buffer(TrickHandler::HISTORY_SIZE);
    // Throw k is LOW when k is a multiple of 3, else CROSS; its hand is k odd.
    for (int k = 0; k < 25; ++k)
        buffer.add(k % 3 == 0 ? ThrowType::LOW : ThrowType::CROSS, k % 2 == 1, k == 5);
    // Throws 0 to 4 have been overwritten, leaving 5 to 24.
    EXPECT_EQ(buffer.getSize(), 20);
    for (int i = 0; i < 20; ++i) {
        // Index 0 is throw 24 and index 19 is throw 5, the only one stored as holding.
        const int k = 24 - i;
        EXPECT_EQ(buffer.getType(i), k % 3 == 0 ? ThrowType::LOW : ThrowType::CROSS) << i;
        EXPECT_EQ(buffer.getHand(i), k % 2 == 1) << i;
        EXPECT_EQ(buffer.getHolding(i), k == 5) << i;
    }
    // Logical index 19 is the twentieth newest throw (throw 5); 20 wraps back to the newest.
    EXPECT_TRUE(buffer.getHolding(19));
    EXPECT_EQ(buffer.getBufferIndex(20), buffer.getBufferIndex(0));
}

TEST(CircularBuffer, ClearKeepsSlotsAndSetWritesThroughTheMapping) {
    TrickHandler::CircularBuffer buffer(4);
    buffer.add(ThrowType::LOW, true, false);
    buffer.add(ThrowType::CROSS, false, true);
    // The position moves before a throw is written, so the first goes into slot 1 and the second
    // into slot 2.
    EXPECT_EQ(buffer.getBufferIndex(0), 2);
    EXPECT_TRUE(buffer.equals(1, ThrowType::LOW, true));
    // Logical index 1 is the older throw, the low one in slot 1.
    buffer.set(1, ThrowType::SAME_HAND, false, true);
    EXPECT_TRUE(buffer.equals(1, ThrowType::SAME_HAND, false));
    EXPECT_TRUE(buffer.getHolding(1));

    buffer.clear();
    EXPECT_EQ(buffer.getSize(), 0);
    EXPECT_EQ(buffer.getPosition(), 0);
    // With the position back at 0, logical index 2 counts back two places and wraps round the four
    // slots to slot 2.
    EXPECT_EQ(buffer.getType(2), ThrowType::CROSS);  // slot 2 still holds the old throw
}

TEST(CircularBuffer, DebugLines) {
    TrickHandler::CircularBuffer buffer(TrickHandler::HISTORY_SIZE);
    buffer.add(ThrowType::LOW, true, false);
    buffer.add(ThrowType::SAME_HAND_SYNC, false, false);
    buffer.add(ThrowType::BALANCE, true, false);
    buffer.add(ThrowType::CROSS, false, false);
    // Newest first, with a hand letter and then a type letter. A synced same-hand throw prints as
    // U here, unlike the Y used by throwFromLetter().
    EXPECT_EQ(buffer.print(), "all = RC_LB_RU_LL_");
    // Looks at the four newest throws and keeps those of one hand, without the hand letter: true
    // picks the left.
    EXPECT_EQ(buffer.print(4, true), "hand : True = B_L_");
    EXPECT_EQ(buffer.print(4, false), "hand : False = C_U_");
    // Starts at index 2 and wraps to 0 and 1 after three entries, so the oldest throw, at index 3,
    // is left out.
    EXPECT_EQ(buffer.print(2, 3), "subset = RU_RC_LB_");
}

TEST(TrickHistory, ThrowTypeFromTheThrowsFlags) {
    // The second flag wins: when it is set the throw is low whatever the first says. Otherwise the
    // first decides between same-hand and cross.
    EXPECT_EQ(TrickHandler::getThrowType(true, true), ThrowType::LOW);
    EXPECT_EQ(TrickHandler::getThrowType(false, true), ThrowType::LOW);
    EXPECT_EQ(TrickHandler::getThrowType(true, false), ThrowType::SAME_HAND);
    EXPECT_EQ(TrickHandler::getThrowType(false, false), ThrowType::CROSS);
}

struct SyncCase {
    const char* name;
    bool secondLeft;
    double gap;  // real seconds between the two same-hand throws
    ThrowType second;
};

class SameHandSync : public ::testing::TestWithParam<SyncCase> {};

TEST_P(SameHandSync, SecondThrowBecomesSyncedOnlyWithinTheWindow) {
    const SyncCase& c = GetParam();
    TrickHandler handler;
    Feeder feed(handler);
    // This earlier throw fills the history, so that the one at 10.0 sets the clock the gap is
    // measured from.
    feed.now = 9.6;
    handler.addThrow(ThrowType::CROSS, true);
    feed.now = 10.0;
    handler.addThrow(ThrowType::SAME_HAND, false);
    feed.now += c.gap;
    handler.addThrow(ThrowType::SAME_HAND, c.secondLeft);
    EXPECT_EQ(handler.throws.getType(0), c.second);
    EXPECT_EQ(handler.throws.getType(1), ThrowType::SAME_HAND);  // the first one stays
    // The hand's own history must hold the type after the sync check, not the one passed in.
    const auto& hand = c.secondLeft ? handler.leftThrows : handler.rightThrows;
    EXPECT_EQ(hand.getType(0), c.second);
}

// The limit lies between 0.05 and 0.15 s. A clock that runs slightly backwards still counts as
// inside, and two throws of the same hand never sync however close they are.
INSTANTIATE_TEST_SUITE_P(
    TrickHistory, SameHandSync,
    ::testing::Values(SyncCase{"OtherHandInside", true, 0.05, ThrowType::SAME_HAND_SYNC},
                      SyncCase{"OtherHandOutside", true, 0.15, ThrowType::SAME_HAND},
                      SyncCase{"SameHandInside", false, 0.05, ThrowType::SAME_HAND},
                      SyncCase{"OtherHandEarlierClock", true, -0.05, ThrowType::SAME_HAND_SYNC}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(TrickHistory, OnlySameHandThrowsSync) {
    TrickHandler handler;
    Feeder feed(handler);
    handler.addThrow(ThrowType::CROSS, false);
    // 0.02 s is well within the window, so only the type of the neighbouring crosses keeps the
    // throw from syncing.
    feed.now += 0.02;
    handler.addThrow(ThrowType::SAME_HAND, true);
    feed.now += 0.02;
    handler.addThrow(ThrowType::CROSS, false);
    EXPECT_EQ(handler.throws.getType(1), ThrowType::SAME_HAND);
}

// The clock of the previous throw is taken only when the history already holds one, so
// the first throw of an act neither syncs nor starts the clock.
TEST(TrickHistory, FirstThrowAfterClearNeitherSyncsNorMovesTheClock) {
    TrickHandler handler;
    Feeder feed(handler);
    handler.clear();
    feed.now = 5.0;
    handler.addThrow(ThrowType::SAME_HAND, false);
    EXPECT_DOUBLE_EQ(handler.time, 0.0);
    feed.now = 5.02;
    handler.addThrow(ThrowType::SAME_HAND, true);
    // Although the throws are 0.02 s apart, the clock still read 0.0, so the gap came out as 5.02
    // s. This second throw sets the clock, and the third is the first that can sync.
    EXPECT_EQ(handler.throws.getType(0), ThrowType::SAME_HAND);
    EXPECT_DOUBLE_EQ(handler.time, 5.02);
    feed.now = 5.04;
    handler.addThrow(ThrowType::SAME_HAND, false);
    EXPECT_EQ(handler.throws.getType(0), ThrowType::SAME_HAND_SYNC);

    handler.clear();
    feed.now = 5.06;
    handler.addThrow(ThrowType::SAME_HAND, true);
    EXPECT_EQ(handler.throws.getType(0), ThrowType::SAME_HAND);
    // clear() keeps the time of the last throw. The new throw comes only 0.02 s later, yet it does
    // not sync, because the emptied history skips the check.
    EXPECT_DOUBLE_EQ(handler.time, 5.04);
}

TEST(TrickHistory, HoldingMeansBothHandsTogetherHoldMoreThanOne) {
    TrickHandler handler;
    Feeder feed(handler);
    feed.leftHeld = 1;
    feed.rightHeld = 0;
    handler.addThrow(ThrowType::CROSS, true);
    EXPECT_FALSE(handler.throws.getHolding(0));
    feed.rightHeld = 1;
    handler.addThrow(ThrowType::CROSS, false);
    EXPECT_TRUE(handler.throws.getHolding(0));
    // The flag is stored in the combined history and in the throwing hand's alike.
    EXPECT_TRUE(handler.rightThrows.getHolding(0));
    EXPECT_EQ(handler.leftThrows.getSize(), 1);
    EXPECT_EQ(handler.rightThrows.getSize(), 1);
    EXPECT_FALSE(handler.rightThrows.getHand(0));
}

TEST(TrickCatalogue, InitIsIdempotentAndIgnoresFewerThanTwoProps) {
    TrickHandler handler;
    handler.init(1);
    EXPECT_EQ(handler.getNumberTricks(1), 0);
    handler.init(4);
    handler.addTrick(TrickType::Clap, 1, 4);  // would be lost if init rebuilt the table
    handler.init(4);
    // The 14 built entries plus the one added by hand.
    EXPECT_EQ(handler.getNumberTricks(4), 15);
}

TEST(TrickCatalogue, CountsOutsideTheTablesAreClamped) {
    // The index is the prop count minus one, held between 0 and 13, so 0 props does not give -1
    // and 40 props share the last table with 14.
    EXPECT_EQ(TrickHandler::getCurrentTricksIndex(0), 0);
    EXPECT_EQ(TrickHandler::getCurrentTricksIndex(3), 2);
    EXPECT_EQ(TrickHandler::getCurrentTricksIndex(14), 13);
    EXPECT_EQ(TrickHandler::getCurrentTricksIndex(40), 13);
}

TEST(TrickCatalogue, DisplayNames) {
    const std::vector<std::pair<TrickType, std::string>> names = {
        {TrickType::Undefined, "Undefined"},
        {TrickType::SprungCascade, "Sprung Cascade"},
        {TrickType::HalfBox, "Half Box"},
        {TrickType::T_423, "423"},
        {TrickType::T_555144, "555144"},
        {TrickType::OneHand, "One Hand"},
        {TrickType::Pirouette, "Pirouette"},
        {TrickType::DoublePirouette, "Double Pirouette"},
        {TrickType::BalanceHalfShower, "Balance Half Shower"},
        {TrickType::BalanceSnake, "Balance Snake"},
    };
    // Display names put spaces between words and drop the T_ prefix, whereas trickTypeName()
    // returns the enumerator as written.
    for (const auto& [type, name] : names) EXPECT_EQ(TrickHandler::getTrick(type), name);
}

TEST(TrickCatalogue, EnumerationNamesRoundTrip) {
    for (int i = 0; i < TrickHandler::THROW_TYPE_COUNT; ++i) {
        const auto type = static_cast<ThrowType>(i);
        EXPECT_EQ(TrickHandler::parseThrowType(TrickHandler::throwTypeName(type)), type);
    }
    EXPECT_EQ(TrickHandler::throwTypeName(ThrowType::SAME_HAND_SYNC), "SAME_HAND_SYNC");
    EXPECT_EQ(TrickHandler::trickTypeName(TrickType::T_44133), "T_44133");
    // Parsing needs the exact upper-case name; a failed lookup gives an empty result, not
    // UNDEFINED.
    EXPECT_FALSE(TrickHandler::parseThrowType("cross"));
}

}  // namespace
}  // namespace game::test
