#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
  public:
    // Full edge lengths in the node's frame, metres.
    const glm::vec3& size() const { return size_; }
    void setSize(const glm::vec3& metres);
    ColliderShape shape() const override;

  private:
    glm::vec3 size_{1.0f};
};

}  // namespace engine
