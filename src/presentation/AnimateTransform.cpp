/*
 * Turns a node by a fixed rotation and reschedules itself after each step.
 */
#include "presentation/AnimateTransform.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/math/Euler.h"

namespace game {

void AnimateTransform::start() {
    step();
}

void AnimateTransform::step() {
    if (stopped_ || !node().activeInHierarchy()) {
        // Nothing is scheduled after this and nothing here clears the flag, so switching the
        // object on again does not resume the chain.
        stopped_ = true;
        return;
    }
    const glm::vec3 angles = rotationSpeed * rotationVector;
    node().setLocalRotation(node().localRotation() *
                            engine::fromEuler(angles.x, angles.y, angles.z));
    scene().scheduler().invoke(*this, delay, [this] { step(); });
}

}  // namespace game
