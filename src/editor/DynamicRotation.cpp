/*
 * Places a rig's hand pivot and turns it according to its offset from the rig's origin, measured
 * along the axes of the game's reference node. setPosition moves the pivot and then calls
 * doUpdate, which derives the angles from where it now stands. The methods that need a child node
 * bind it on demand, so they can be called before awake.
 */
#include "editor/DynamicRotation.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/math/Euler.h"
#include "game/GameManager.h"
#include "simulation/Util.h"

namespace game {
namespace {

struct Frame {
    glm::vec3 position{0.0f};
    glm::vec3 right{1, 0, 0};
    glm::vec3 up{0, 1, 0};
    glm::vec3 forward{0, 0, 1};
};

Frame referenceFrame(const engine::Node* ref) {
    // Without a reference node the defaults of Frame apply: the world's origin and axes.
    if (!ref) return {};
    return {ref->position(), ref->right(), ref->up(), ref->forward()};
}

// A pivot sitting on the rig's origin has no direction to measure: it faces straight ahead.
float angleOrZero(const glm::vec3& offset, const glm::vec3& to, const glm::vec3& axis) {
    if (glm::dot(offset, offset) < 1e-12f) return 0.0f;
    return Util::getAngle(offset, to, axis);
}

}  // namespace

void DynamicRotation::awake() {
    bind();
}

void DynamicRotation::bind() {
    dynamicTransform = &node();
    engine::Node* pivot = node().find(HAND_PIVOT);
    handPivot = pivot;
    // The nodes are nested, so a missing one leaves those below it null as well.
    engine::Node* handNode = pivot ? pivot->find(HAND) : nullptr;
    hand = handNode ? handNode->getComponent<MirrorTransform>() : nullptr;
    engine::Node* grabNode = handNode ? handNode->find(GRAB) : nullptr;
    grab = grabNode ? grabNode->getComponent<MirrorTransform>() : nullptr;
}

void DynamicRotation::reset() {
    if (!handPivot) bind();
    if (!handPivot) return;
    handPivot->setLocalPosition(glm::vec3(0.0f));
    handPivot->setLocalRotation(glm::quat(1, 0, 0, 0));
}

void DynamicRotation::doUpdate(bool adjust) {
    if (!handPivot) bind();
    if (!handPivot) return;
    refTrf = GameManager::referenceTransform;
    const Frame f = referenceFrame(refTrf.get());
    const glm::vec3 d = handPivot->position() - node().position();
    const float dr = glm::dot(d, f.right);
    const float du = glm::dot(d, f.up);
    const float df = glm::dot(d, f.forward);
    // Each angle ignores one axis: pitch leaves out the sideways part, yaw the height.
    offsetX = {0.0f, du, df};
    offsetY = {dr, 0.0f, df};
    const float pitch = angleOrZero(offsetX, {0, 0, -1}, {-1, 0, 0});
    const float yaw = angleOrZero(offsetY, {0, 0, -1}, {0, -1, 0});
    // Only part of the yaw is used: 40 degrees become 30, or 15 with adjust.
    pivotEulers = {pitch, 0.75f * (adjust ? 0.5f : 1.0f) * yaw, 0.0f};
    handPivot->setLocalEulerAngles(pivotEulers);
    // Hand and grab lie under the pivot, so they are initialised again after it has turned.
    if (hand) hand->init();
    if (grab) grab->init();
}

void DynamicRotation::setPosition(float x, float y, bool left) {
    if (!handPivot) bind();
    if (!handPivot) return;
    refTrf = GameManager::referenceTransform;
    const Frame f = referenceFrame(refTrf.get());
    // Starting from the centre line each time keeps repeated calls from adding up.
    handPivot->setLocalPosition({0.0f, y, -0.3f});
    const float p = glm::dot(handPivot->position(), f.right);
    const float r = glm::dot(f.position, f.right);
    float s = x - r;
    if (left) s = -s;
    // Sideways distance is shortened on the positive side only. With the reference at 0, the pivot
    // at 0.1 and x = 0.5, the right hand moves 0.3 - 0.1 = 0.2; for the left, s is -0.5 and the
    // move -0.6.
    const float move = (s > 0.0f ? 0.6f * s : s) - (p - r);
    handPivot->setPosition(handPivot->position() + move * f.right);
    doUpdate(s > 0.0f);
}

float DynamicRotation::getPivotHeight() {
    if (!handPivot) bind();
    // Without a pivot the rig's own height stands in.
    return handPivot ? handPivot->position().y : node().position().y;
}

MirrorTransform* DynamicRotation::getHand() {
    if (!hand) bind();
    return hand.get();
}

engine::Node* DynamicRotation::getPivot() {
    if (!handPivot) bind();
    return handPivot.get();
}

glm::vec3 DynamicRotation::getGrabPosition(bool left) {
    if (!grab) bind();
    return grab ? grab->getPosition(left) : getPosition(left);
}

}  // namespace game
