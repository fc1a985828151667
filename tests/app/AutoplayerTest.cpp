#include <gtest/gtest.h>

#include <cmath>

#include "app/HeadlessRunner.h"
#include "game/PatternLibrary.h"

namespace app {
namespace {

Options botOptions(const std::string& pattern, int props, const std::string& kind, double seconds) {
    Options o;
    o.headless = true;
    o.bot = pattern;
    o.props = props;
    o.prop = kind;
    o.seconds = seconds;
    o.seed = 7;
    return o;
}

// Half a minute of each standard pattern: no drop, and the catches keep coming.
TEST(Autoplayer, JugglesTheStandardPatternsWithoutADrop) {
    struct Case {
        const char* pattern;
        int props;
        const char* kind;
        const char* trick;
    };
    const Case cases[] = {{"cascade", 3, "ball", "Cascade"},
                          {"cascade", 3, "club", "Cascade"},
                          {"fountain", 4, "ball", "Fountain"},
                          {"shower", 3, "ring", "Shower"},
                          {"box", 3, "ball", "Box"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + c.kind);
        const BotReport r = runBot(botOptions(c.pattern, c.props, c.kind, 30.0));
        EXPECT_EQ(r.result, "running");
        EXPECT_EQ(r.drops, 0);
        EXPECT_GE(r.catches, 45);
        EXPECT_NE(r.tricks.find(c.trick), std::string::npos) << r.tricks;
    }
}

// A slow or a fast display juggles the same: the cascades hold at every headless frame rate.
TEST(Autoplayer, CascadesHoldAtEveryFrameRate) {
    for (const int fps : {20, 30, 60, 144}) {
        for (const int props : {3, 5, 7}) {
            SCOPED_TRACE(std::to_string(props) + " props at " + std::to_string(fps) + " fps");
            Options o = botOptions("cascade", props, "ball", 30.0);
            o.frameRate = fps;
            const BotReport r = runBot(o);
            EXPECT_EQ(r.result, "running");
            EXPECT_EQ(r.drops, 0);
            EXPECT_GE(r.catches, 15 * props);
        }
    }
}

// Every pattern at every count it is juggled with keeps going for two minutes and keeps
// throwing: a stall (both hands holding, nothing thrown) shows as too few releases, a drop
// as the result. (Releases, not catches: a pattern whose one hand only balances never has
// both hands throw, and its catches do not count.)
TEST(Autoplayer, HoldsEveryPatternAtEveryCount) {
    using game::JugglerObject;
    using game::PatternLibrary;
    const PatternLibrary& library = PatternLibrary::shared();
    ASSERT_FALSE(library.botNames().empty());
    for (const std::string& pattern : library.botNames()) {
        for (const int props : library.botCounts(pattern)) {
            SCOPED_TRACE(pattern + " " + std::to_string(props));
            // Each with the prop it is demonstrated with.
            const PatternLibrary::Entry* entry = library.forBot(pattern, props);
            ASSERT_NE(entry, nullptr);
            const bool clubOnly = entry->kinds.front() == JugglerObject::Type::CLUB;
            const bool clubs = pattern == "club-balance";
            const BotReport r =
                runBot(botOptions(pattern, props, clubOnly ? "club" : "ball", 120.0));
            EXPECT_EQ(r.result, "running");
            EXPECT_EQ(r.drops, 0);
            // The throwing patterns let go about once a second or more, the club relay (up
            // to three clubs) every few seconds; with more clubs one only stands.
            if (!clubs || props <= 3) {
                EXPECT_GE(r.releases, clubs ? 20 : 100);
            }
        }
    }
}

TEST(Autoplayer, PirouettesDuringACascade) {
    const BotReport r = runBot(botOptions("cascade-pirouette", 3, "ball", 30.0));
    EXPECT_EQ(r.result, "running");
    EXPECT_GE(r.pirouettes, 2);
    EXPECT_NE(r.tricks.find("Pirouette"), std::string::npos) << r.tricks;
}

// A club stood on a hand that tips off lands in a full hand and ends the act: still
// running after half a minute, the tilt kept it up all along.
TEST(Autoplayer, KeepsABalancedClubUp) {
    const BotReport r = runBot(botOptions("club-balance", 3, "club", 30.0));
    EXPECT_EQ(r.result, "running");
    EXPECT_EQ(r.drops, 0);
    EXPECT_NE(r.tricks.find("Balance"), std::string::npos) << r.tricks;
}

// On the ball for two minutes: the steering keeps the character up and the cascade going.
TEST(Autoplayer, JugglesOnTheBallWithoutAFall) {
    Options o = botOptions("cascade", 3, "ball", 120.0);
    o.balance = true;
    const BotReport r = runBot(o);
    EXPECT_EQ(r.result, "running");
    EXPECT_EQ(r.falls, 0);
    EXPECT_EQ(r.drops, 0);
    EXPECT_GE(r.catches, 200);
    EXPECT_NE(r.json().find("\"falls\": 0"), std::string::npos) << r.json();
}

TEST(Autoplayer, SameSeedSameReport) {
    const Options o = botOptions("cascade", 5, "ball", 10.0);
    EXPECT_EQ(runBot(o).json(), runBot(o).json());
}

}  // namespace
}  // namespace app
