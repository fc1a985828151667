/*
 * Copies the bone's world position and rotation, not its scale, and does nothing without a bone.
 */
#include "scene/BoneFollower.h"

#include "engine/core/Node.h"

namespace game {

void BoneFollower::follow() {
    if (engine::Node* b = bone.get()) node().setPositionAndRotation(b->position(), b->rotation());
}

}  // namespace game
