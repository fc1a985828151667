#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A cylinder with hemispherical caps along one of the node's axes.
class CapsuleCollider : public Collider {
  public:
    float radius() const { return radius_; }  // metres
    void setRadius(float metres);
    // End to end including the caps; never less than twice the radius.
    float height() const { return height_; }
    void setHeight(float metres);
    // 0 along x, 1 along y, 2 along z.
    int direction() const { return direction_; }
    void setDirection(int axis);
    ColliderShape shape() const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
