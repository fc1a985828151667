/*
 * Works out the launch velocity and spin that carry a prop from its present position through an
 * apex to a catch point, then releases it. An ordinary throw is solved once by prepareRelease and
 * launched by releaseObject, which relies on the velocities and torque stored in between. A timed
 * throw does both in one call, deriving the apex from the wanted air time. Both paths share the
 * same catch-point and velocity calculations.
 */
#include "simulation/DefaultThrow.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Node.h"
#include "game/GameManager.h"
#include "simulation/Juggler.h"
#include "simulation/JugglerObject.h"
#include "simulation/Util.h"

namespace game {
namespace {

const engine::Node* reference() {
    return GameManager::referenceTransform.get();
}
glm::vec3 referenceRight() {
    return reference() ? reference()->right() : glm::vec3(1, 0, 0);
}
glm::vec3 referenceUp() {
    return reference() ? reference()->up() : glm::vec3(0, 1, 0);
}

float adjustedHeight() {
    const Juggler* j = GameManager::getJuggler();
    return j ? j->getAdjustedHeight() : 0.0f;
}

float jugglerY() {
    const Juggler* j = GameManager::getJuggler();
    return j ? j->node().position().y : 0.0f;
}

}  // namespace

// Dropping the cached flight makes the next prepareRelease solve again from the newly initialized
// positions.
void DefaultThrow::initPosition() {
    cachedThrow = false;
    init();
    if (end0) end0->init();
    if (end1) end1->init();
}

float DefaultThrow::getHeight() const {
    return jugglerY() + adjustedHeight() + GameManager::getHeight();
}

int DefaultThrow::getRotations() const {
    return Util::getRotations(GameManager::getHeight());
}

void DefaultThrow::prepareRelease(JugglerObject& jo, bool left) {
    // Until the flag is cleared, further calls keep the stored flight, even for another prop or
    // hand.
    if (cachedThrow) return;
    calculateThrow(getHeight(), getRotations(), jo, left);
    cachedThrow = true;
}

std::vector<DefaultThrow*> DefaultThrow::prepareRelease(const std::vector<JugglerObject*>& objects,
                                                        bool left) {
    if (objects.empty() || !objects.front()) return {};
    prepareRelease(*objects.front(), left);
    return {this};
}

void DefaultThrow::calculateThrow(float height, int rotations, JugglerObject& jo, bool left) {
    float h = std::clamp(jo.heightMultiplier * height, minHeight, maxHeight);
    const glm::vec3 start = jo.transform().position();
    const float y0 = start.y;
    // The prop's own height overrides the clamp, since an apex cannot lie below the start: a prop
    // at 1.6 with h clamped to 1.4 gets 1.6.
    h = std::max(h, y0);
    const glm::vec3 end = getEndPosition(h, y0, left);
    jo.height = h;
    calculateThrow(start, end, h, left, additionalRotation + static_cast<float>(rotations));
}

void DefaultThrow::calculateThrow(const glm::vec3& start, const glm::vec3& end, float height,
                                  bool left, float rotations) {
    const glm::vec3 r = referenceRight();
    const glm::vec3 u = referenceUp();
    // At least a centimetre of rise keeps the air time, a divisor below, above zero.
    height = std::max(height, start.y + 0.01f);
    const float t = Util::getAirTime(start.y, end.y, height);
    // The launch speed equals the speed gained by falling back through the same rise.
    const float vUp = Util::getVelocityAtTime(Util::getTimeToImpact(height - start.y));
    const float lateral = (glm::dot(end, r) - glm::dot(start, r)) / t;
    // One solution fills both hands as mirror images: a left throw needing 0.5 m/s along the right
    // axis stores +0.5 for the left hand and -0.5 for the right.
    velocityRight = r * (left ? -lateral : lateral) + u * vUp;
    velocityLeft = r * (left ? lateral : -lateral) + u * vUp;
    speed = glm::length(velocityRight);
    // One rotation in one second gives 1.05 × 2π, about 6.6 rad/s; the factor grows with air time.
    torque =
        glm::vec3(0, 0, -1) * 2.0f * std::pow(1.05f, t) * std::numbers::pi_v<float> * rotations / t;
}

glm::vec3 DefaultThrow::getEndPosition(float h, float startY, bool left) const {
    const float k = std::min(h - startY, maxLerpHeight);
    // With an adjusted height of 0 and the default lerp values, a rise of 1.55 m lands halfway
    // between the two catch points and 3.1 m on the second.
    const float t = endLerpValue0 + k / (adjustedHeight() + 3.1f) * (endLerpValue1 - endLerpValue0);
    // With same unset the catch goes to the opposite hand; with it set, to the throwing hand.
    const bool catchLeft = left != !same;
    const glm::vec3 a = end0 ? end0->getPosition(catchLeft) : getPosition(catchLeft);
    const glm::vec3 b = end1 ? end1->getPosition(catchLeft) : a;
    return a + (b - a) * t;
}

void DefaultThrow::releaseTimed(JugglerObject& jo, bool left, bool shouldRotate, float seconds) {
    const glm::vec3 start = jo.transform().position();
    float h = start.y;
    glm::vec3 end = getEndPosition(h, start.y, left);
    // Rising for a and falling for b seconds: a + b = seconds and a² - b² = 2 (y1 - y0) / g.
    // The catch point moves a little with the apex, so the answer is refined a few times.
    const float g = 2.0f * Util::getHeight(1.0f);
    for (int i = 0; i < 3; ++i) {
        // Requires seconds above zero. Level ends and one second give a = 0.5; a higher catch
        // point lengthens the rise, which the clamp below limits to the whole flight.
        const float a = 0.5f * (seconds + 2.0f * (end.y - start.y) / (g * seconds));
        h = start.y + Util::getHeight(std::clamp(a, 0.0f, seconds));
        end = getEndPosition(h, start.y, left);
    }
    calculateThrow(start, end, h, left,
                   additionalRotation + static_cast<float>(Util::getRotations(h - start.y)));
    // The stored velocities now belong to this timed flight, so the next ordinary throw must not
    // reuse them.
    cachedThrow = false;
    const glm::vec3 spin = shouldRotate ? torque : glm::vec3(0.0f);
    jo.release(getVelocity(left), spin, left != !same);
    jo.low = low;
    jo.height = h;
}

void DefaultThrow::releaseObject(JugglerObject& jo, bool left, bool shouldRotate) {
    const glm::vec3 spin = shouldRotate ? torque : glm::vec3(0.0f);
    jo.height = getHeight();
    const bool catchLeft = left != !same;
    jo.release(getVelocity(left), spin, catchLeft);
    jo.low = low;
}

}  // namespace game
