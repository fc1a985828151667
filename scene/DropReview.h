#pragma once

#include "recording/ActAnalysis.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace game {

// The picture of a drop watched again: the prop that fell ringed and the path it took from
// its last throw drawn, one line saying what went wrong, and a timeline under the stage
// marking each throw of the act's last seconds on the beat (green), early (blue) or late
// (orange), the culprit tall.
class DropReview {
  public:
    // Builds it over the stage and on `canvas` (the game screen's) for `analysis`, at the
    // act's time `seconds`.
    static void show(engine::Scene& scene, engine::Node& canvas, const ActAnalysis& analysis,
                     double seconds);
    // Seconds of the act the timeline spans, up to the drop.
    static constexpr double TIMELINE_SECONDS = 6.0;
};

}  // namespace game
