#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace game {

// A camera that never stands quite still: it sways by small random turns, easing from
// one to the next, so menus over the stage feel alive.
class MovingCamera : public engine::Component {
  public:
    float angleX = 2.0f;  // degrees: the largest sway about x
    float angleY = 3.0f;  // degrees: the largest sway about y
    float speed = 0.25f;  // sway moves per second

    void onEnable() override;
    void update() override;

  private:
    float lerpTime_ = 1.0f;  // 0..1 through the current move
    glm::quat startRotation_{1, 0, 0, 0};
    glm::quat nextRotation_{1, 0, 0, 0};
};

}  // namespace game
