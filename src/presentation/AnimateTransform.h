#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

// Turns its object a step at a time at a fixed interval (a ticking clock hand, a slowly
// turning sign), until the first time it finds the object switched off.
class AnimateTransform : public engine::Component {
  public:
    float rotationSpeed = 1.0f;
    float delay = 1.0f;                          // seconds between steps
    glm::vec3 rotationVector{0.0f, 0.0f, 1.0f};  // degrees per step, about the node's own axes

    void start() override;

  private:
    void step();
    bool stopped_ = false;
};

}  // namespace game
