/*
 * Checks that a curve holds its end values outside its keys, passes through the keys and reads
 * zero when it has none.
 */
#include "engine/math/AnimationCurve.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(AnimationCurve, HoldsEndsAndPassesThroughKeys) {
    const AnimationCurve line = AnimationCurve::linear(0.0f, 1.0f, 1.0f, 3.0f);
    EXPECT_FLOAT_EQ(line(-1.0f), 1.0f);
    EXPECT_FLOAT_EQ(line(0.25f), 1.5f);
    EXPECT_FLOAT_EQ(line(2.0f), 3.0f);

    const AnimationCurve ease = AnimationCurve::easeInOut(0.0f, 0.0f, 2.0f, 1.0f);
    EXPECT_FLOAT_EQ(ease(1.0f), 0.5f);
    EXPECT_LT(ease(0.2f), 0.1f);  // flat start

    AnimationCurve keyed;
    // The later key is added first, so the curve has to order its keys by time.
    keyed.addKey({1.0f, 5.0f});
    keyed.addKey({0.0f, 2.0f});
    EXPECT_FLOAT_EQ(keyed(0.0f), 2.0f);
    EXPECT_FLOAT_EQ(keyed(1.0f), 5.0f);
    EXPECT_FLOAT_EQ(AnimationCurve()(0.5f), 0.0f);
}

}  // namespace
}  // namespace engine
