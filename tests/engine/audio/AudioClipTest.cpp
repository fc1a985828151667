/*
 * Checks how AudioClip stores float samples as 16-bit PCM and gives them back as floats, including
 * out-of-range and non-finite input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace {

using engine::AudioClip;

TEST(AudioClip, KeepsSamplesAsSixteenBitPcmClampedAndWithoutNan) {
    struct Case {
        float in;
        std::int16_t pcm;
    };
    // Full scale is 32767 on both sides, so -1 gives -32767 and not -32768. 0.5 scales to 16383.5
    // and must round to 16384, where truncation would give 16383. Infinity clamps like any large
    // value, but NaN becomes silence.
    const std::vector<Case> cases = {{0.0f, 0},
                                     {1.0f, 32767},
                                     {-1.0f, -32767},
                                     {0.5f, 16384},
                                     {3.0f, 32767},
                                     {-7.5f, -32767},
                                     {std::numeric_limits<float>::quiet_NaN(), 0},
                                     {std::numeric_limits<float>::infinity(), 32767}};
    std::vector<float> in;
    for (const Case& c : cases) in.push_back(c.in);
    const auto clip = AudioClip::create("test", 8000, in);
    // The loop below indexes the PCM data by case, so a wrong count has to stop the test here.
    ASSERT_EQ(clip->sampleCount(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(clip->pcm()[i], cases[i].pcm) << "sample " << i << " = " << cases[i].in;
}

TEST(AudioClip, SamplesComeBackWithinOneStepAndTheLengthFollowsTheRate) {
    std::vector<float> in;
    // The 0.9 amplitude stays clear of clamping, so rounding to a PCM step is the only loss.
    for (int i = 0; i < 400; ++i) in.push_back(std::sin(static_cast<float>(i) * 0.05f) * 0.9f);
    const auto clip = AudioClip::create("sine", 200, in);
    const std::vector<float> out = clip->samples();
    ASSERT_EQ(out.size(), in.size());
    for (std::size_t i = 0; i < in.size(); ++i) EXPECT_NEAR(out[i], in[i], 1.0f / 32767.0f);
    // 400 samples at 200 per second last 2 seconds.
    EXPECT_FLOAT_EQ(clip->length(), 2.0f);
}

}  // namespace
