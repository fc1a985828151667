/*
 * Serves the game's draws from one shared std::mt19937, created from the clock on the first draw
 * unless seed() ran earlier. Integers and floats consume the same sequence, so an added draw
 * shifts the results that follow it.
 */
#include "engine/core/Random.h"

#include <chrono>
#include <cmath>
#include <optional>

namespace engine {
namespace {
std::optional<std::mt19937> g_generator;
}

std::mt19937& Random::generator() {
    if (!g_generator) {
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        g_generator.emplace(static_cast<std::uint32_t>(now));
    }
    return *g_generator;
}

void Random::seed(std::uint32_t value) {
    g_generator.emplace(value);
}
bool Random::seeded() {
    return g_generator.has_value();
}

int Random::nextInt() {
    // Draws without std::uniform_int_distribution so the sequence is the same on every
    // standard library.
    constexpr std::uint32_t limit = 2147483647u;
    std::uint32_t v;
    do {
        // The shift leaves 31 bits, 0 to 2147483647; the top value is drawn again.
        v = static_cast<std::uint32_t>(generator()() >> 1);
    } while (v >= limit);
    return static_cast<int>(v);
}

float Random::nextFloat() {
    // A double just below 1 rounds up to 1.0f when narrowed; keep the promise of [0, 1).
    const float f = static_cast<float>(nextDouble());
    return f < 1.0f ? f : std::nextafter(1.0f, 0.0f);
}

double Random::nextDouble() {
    // 27 bits scaled by 2^-27, so the largest result is 1 - 2^-27.
    return static_cast<double>(generator()() >> 5) * (1.0 / 134217728.0);
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint32_t>(maxExclusive - minInclusive);
    // For range(3, 7) the span is 4, so a draw of 10 gives 3 + 10 % 4 = 5.
    return minInclusive + static_cast<int>(static_cast<std::uint32_t>(nextInt()) % span);
}

float Random::range(float minInclusive, float maxInclusive) {
    // Narrowing can round the largest draws up to 1.0f, so the maximum can come out.
    return minInclusive + static_cast<float>(nextDouble()) * (maxInclusive - minInclusive);
}

}  // namespace engine
