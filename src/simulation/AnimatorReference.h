#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

namespace game {

// Leads the hands and the bone-parented helpers to the character's animation controller.
class AnimatorReference : public engine::Component {
  public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Node> modelRoot;  // the character's model
};

}  // namespace game
