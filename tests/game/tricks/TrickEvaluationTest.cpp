/*
 * Checks which trick evaluateTrick() finds for a sequence of throws and what the search does to
 * the handler's state. The helper adds a throw, moves the clock and evaluates, so the result
 * always reflects the newest throw. A match cuts the combined history back, the prop count selects
 * the catalogue, and the order of its entries settles ties. The last test runs the whole path from
 * throw to display under an allocation counter.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "../support/AllocationCounter.h"
#include "TrickHistory.h"
#include "tricks/TrickHandler.h"

namespace game::test {
namespace {

class TrickEvaluation : public ::testing::Test {
  protected:
    TrickEvaluation() : feed(handler) {
        // Building every catalogue up front keeps that work out of the tests, above all the one
        // that counts allocations.
        for (int n = 2; n <= 14; ++n) handler.init(n);
        handler.clear();
    }

    // Throws 0.4 s apart unless the test moves the clock itself.
    TrickType add(ThrowType type, bool left, int props) {
        handler.addThrow(type, left);
        // The clock moves after the throw is stored, so a test can still correct the gap to the
        // next throw by changing feed.now.
        feed.now += 0.4;
        return handler.evaluateTrick(props, left, type, false);
    }

    TrickHandler handler;
    Feeder feed;
};

TEST_F(TrickEvaluation, CascadeCutsTheHistoryBackToItsWindow) {
    std::vector<TrickType> found;
    for (int i = 0; i < 10; ++i) {
        found.push_back(add(ThrowType::CROSS, i % 2 == 1, 3));
        // Without the cut the size would climb to 10. Three throws are all the three-prop Cascade
        // needs to match again on the next one.
        EXPECT_LE(handler.throws.getSize(), 3) << i;
    }
    EXPECT_EQ(found[0], TrickType::Undefined);
    EXPECT_EQ(found[1], TrickType::Undefined);
    for (int i = 2; i < 10; ++i) EXPECT_EQ(found[i], TrickType::Cascade) << i;
    // Only the combined history is cut; each hand keeps its throws.
    EXPECT_EQ(handler.leftThrows.getSize(), 5);
    EXPECT_EQ(handler.rightThrows.getSize(), 5);
}

TEST_F(TrickEvaluation, NoMatchLeavesTheHistoryToGrow) {
    for (int i = 0; i < 6; ++i) add(ThrowType::LOW, false, 3);
    EXPECT_EQ(handler.throws.getSize(), 6);
}

// T_801 and the three-prop box share a rule; the earlier entry wins unless the hands held
// more than one prop during its window.
TEST_F(TrickEvaluation, TiesGoToTheEarlierCatalogueEntry) {
    // Both strings read newest first, so the loop below runs from index 3 down to 0 to play them
    // in real order: low, same-hand, low, same-hand for each hand.
    const std::string rightNewest = "SLSL", leftNewest = "SLSL";
    auto play = [&](int heldTogether) {
        handler.clear();
        // The whole count goes to the left hand because only the sum matters: 1 is not holding, 2
        // is.
        feed.leftHeld = heldTogether;
        feed.rightHeld = 0;
        TrickType last = TrickType::Undefined;
        for (std::size_t k = 4; k-- > 0;) {
            last = add(throwFromLetter(rightNewest[k]), false, 3);
            last = add(throwFromLetter(leftNewest[k]), true, 3);
        }
        return last;
    };
    EXPECT_EQ(play(1), TrickType::T_801);
    EXPECT_EQ(play(2), TrickType::Box);
}

// Synced same-hand throws come from the real time between the two hands' throws.
TEST_F(TrickEvaluation, SyncedFountainNeedsHalfTheWindowSyncedInRealTime) {
    auto play = [&](double gap) {
        handler.clear();
        // The first throw after clear() does not set the clock, so a throw is spent here before
        // the pairs begin.
        add(ThrowType::CROSS, true, 4);  // starts the clock
        TrickType last = TrickType::Undefined;
        for (int pair = 0; pair < 2; ++pair) {
            last = add(ThrowType::SAME_HAND, false, 4);
            // add() has already moved the clock by 0.4 s, so this leaves exactly gap between the
            // two hands. With 0.05 the left throw of each pair becomes synced, two of the last
            // four; with 0.25 none does.
            feed.now += gap - 0.4;
            last = add(ThrowType::SAME_HAND, true, 4);
        }
        return last;
    };
    EXPECT_EQ(play(0.05), TrickType::FountainSynced);
    EXPECT_EQ(play(0.25), TrickType::Fountain);
}

TEST_F(TrickEvaluation, FewerThanThreePropsFindNothingAndKeepTheCatalogue) {
    add(ThrowType::CROSS, false, 3);
    // Remembers the address of the three-prop catalogue, to show that calls with two props return
    // without replacing it.
    const auto* before = handler.currentTricks;
    ASSERT_NE(before, nullptr);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(add(ThrowType::CROSS, i % 2 == 0, 2), TrickType::Undefined);
    EXPECT_EQ(handler.currentTricks, before);
}

TEST_F(TrickEvaluation, FlatsWinWhateverTheHistoryHolds) {
    for (int i = 0; i < 3; ++i) add(ThrowType::CROSS, i % 2 == 1, 3);
    handler.addThrow(ThrowType::CROSS, true);
    EXPECT_EQ(handler.evaluateTrick(3, true, ThrowType::CROSS, true), TrickType::Flats);
    // Index 2 is the catalogue for three props, so it is selected even when the flats flag decides
    // the result.
    EXPECT_EQ(handler.currentTricks, &*handler.allTricks[2]);
    EXPECT_EQ(handler.evaluateTrick(2, true, ThrowType::CROSS, true), TrickType::Undefined);
}

// A balanced club does not fly: with it up, the juggler first tries one prop fewer.
TEST_F(TrickEvaluation, BalancedClubThrowsFormTricksOfOnePropFewer) {
    // These evaluations use the four-prop catalogue, which has no Cascade. Finding one below shows
    // that the search follows the prop count passed with each call.
    for (int i = 0; i < 3; ++i) add(ThrowType::CROSS, i % 2 == 1, 4);
    handler.clear();
    TrickType found = TrickType::Undefined;
    for (int i = 0; i < 4; ++i) {
        handler.addThrow(ThrowType::CROSS, i % 2 == 1);
        found = handler.evaluateTrick(3, i % 2 == 1, ThrowType::CROSS, false);
    }
    EXPECT_EQ(found, TrickType::Cascade);
}

TEST_F(TrickEvaluation, CatalogueIsBuiltWhenTheCallerForgotInit) {
    TrickHandler fresh;
    fresh.clear();
    // Three throws would complete a three-prop Cascade, but with five props the pattern needs
    // five, which the next two throws supply.
    for (int i = 0; i < 3; ++i) fresh.addThrow(ThrowType::CROSS, i % 2 == 1);
    EXPECT_EQ(fresh.evaluateTrick(5, true, ThrowType::CROSS, false), TrickType::Undefined);
    for (int i = 0; i < 2; ++i) fresh.addThrow(ThrowType::CROSS, i % 2 == 0);
    EXPECT_EQ(fresh.evaluateTrick(5, false, ThrowType::CROSS, false), TrickType::Cascade);
    EXPECT_EQ(fresh.getNumberTricks(5), 13);
}

// Appending, evaluating and counting run for every throw; once the catalogues exist they
// must not touch the heap.
TEST_F(TrickEvaluation, ThrowsAreHandledWithoutAllocating) {
    // Answering true opens the challenge branches as well, so the target of 10 can trigger a
    // display.
    handler.setChallengeQuery([] { return true; });
    int displayed = 0;
    handler.setDisplayListener([&displayed](const TrickHandler::Display&) { ++displayed; });
    // Built before the counter starts, because the vector itself allocates.
    const std::vector<std::pair<int, ThrowType>> runs = {
        {3, ThrowType::CROSS}, {4, ThrowType::SAME_HAND},  {5, ThrowType::CROSS},
        {5, ThrowType::LOW},   {14, ThrowType::SAME_HAND}, {3, ThrowType::BALANCE}};
    game_test::AllocationCounter allocations;
    for (const auto& [props, type] : runs) {
        for (int i = 0; i < 30; ++i) {
            const bool left = i % 2 == 1;
            handler.addThrow(type, left);
            const TrickType trick = handler.evaluateTrick(props, left, type, i % 7 == 6);
            handler.countTrick(trick, 10);
            // A 0.03 s step lies within the sync window, so the alternating same-hand throws also
            // run the code that marks them synced.
            feed.now += 0.03;
        }
        handler.clap(props);
        handler.pirouette(true, props);
    }
    EXPECT_EQ(allocations.count(), 0u);
    // Guards against an empty success: the display path must really have run while nothing was
    // allocated.
    EXPECT_GT(displayed, 0);
    // The counter does see the heap.
    auto probe = std::make_unique<int>(1);
    EXPECT_EQ(allocations.count(), 1u);
}

}  // namespace
}  // namespace game::test
