/*
 * Feeds throws to a TrickHandler and checks what it counts and what it asks the display to show.
 * Each throw is added, evaluated and then counted, and a listener records the display request made
 * on the way. The streak of the running trick, the best run kept per trick, the number display and
 * the applause are all checked through that path. Other tests call the clap, pirouette and balance
 * hooks or the query methods directly. Counting works only after clear(), which creates the
 * counters.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TrickHistory.h"
#include "tricks/TrickHandler.h"

namespace game::test {
namespace {

// What the stage display was asked to show at one throw: a trick name, "#n" or "-".
std::string shownText(const std::optional<TrickHandler::Display>& shown) {
    // Nothing arrived from the listener during this throw.
    if (!shown) return "-";
    if (shown->isNumber) return "#" + std::to_string(shown->number);
    return std::string(TrickHandler::trickTypeName(shown->trick));
}

class TrickCounting : public ::testing::Test {
  protected:
    // The feeder installs the clock and the hand counter; the remaining callbacks read fixture
    // members, so a test changes behaviour by setting challenge or minimumCatches between throws.
    TrickCounting() : feed(handler) {
        for (int n = 2; n <= 8; ++n) handler.init(n);
        // Needed before any counting: the counter table is empty until the first clear().
        handler.clear();
        handler.setChallengeQuery([this] { return challenge; });
        handler.setApplause([this] { ++applause; });
        handler.setDisplayListener([this](const TrickHandler::Display& d) { shown = d; });
    }

    // One throw as the juggler reports it; answers what the display showed.
    std::string throwOnce(ThrowType type, bool left, int props, bool flats = false) {
        // Forgets the previous throw's request, so a silent throw reads as "-" and not as the last
        // thing shown.
        shown.reset();
        handler.addThrow(type, left);
        const TrickType trick = handler.evaluateTrick(props, left, type, flats);
        handler.countTrick(trick, minimumCatches);
        // Moving the clock by 0.4 s keeps neighbouring throws too far apart to be taken as synced.
        feed.now += 0.4;
        return shownText(shown);
    }

    std::string cascadeThrow() {
        // Hands alternate from call to call, starting with the right. A test that throws something
        // else in between has to flip nextLeft itself to keep the alternation.
        const std::string s = throwOnce(ThrowType::CROSS, nextLeft, 3);
        nextLeft = !nextLeft;
        return s;
    }

    // Must stay above feed, which binds a reference to it and installs callbacks on it during
    // construction.
    TrickHandler handler;
    Feeder feed;
    bool challenge = false;
    int minimumCatches = 25;
    int applause = 0;
    bool nextLeft = false;
    std::optional<TrickHandler::Display> shown;
};

// Index i is throw i + 1. The first two throws match nothing, the third completes the pattern and
// starts the streak at 3, the fourth shows the name, and indices 24 and 49 are throws 25 and 50.
TEST_F(TrickCounting, CascadeShowsItsNameOnTheFourthThrowAndCountsEveryTwentyFive) {
    std::vector<std::string> display;
    std::vector<int> streak;
    for (int i = 0; i < 52; ++i) {
        display.push_back(cascadeThrow());
        streak.push_back(handler.getCurrentStreak());
    }
    EXPECT_EQ(streak[2], 3);
    EXPECT_EQ(display[2], "-");
    EXPECT_EQ(handler.currentTrick, TrickType::Cascade);
    EXPECT_EQ(display[3], "Cascade");
    EXPECT_EQ(streak[3], 4);
    EXPECT_EQ(streak[24], 25);
    EXPECT_EQ(display[24], "#25");
    EXPECT_EQ(display[49], "#50");
    for (int i = 0; i < 52; ++i)
        if (i != 3 && i != 24 && i != 49) {
            EXPECT_EQ(display[i], "-") << i;
        }
    // The two throws before the first match are included, because the streak starts at 3 and not
    // at 1.
    EXPECT_EQ(handler.getThrows(TrickType::Cascade), 52);
    // The Undefined counter follows the run of the recognized trick here; it does not count
    // unmatched throws.
    EXPECT_EQ(handler.getThrows(TrickType::Undefined), 52);
    EXPECT_EQ(applause, 0);  // no audience outside challenges
}

TEST_F(TrickCounting, CounterRisesOnlyWhileTheTrickRepeats) {
    cascadeThrow();
    cascadeThrow();
    cascadeThrow();
    EXPECT_EQ(handler.getCurrentStreak(), 3);
    // The first match sets only the streak. The counter is written from the next repeat on, and
    // then jumps straight from 0 to 4.
    EXPECT_EQ(handler.getThrows(TrickType::Cascade), 0);
    cascadeThrow();
    EXPECT_EQ(handler.getThrows(TrickType::Cascade), 4);
}

TEST_F(TrickCounting, AThrowThatMatchesNothingRestartsTheRun) {
    for (int i = 0; i < 6; ++i) cascadeThrow();
    EXPECT_EQ(handler.getThrows(TrickType::Cascade), 6);
    throwOnce(ThrowType::LOW, nextLeft, 3);
    nextLeft = !nextLeft;
    EXPECT_EQ(handler.currentTrick, TrickType::Undefined);
    EXPECT_EQ(handler.getCurrentStreak(), 6);  // left as it was until a trick is found

    // The low throw spoils the window for two throws; the third matches again and starts
    // the run at 3, and the fourth shows the name again.
    std::vector<std::string> display;
    for (int i = 0; i < 4; ++i) display.push_back(cascadeThrow());
    EXPECT_EQ(display, (std::vector<std::string>{"-", "-", "-", "Cascade"}));
    EXPECT_EQ(handler.getCurrentStreak(), 4);
    EXPECT_EQ(handler.getThrows(TrickType::Cascade), 6);  // the longest run so far
    // The new run goes from 4 to 7 and so passes the old best of 6; until then the counter stood
    // still.
    for (int i = 0; i < 3; ++i) cascadeThrow();
    EXPECT_EQ(handler.getThrows(TrickType::Cascade), 7);
}

TEST_F(TrickCounting, FlatsStartFromZeroAndShowOnTheFourth) {
    std::vector<std::string> display;
    // The flats flag gives a match from the very first throw, with no window to fill, so the
    // streak starts at 0 and five throws leave it at 4.
    for (int i = 0; i < 5; ++i) display.push_back(throwOnce(ThrowType::CROSS, i % 2 == 1, 3, true));
    EXPECT_EQ(display, (std::vector<std::string>{"-", "-", "-", "Flats", "-"}));
    EXPECT_EQ(handler.getCurrentStreak(), 4);
    EXPECT_EQ(handler.getThrows(TrickType::Flats), 4);
}

TEST_F(TrickCounting, ChallengeTargetShowsTheCountAndApplauds) {
    challenge = true;
    // In a challenge the target itself is a display point: throw 10 shows "#10" although it is no
    // multiple of 25.
    minimumCatches = 10;
    std::vector<std::string> display;
    for (int i = 0; i < 12; ++i) display.push_back(cascadeThrow());
    EXPECT_EQ(display[3], "Cascade");
    EXPECT_EQ(display[9], "#10");
    EXPECT_EQ(applause, 2);  // the name and the target
}

TEST_F(TrickCounting, ChallengeTargetBelowFiveShowsNoNumber) {
    challenge = true;
    // The target falls on the same throw as the name. The name is shown, the number is not, and
    // the audience applauds once.
    minimumCatches = 4;
    std::vector<std::string> display;
    for (int i = 0; i < 8; ++i) display.push_back(cascadeThrow());
    EXPECT_EQ(display, (std::vector<std::string>{"-", "-", "-", "Cascade", "-", "-", "-", "-"}));
    EXPECT_EQ(applause, 1);
}

TEST_F(TrickCounting, TargetOutsideAChallengeIsNotShown) {
    minimumCatches = 10;
    for (int i = 0; i < 9; ++i) cascadeThrow();
    EXPECT_EQ(cascadeThrow(), "-");
}

TEST_F(TrickCounting, DisplayTests) {
    // The same arguments give the opposite answer two lines further down; only the challenge query
    // has changed.
    EXPECT_FALSE(handler.shouldDisplayCount(10, 10));
    challenge = true;
    EXPECT_TRUE(handler.shouldDisplayCount(10, 10));
    EXPECT_TRUE(handler.shouldDisplayCount(5, 5));
    EXPECT_FALSE(handler.shouldDisplayCount(4, 4));
    // 75 is shown as a multiple of 25, whatever the target is.
    EXPECT_TRUE(handler.shouldDisplayCount(75, 10));
    EXPECT_FALSE(handler.shouldCount(false));
    EXPECT_TRUE(handler.shouldCount(true));
}

// Catch counts with a custom configuration use the same display, every 25 catches.
TEST_F(TrickCounting, CatchCountsShowEveryTwentyFive) {
    std::vector<std::string> display;
    // Starts at 0 on purpose: zero is a multiple of 25 too, yet it must show nothing.
    for (int catches = 0; catches <= 50; ++catches) {
        shown.reset();
        handler.showTrick(catches, 0, true);
        if (shown) display.push_back(shownText(shown) + "@" + std::to_string(catches));
    }
    EXPECT_EQ(display, (std::vector<std::string>{"#25@25", "#50@50"}));
}

TEST_F(TrickCounting, HooksAddThePropCount) {
    handler.clap(5);
    handler.clap(5);
    // The flag selects the counter: false adds to Pirouette, true to DoublePirouette, which gets 4
    // + 4 = 8.
    handler.pirouette(false, 3);
    handler.pirouette(true, 4);
    handler.pirouette(true, 4);
    handler.balance(3);
    EXPECT_EQ(handler.getCatches(TrickType::Clap), 10);
    EXPECT_EQ(handler.getCatches(TrickType::Pirouette), 3);
    EXPECT_EQ(handler.getCatches(TrickType::DoublePirouette), 8);
    EXPECT_EQ(handler.getCatches(TrickType::Balance), 3);
    EXPECT_EQ(handler.getCatches(TrickType::Undefined), 0);
    // The counters stand at 10, 3, 8 and 3, so all four reach 3 and only Clap and DoublePirouette
    // reach 4.
    EXPECT_EQ(handler.countTricksPassed(3), 4);
    EXPECT_EQ(handler.countTricksPassed(4), 2);
}

TEST_F(TrickCounting, TricksPassedNeverCountUndefined) {
    EXPECT_EQ(handler.countTricksPassed(25), 0);
    // With a threshold of 0 every trick passes on an untouched table, except Undefined, hence the
    // minus one.
    EXPECT_EQ(handler.countTricksPassed(0), TrickHandler::TRICK_TYPE_COUNT - 1);
    EXPECT_FALSE(handler.isTrickPassed(TrickType::Undefined, 0));
    for (int i = 0; i < 30; ++i) cascadeThrow();
    EXPECT_TRUE(handler.isTrickPassed(TrickType::Cascade, 25));
    EXPECT_EQ(handler.countTricksPassed(25), 1);
}

TEST_F(TrickCounting, ClearResetsStreakAndCountersInTheirOrder) {
    for (int i = 0; i < 6; ++i) cascadeThrow();
    handler.clap(3);
    handler.clear();
    EXPECT_EQ(handler.getCurrentStreak(), 0);
    EXPECT_EQ(handler.currentTrick, TrickType::Undefined);
    EXPECT_EQ(handler.throws.getSize(), 0);
    // Stops the test here if the size is wrong, because entries up to index 30 are read below.
    ASSERT_EQ(handler.consequtiveThrows.size(), 31u);
    for (const auto& entry : handler.consequtiveThrows) EXPECT_EQ(entry.second, 0);
    const auto first = handler.consequtiveThrows.begin();
    EXPECT_EQ(first[0].first, TrickType::T_423);
    EXPECT_EQ(first[8].first, TrickType::Balance);
    EXPECT_EQ(first[30].first, TrickType::Undefined);
    EXPECT_EQ(handler.countersJson(), "{}");
}

TEST_F(TrickCounting, CountersJsonListsCountersAboveZeroInOrder) {
    for (int i = 0; i < 4; ++i) cascadeThrow();
    handler.clap(3);
    // Clap adds nothing to the Undefined counter, which still holds the Cascade run of 4.
    EXPECT_EQ(handler.countersJson(), R"({"Cascade": 4, "Clap": 3, "Undefined": 4})");
}

TEST(TrickCountingBeforeClear, CountsNothingAndReadsZero) {
    // A handler without the fixture, since the fixture's constructor already calls clear(). With
    // no table to write to, clap() and countTrick() leave nothing behind and reads give 0.
    TrickHandler handler;
    handler.init(3);
    handler.clap(3);
    handler.countTrick(TrickType::Cascade, 25);
    EXPECT_EQ(handler.getThrows(TrickType::Clap), 0);
    EXPECT_TRUE(handler.consequtiveThrows.empty());
}

}  // namespace
}  // namespace game::test
