#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
}

namespace game {

// Keeps a garment piece on a bone it cannot hang under: a sleeve must move with the
// upper arm, yet belong to its top so that it comes and goes and takes its fabric with
// it. The piece takes the bone's world position and rotation after the pose is solved.
class BoneFollower final : public engine::Component {
  public:
    engine::Ref<engine::Node> bone;

    void onEnable() override { follow(); }
    void lateUpdate() override { follow(); }
    void follow();
};

}  // namespace game
