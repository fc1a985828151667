#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class AnimatorReference;

// Moves its object under a bone of the character's skeleton when it is created, so that
// scene helpers (grip points, pivots) follow the animated body.
class SetParentBone : public engine::Component {
  public:
    engine::HumanBodyBones parentBone = engine::HumanBodyBones::Hips;
    engine::Ref<engine::Animator> animator;
    engine::Ref<AnimatorReference> animatorRef;
    bool worldPositionStays = false;
    bool inActivate = false;

    void awake() override;
};

}  // namespace game
