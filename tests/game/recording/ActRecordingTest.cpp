/*
 * Encodes one small recording whose layout can be worked out by hand, checks chosen bytes, and
 * decodes it back to an equal value. The same good bytes are then the starting point for damage:
 * one patched field at a time, every shorter prefix, and a buffer over the size limit. The section
 * offsets, 35 for the runs and 63 for the events, follow from the sample's nine-letter name and
 * two runs, so a change to the sample moves them.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "recording/ActRecording.h"

namespace game {
namespace {

using Command = ActInput::Command;

ActRecording sample() {
    ActRecording act;
    act.seed = 0xC0FFEE;
    act.character = 1;
    act.prop = 2;
    act.props = 5;
    act.balance = true;
    act.height = 1.75f;
    act.timeScale = 0.5f;
    act.config = 2;
    act.configName = "Multiplex";
    // Three equal times and then a different one make two runs covering 3 + 1 = 4 frames, the
    // counts the offsets below build on.
    for (int i = 0; i < 3; ++i) act.addFrame(1.0 / 60.0);
    act.addFrame(0.02);
    // Events stand in frame order and the last is on frame 3, the final one of four. The damage
    // cases patch that entry to 9 and to 0 to break the order from either side.
    act.events = {{0, 0, Command::TILT, 1, 0, 0.25f},
                  {0, 0, Command::HEIGHT, 0, 0, 1.75f},
                  {1, 0, Command::THROW, 1, 4, 0.8f, 0.96f},
                  {3, 2, Command::TOUCH_UP, 1, 0, 0.0f}};
    act.report = R"({"catches": 3})";
    return act;
}

// The layout's fixed part at its documented offsets, then the runs, events and report.
TEST(ActRecordingTest, EncodesTheDocumentedLayoutAndReadsItBack) {
    const ActRecording act = sample();
    ASSERT_EQ(act.frames.size(), 2u) << "equal frame times share one run";
    EXPECT_EQ(act.frameCount(), 4u);
    const std::vector<std::uint8_t> bytes = act.encode();
    const std::vector<std::uint8_t> head = {'J',  'S',  'A', 'C', 1, 0, 0xEE,
                                            0xFF, 0xC0, 0,   1,   2, 5, 1};
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 14), head);
    float height = 0.0f;
    std::memcpy(&height, bytes.data() + 14, 4);
    EXPECT_EQ(height, 1.75f);
    EXPECT_EQ(bytes[22], 2);
    EXPECT_EQ(bytes[24], 9);  // the configuration name's length
    const std::size_t runs = 26 + 9;
    EXPECT_EQ(bytes[runs], 2);
    // Each run takes 12 bytes after a 4-byte count, so the events start at 35 + 4 + 24 = 63.
    const std::size_t events = runs + 4 + 2 * 12;
    EXPECT_EQ(bytes[events], 4);
    // 63, a 4-byte count, 4 events of 19 bytes, 2 bytes ahead of the report and its 14 characters
    // make 159.
    EXPECT_EQ(bytes.size(), events + 4 + 4 * 19 + 2 + act.report.size());

    std::string error;
    const auto back = ActRecording::decode(bytes, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, act);
}

// Every way a file can be unusable gives no recording and one reason with its offset;
// nothing reads past the end or builds from a count the file cannot hold.
TEST(ActRecordingTest, RefusesDamagedTruncatedOversizedAndNewerFiles) {
    const std::vector<std::uint8_t> good = sample().encode();
    const std::size_t runs = 26 + 9;
    const std::size_t events = runs + 4 + 2 * 12;
    struct Case {
        const char* what;
        std::size_t at;
        std::vector<std::uint8_t> bytes;  // written at `at`; empty: append `at` zero bytes
        const char* reason;
    };
    // Within an event the frame comes first, the command is at byte 8 and the hand at byte 9. Thus
    // events + 4 + 19 * 3 is the fourth event's frame, and 19 * 2 + 9 is the hand of the third,
    // the sample's only throw.
    const std::vector<Case> cases = {
        {"wrong magic", 0, {'J', 'S', 'A', 'X'}, "JSAC"},
        {"a newer version", 4, {2, 0}, "version 2"},
        {"no props", 12, {0}, "1 to 14 props"},
        {"fifteen props", 12, {15}, "1 to 14 props"},
        {"a fourth prop kind", 11, {3}, "prop kind"},
        {"unknown flags", 13, {4}, "flags"},
        {"a NaN height", 14, {0, 0, 0xC0, 0x7F}, "throw height"},
        {"a huge configuration name", 24, {0xFF, 0xFF}, "4096"},
        {"more runs than bytes", runs, {0xFF, 0xFF, 0, 0}, "frame runs"},
        {"an empty run", runs + 4, {0, 0, 0, 0}, "1 or more frames"},
        {"more events than bytes", events, {0xFF, 0xFF, 0xFF, 0x0F}, "events"},
        {"an unknown command", events + 4 + 8, {99}, "command"},
        {"an event past the last frame", events + 4 + 19 * 3, {9, 0, 0, 0}, "in order"},
        {"an event before the one ahead of it", events + 4 + 19 * 3, {0, 0, 0, 0}, "in order"},
        {"a throw from a third hand", events + 4 + 19 * 2 + 9, {2}, "command"},
        {"bytes after the report", 3, {}, "the end"},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = good;
        if (c.bytes.empty())
            bytes.insert(bytes.end(), c.at, 0);
        else
            std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + c.at);
        std::string error;
        EXPECT_FALSE(ActRecording::decode(bytes, &error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(error.rfind("offset ", 0), 0u) << c.what << ": " << error;
    }
    // The loop stops one byte short of the full size, because the whole buffer is valid.
    for (std::size_t n = 0; n < good.size(); ++n) {
        std::string error;
        EXPECT_FALSE(ActRecording::decode(std::span(good.data(), n), &error))
            << "cut to " << n << " bytes";
        EXPECT_FALSE(error.empty());
    }
    // The zero padding would be refused anyway as bytes after the report, so asking for "4 MiB" in
    // the reason shows that the size is judged first.
    std::vector<std::uint8_t> huge = good;
    huge.resize(ActRecording::MAX_BYTES + 1);
    std::string error;
    EXPECT_FALSE(ActRecording::decode(huge, &error));
    EXPECT_NE(error.find("4 MiB"), std::string::npos) << error;
}

TEST(ActRecordingTest, LoadsOnlyRegularFiles) {
    std::string error;
    // The root exists but is a directory; the second path does not exist at all.
    EXPECT_FALSE(ActRecording::load("/", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(ActRecording::load("/nonexistent/act.jsact", &error));
}

}  // namespace
}  // namespace game
