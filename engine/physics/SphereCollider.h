#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
  public:
    float radius() const { return radius_; }  // metres, scaled by the node's largest scale
    void setRadius(float metres);
    ColliderShape shape() const override;

  private:
    float radius_ = 0.5f;
};

}  // namespace engine
