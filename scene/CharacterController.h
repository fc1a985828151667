#pragma once

#include <memory>

namespace engine {
class AnimatorController;
}

namespace game {

// The juggling character's animation controller.
//
// Parameters: "Juggle", "InAir", "Clap", "Win", "Cry", "Retry", "FallBwd", "FallFwd",
// "LeftHold", "RightHold" (bools) and "Reset", "Pose", "Laugh" (triggers).
// Layer 0 "Base" (IK pass): "Idle", "Juggling" (JugglingState), "Win", "Jump", "FallBwd",
// "FallFwd", "Cry", "Retry", "Laugh", "Pose". Layers 1 "LeftHand" and 2 "RightHand" close
// the fingers of a holding hand; layer 3 "Clap" claps the arms while "Clap" is set.
// Clip events: "clapEvent" (the hands meet), "land" (feet hit the floor after a fall),
// "laugh" (after a retry), "cry" (early in the cry), "stand" (1 once standing again).
std::shared_ptr<const engine::AnimatorController> buildCharacterController();

}  // namespace game
