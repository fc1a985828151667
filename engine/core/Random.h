#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The one pseudo-random generator the game shares. Seeded from the clock on first use
// unless a seed was given (--seed), so that a seeded run repeats exactly.
class Random {
  public:
    static void seed(std::uint32_t value);
    static bool seeded();
    // 0 <= value < 2^31 - 1
    static int nextInt();
    // 0 <= value < 1
    static double nextDouble();
    // 0 <= value < 1, as a float.
    static float nextFloat();
    // A value in a range: whole numbers exclude the upper bound ([min, max)), so a count
    // picks an index; floats include it ([min, max]).
    static int range(int minInclusive, int maxExclusive);
    static float range(float minInclusive, float maxInclusive);

  private:
    static std::mt19937& generator();
};

}  // namespace engine
