#include "game/HumanBeat.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

constexpr float G = 9.81f;
// The lowest apex of the default throws lies this far above the hands (1.4 m against the
// hands' 1.08 m): a lower slider setting throws no lower.
constexpr float LOWEST_RISE = 0.32f;
constexpr float MAX_HEIGHT = 6.0f;

// From the press to the release: the hand winds up to its throwing pose first; rings and
// clubs are thrown from a pose further from the hold. Measured against a person's keys
// (tests/app/HandJugglingTest's table): with these the beat a height is offered for lies
// in the middle of the beats that hold it.
float windUp(JugglerObject::Type kind) {
    switch (kind) {
        case JugglerObject::Type::RING:
            return 0.16f;
        case JugglerObject::Type::CLUB:
            return 0.14f;
        default:
            return 0.06f;
    }
}

}  // namespace

float HumanBeat::pressToCatch(JugglerObject::Type kind, float height) {
    const float rise = std::max(height, LOWEST_RISE);
    return windUp(kind) + 2.0f * std::sqrt(2.0f * rise / G);
}

float HumanBeat::beatFor(JugglerObject::Type kind, int count, float height) {
    // One prop, or two, go at any beat the flight allows: the hands take turns.
    const float beats = static_cast<float>(std::max(count - 1, 1));
    return pressToCatch(kind, height) / beats;
}

float HumanBeat::heightFor(JugglerObject::Type kind, int count, float beat) {
    const float beats = static_cast<float>(std::max(count - 1, 1));
    const float flight = std::max(beat * beats - windUp(kind), 0.0f);
    const float rise = G * flight * flight / 8.0f;
    return std::clamp(rise, 0.0f, MAX_HEIGHT);
}

}  // namespace game
