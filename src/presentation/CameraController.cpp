/*
 * Places a camera on the line through two viewpoint nodes, at a fraction worked out from the throw
 * height. The slider, reframe and onEnable all end in setHeight(float), which does the moving.
 * followed_ keeps the last slider value, so an untouched slider leaves the camera where another
 * screen put it.
 */
#include "presentation/CameraController.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Node.h"
#include "engine/ui/Slider.h"
#include "game/GameManager.h"
#include "simulation/Juggler.h"

namespace game {

void CameraController::onEnable() {
    // With -1 here, any other slider value counts as new in the next lateUpdate.
    followed_ = -1.0f;
    setHeight(0.0f);
}

void CameraController::lateUpdate() {
    GameManager* gm = GameManager::getInstance();
    if (!gm || !gm->heightUISlider) return;
    const float value = gm->heightUISlider->value();
    if (value == followed_) return;
    followed_ = value;
    setHeight(value);
}

void CameraController::reframe() {
    const GameManager* gm = GameManager::getInstance();
    followed_ = gm && gm->heightUISlider ? gm->heightUISlider->value() : -1.0f;
    setHeight(followed_ < 0.0f ? 0.0f : followed_);
}

void CameraController::setHeight(const engine::Slider& slider) {
    setHeight(slider.value());
}

void CameraController::setHeight(float height) {
    if (!juggler) juggler = GameManager::getJuggler();
    Juggler* j = juggler.get();
    if (!j || !minPosition || !maxPosition || !camTransform) return;
    // On the ball the whole act stands higher by the ball's height.
    const float h = std::max(height, minHeight) + (j->hasBall() ? Juggler::BALL_HEIGHT : 0.0f);
    // With limits 1 and 4, no ball, a height of 2 and an adjusted height of 1, t is 2 / 3. It is
    // not clamped, and the limits must differ.
    const float t = (h + j->getAdjustedHeight() - minHeight) / (maxHeight - minHeight);
    const glm::vec3 a = minPosition->localPosition(), b = maxPosition->localPosition();
    camTransform->setLocalPosition(a + (b - a) * t);
    // Spherical interpolation extends past either end along the same turn.
    camTransform->setLocalRotation(
        glm::slerp(minPosition->localRotation(), maxPosition->localRotation(), t));
}

}  // namespace game
