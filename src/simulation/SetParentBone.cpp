/*
 * Hangs the component's node under one skeleton bone on awake: animatorRef supplies the animator
 * and the animator the bone. If either is missing, an error is logged and the node stays where it
 * was, still active.
 */
#include "simulation/SetParentBone.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "simulation/AnimatorReference.h"

namespace game {

void SetParentBone::awake() {
    if (!animatorRef) {
        engine::log::error("animatorRef is not set");
        return;
    }
    animator = animatorRef->animator;
    engine::Node* bone = animator ? animator->getBoneTransform(parentBone) : nullptr;
    if (!bone) {
        engine::log::error("animator.GetBoneTransform = null");
        return;
    }
    node().setParent(bone, worldPositionStays);
    if (inActivate) node().setActive(false);
}

}  // namespace game
