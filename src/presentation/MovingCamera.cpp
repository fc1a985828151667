/*
 * Alternates between picking a random target rotation and easing towards it over the following
 * frames. At the default speed one move takes about four seconds.
 */
#include "presentation/MovingCamera.h"

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Euler.h"
#include "presentation/SmoothStep.h"

namespace game {

void MovingCamera::onEnable() {
    node().setLocalPosition(glm::vec3(0.0f));
    // Marks the move as finished, so the next update picks a new target.
    lerpTime_ = 1.0f;
}

void MovingCamera::update() {
    if (lerpTime_ >= 1.0f) {
        // A point inside the unit circle, so diagonal sways are no larger than straight ones.
        glm::vec2 p;
        // Draws again for points in the square's corners: (0.9, 0.9) has squared length 1.62 and
        // is refused.
        do {
            p = {engine::Random::range(-1.0f, 1.0f), engine::Random::range(-1.0f, 1.0f)};
        } while (glm::dot(p, p) > 1.0f);
        nextRotation_ = engine::fromEuler(p.x * angleX, p.y * angleY, 0.0f);
        // Starting from the rotation the node has now joins the moves without a jump.
        startRotation_ = node().localRotation();
        lerpTime_ = 0.0f;
        return;
    }
    lerpTime_ += speed * time().deltaTime();
    node().setLocalRotation(
        glm::normalize(glm::slerp(startRotation_, nextRotation_, smoothStep01(lerpTime_))));
}

}  // namespace game
