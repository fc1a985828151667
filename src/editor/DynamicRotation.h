#pragma once

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "simulation/MirrorTransform.h"

namespace engine {
class Node;
}

namespace game {

// A small pose rig: a pivot moved in front of the rig node and turned by its offset from
// it, carrying a hand pose (and optionally a grab point) that both hands can follow.
// Structure: the rig node, its child "HandPivot", under it "Hand" (a MirrorTransform) and
// under that, optionally, "Grab" (a MirrorTransform).
class DynamicRotation : public MirrorTransform {
  public:
    static constexpr const char* HAND_PIVOT = "HandPivot";
    static constexpr const char* HAND = "Hand";
    static constexpr const char* GRAB = "Grab";

    engine::Ref<engine::Node> handPivot;
    engine::Ref<engine::Node> dynamicTransform;
    engine::Ref<engine::Node> refTrf;
    engine::Ref<MirrorTransform> grab;
    glm::vec3 offsetX{0.0f};
    glm::vec3 offsetY{0.0f};
    glm::vec3 pivotEulers{0.0f};  // degrees
    engine::Ref<MirrorTransform> hand;

    void awake() override;
    // Binds the rig's children; awake does it, and so does any operation that finds them
    // unbound (a rig built after it woke).
    void bind();
    void reset();
    void doUpdate(bool adjust);
    void setPosition(float x, float y, bool left);
    float getPivotHeight();
    MirrorTransform* getHand();
    engine::Node* getPivot();
    glm::vec3 getGrabPosition(bool left);
};

}  // namespace game
