#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
}

namespace game {

// Slides its object once from one point to another, easing in and out, then switches
// it off; switching it on again replays the slide (a flying hint, a sliding banner).
class LerpHandler : public engine::Component {
  public:
    float lerpSpeed = 1.0f;  // passes per second
    engine::Ref<engine::Node> lerpStart;
    engine::Ref<engine::Node> lerpEnd;

    void onEnable() override;
    void update() override;

    float lerpPosition() const { return lerpPosition_; }

  private:
    float lerpPosition_ = 0.0f;
    bool remembered_ = false;
    glm::vec3 startPosition_{0.0f};  // world positions taken on the first activation
    glm::vec3 endPosition_{0.0f};
};

}  // namespace game
