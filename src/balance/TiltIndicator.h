#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
}

namespace game {

// The steering shown on screen while the character stands on the ball or balances a club:
// a track with the two keys at its ends and a marker that slides with the tilt, so that a
// player sees how to steer and how hard they are steering.
class TiltIndicator : public engine::Component {
  public:
    engine::Ref<engine::Node> panel;   // shown only while there is something to steer
    engine::Ref<engine::Node> marker;  // slides along the track
    float travel = 120.0f;             // canvas units from the centre to either end

    void update() override;
    // Whether there is something to steer right now.
    static bool steering();
};

}  // namespace game
