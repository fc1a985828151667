/*
 * Runs each synthesized effect through the same checks on loudness, bounds and repeatability, then
 * applies stricter rules that depend on whether the effect loops. A separate test checks that the
 * sample rate does not change an effect's duration.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"

namespace {

using engine::Synth;

// Root mean square, a measure of average loudness. The input must not be empty, since the sum is
// divided by its size.
float rms(const std::vector<float>& s) {
    double sum = 0.0;
    for (float v : s) sum += static_cast<double>(v) * v;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

class EveryEffect : public ::testing::TestWithParam<Synth::Effect> {};

TEST_P(EveryEffect, IsAudibleBoundedAndTheSameEveryTime) {
    const auto clip = Synth::generate(GetParam());
    // Generated a second time so that the samples can be compared exactly; any noise in an effect
    // has to repeat from call to call.
    const auto again = Synth::generate(GetParam());
    const auto& s = clip->samples();
    EXPECT_EQ(clip->name(), Synth::effectName(GetParam()));
    EXPECT_EQ(clip->sampleRate(), Synth::DEFAULT_SAMPLE_RATE);
    ASSERT_FALSE(s.empty());
    EXPECT_GT(clip->length(), 0.1f);
    EXPECT_LT(clip->length(), 6.0f);

    float peak = 0.0f;
    for (float v : s) {
        ASSERT_TRUE(std::isfinite(v));
        peak = std::max(peak, std::fabs(v));
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.5f);
    // A single loud spike could satisfy the peak check, so the average level needs a floor too.
    EXPECT_GT(rms(s), 0.02f);
    EXPECT_EQ(s, again->samples());

    if (Synth::loops(GetParam())) {
        // No click where the loop wraps: the jump back to the start is no bigger than the
        // steps inside the clip.
        float step = 0.0f;
        for (std::size_t i = 1; i < s.size(); ++i)
            step = std::max(step, std::fabs(s[i] - s[i - 1]));
        EXPECT_LE(std::fabs(s.front() - s.back()), step);
        // Loud all the way through, not a burst and silence.
        const std::size_t quarter = s.size() / 4;
        // Integer division may leave up to three samples at the end unchecked. A burst followed by
        // silence fails, because a silent quarter has an RMS of 0, below half the clip's own.
        for (int q = 0; q < 4; ++q) {
            std::vector<float> part(s.begin() + q * quarter, s.begin() + (q + 1) * quarter);
            EXPECT_GT(rms(part), 0.5f * rms(s)) << "quarter " << q;
        }
    } else {
        // One-shots start and end quietly.
        EXPECT_LT(std::fabs(s.front()), 0.01f);
        EXPECT_LT(std::fabs(s.back()), 0.01f);
    }
}

// Effects come from allEffects(), so one added to that list is tested without a change here.
INSTANTIATE_TEST_SUITE_P(Synth, EveryEffect, ::testing::ValuesIn(Synth::allEffects()),
                         [](const ::testing::TestParamInfo<Synth::Effect>& test) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique, so effectName has to keep to that.
                             return std::string(Synth::effectName(test.param));
                         });

TEST(Synth, AnotherSampleRateGivesTheSameLength) {
    const auto a = Synth::generate(Synth::Effect::Knock, 22050);
    const auto b = Synth::generate(Synth::Effect::Knock, 44100);
    EXPECT_EQ(a->sampleRate(), 22050);
    // Lengths are in seconds: the 44100 clip needs about twice the samples. A millisecond, some 22
    // samples at 22050, leaves room for rounding.
    EXPECT_NEAR(a->length(), b->length(), 1e-3f);
}

}  // namespace
