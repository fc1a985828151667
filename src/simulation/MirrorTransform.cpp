/*
 * Turns a right-side world pose into its left-side mirror image across the plane through the
 * reference node, square to its right axis. init reads GameManager::referenceTransform, so that
 * has to be set first; without it the world's x = 0 plane is used.
 */
#include "simulation/MirrorTransform.h"

#include "engine/core/Node.h"
#include "game/GameManager.h"

namespace game {

glm::quat MirrorTransform::mirrorLocal(const glm::quat& b) {
    return glm::quat(b.w, b.x, -b.y, -b.z);
}

glm::vec3 MirrorTransform::mirrorEuler(const glm::vec3& degrees) {
    return {degrees.x, -degrees.y, -degrees.z};
}

glm::vec3 MirrorTransform::mirrorPosition(const glm::vec3& world, const engine::Node* reference) {
    const glm::vec3 p = reference ? reference->position() : glm::vec3(0.0f);
    const glm::vec3 r = reference ? reference->right() : glm::vec3(1, 0, 0);
    // With the reference at the origin, unrotated, x = 0.3 becomes 0.3 - 2 * 0.3 = -0.3.
    return world - 2.0f * glm::dot(world - p, r) * r;
}

glm::quat MirrorTransform::mirrorRotation(const glm::quat& world, const engine::Node* reference) {
    const glm::quat q = reference ? reference->rotation() : glm::quat(1, 0, 0, 0);
    // Mirrored in the reference's own frame, then turned back to world space.
    return glm::normalize(q * mirrorLocal(glm::inverse(q) * world));
}

void MirrorTransform::init() {
    if (!mirrorTransform) mirrorTransform = &node();
    const engine::Node& source = *mirrorTransform;
    const engine::Node* reference = GameManager::referenceTransform.get();
    rightPosition = source.position();
    rightRotation = source.rotation();
    leftPosition = mirrorPosition(rightPosition, reference);
    leftRotation = mirrorRotation(rightRotation, reference);
}

}  // namespace game
