/*
 * Runs the throw-list replay on text held in memory and checks its exit code, output and error
 * text. Each input line gives hand, throw type, seconds and the props held left and right; the
 * replay answers with one line per throw and, when it reaches the end, a closing line of totals.
 * The helpers build the input and split the output, so a test can pick the answer to one throw by
 * its index.
 */
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tricks/TrickReplay.h"

namespace game {
namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct ReplayRun {
    int code;
    std::string out;
    std::string err;
};

// Without a target the replay counts as practice, which changes when a count is shown. The streams
// end with this call, so their text is copied into the result.
ReplayRun replay(const std::string& input, int props, std::optional<int> target = std::nullopt) {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int code = TrickReplay::run(in, out, err, props, target);
    return {code, out.str(), err.str()};
}

// The newline at the end of the text adds no empty last element, so sizes can be compared with the
// number of printed lines.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::string cascadeLines(int count) {
    std::string s;
    for (int i = 0; i < count; ++i)
        s += std::string(i % 2 ? "L" : "R") + " CROSS " + std::to_string(0.4 * i) + " 1 1\n";
    return s;
}

TEST(TrickReplay, ReproducesAPlayersThrowList) {
    const std::string dir = std::string(JS_FIXTURE_DIR) + "/tricks/";
    const ReplayRun run = replay(readFile(dir + "cascade_clap_sync.txt"), 3);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, readFile(dir + "cascade_clap_sync.expected"));
}

// The 13 lines are 12 throws and the totals. Index 9 is the tenth throw: it shows #10 with a
// target of 10 but only a dash in practice, where the 25th throw shows its count.
TEST(TrickReplay, ChallengeTargetShowsTheCount) {
    const auto withTarget = lines(replay(cascadeLines(12), 3, 10).out);
    ASSERT_EQ(withTarget.size(), 13u);
    EXPECT_EQ(withTarget[9], "CROSS Cascade 10 10 #10");
    const auto practice = lines(replay(cascadeLines(25), 3).out);
    EXPECT_EQ(practice[9], "CROSS Cascade 10 10 -");
    EXPECT_EQ(practice[24], "CROSS Cascade 25 25 #25");
}

// With four props each spin adds 4, so two double spins reach 8, while the trick stays "-" and the
// streak 0.
TEST(TrickReplay, PirouettesOnlyCount) {
    const ReplayRun run = replay("L SPIN 0 1 1\nR DOUBLE_SPIN 1 1 1\nR DOUBLE_SPIN 2 1 1\n", 4);
    EXPECT_EQ(run.out,
              "SPIN - 0 4 -\nDOUBLE_SPIN - 0 4 -\nDOUBLE_SPIN - 0 8 -\n"
              "{\"Pirouette\": 4, \"DoublePirouette\": 8}\n");
}

struct BadLine {
    const char* input;
    const char* error;
};

TEST(TrickReplay, ALineThatDoesNotParseStopsTheRunWithItsNumber) {
    const std::vector<BadLine> cases = {
        {"R CROSS 0 1\n", "line 2: expected 5 fields"},
        {"X CROSS 0 1 1\n", "line 2: hand must be L or R, got 'X'"},
        {"R THROW 0 1 1\n", "line 2: unknown throw type 'THROW'"},
        {"R CROSS soon 1 1\n", "line 2: seconds must be a number, got 'soon'"},
        {"R CROSS 0 -1 1\n", "line 2: left held must be a whole number of props, got '-1'"},
        {"R CROSS 0 1 1.5\n", "line 2: right held must be a whole number of props, got '1.5'"},
        {"R CROSS nan 1 1\n", "line 2: seconds must be a number, got 'nan'"},
    };
    for (const BadLine& c : cases) {
        const ReplayRun run =
            replay(std::string("R CROSS 0 1 1\n") + c.input + "L CROSS 1 1 1\n", 3);
        EXPECT_EQ(run.code, 2) << c.input;
        // Searching backwards from position 0 tests for a prefix, so the message may continue
        // after the expected text.
        EXPECT_EQ(run.err.rfind(c.error, 0), 0u) << run.err;
        EXPECT_EQ(lines(run.out).size(), 1u) << c.input;  // the good line before it only
    }
}

}  // namespace
}  // namespace game
