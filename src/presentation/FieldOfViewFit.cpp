/*
 * Refits the camera when the screen size differs from the one last fitted.
 */
#include "presentation/FieldOfViewFit.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace game {

void FieldOfViewFit::onEnable() {
    width_ = height_ = -1;
    apply();
}

void FieldOfViewFit::update() {
    if (input().screenWidth() != width_ || input().screenHeight() != height_) apply();
}

float FieldOfViewFit::fieldOfViewFor(float aspect) const {
    // Written as a negation so that a NaN aspect also gets the base angle.
    if (!(aspect > 0.0f)) return baseFieldOfView;
    // Dividing the half-width tangent by the aspect gives the half-height tangent. With the
    // defaults, aspect 0.5 needs about 56.4 degrees and gets it; aspect 2 needs about 15.3 and
    // stays at 40.
    const float needed =
        2.0f * std::atan(std::tan(glm::radians(minHorizontalFieldOfView) * 0.5f) / aspect);
    return std::max(baseFieldOfView, glm::degrees(needed));
}

void FieldOfViewFit::apply() {
    width_ = input().screenWidth();
    height_ = input().screenHeight();
    auto* camera = node().getComponent<engine::Camera>();
    if (!camera || height_ <= 0) return;
    camera->fieldOfView = fieldOfViewFor(static_cast<float>(width_) / static_cast<float>(height_));
}

}  // namespace game
