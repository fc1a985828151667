#pragma once

#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "simulation/MirrorTransform.h"

namespace game {

class JugglerObject;

// A throw: the launch velocity that carries a prop from the releasing hand through an apex
// to a catch point, the spin that turns it a whole number of times on the way, and the
// release pose (the component's own node, mirrored for the left hand). Custom throws derive
// from it and replace the virtual operations.
class DefaultThrow : public MirrorTransform {
  public:
    int id = -1;  // 0, 1, 2 for a configuration's built-in throws; 3 and up for custom ones
    engine::Ref<MirrorTransform> end0;  // catch point of a throw that does not rise
    engine::Ref<MirrorTransform> end1;  // catch point reached as the throw gets higher
    float endLerpValue0 = 0.0f;
    float endLerpValue1 = 1.0f;
    float maxHeight = std::numeric_limits<float>::max();  // world y of the highest apex
    float minHeight = 1.4f;                               // world y of the lowest apex
    float maxLerpHeight = 4.5f;  // rise beyond which the catch point stops moving, metres
    float additionalRotation = 0.0f;
    glm::vec3 velocityRight{0.0f};  // m/s
    glm::vec3 velocityLeft{0.0f};
    glm::vec3 torque{0.0f};  // prop frame, rad/s
    float speed = 5.0f;      // length of the last launch velocity, m/s
    bool same = false;
    bool low = false;
    bool pressureBasedHeight = false;  // kept for the editor's records; never consulted
    engine::Ref<MirrorTransform> hold;
    engine::Ref<MirrorTransform> idle;
    engine::Ref<MirrorTransform> release;
    bool cachedThrow = false;
    float pressure = 1.0f;
    float dx = 0.0f;
    bool useDx = false;

    // --- overridable ---
    virtual void initPosition();
    virtual void calculateThrow(float height, int rotations, JugglerObject& jo, bool left);
    virtual bool isDynamicHeight() const { return true; }
    virtual bool isMultiplex() const { return false; }
    virtual int getThrowCount() const { return 1; }
    virtual float getHeight() const;
    virtual int getRotations() const;

    // Hooks through which the hands and configurations treat a custom throw without
    // knowing its class.
    virtual bool isCustom() const { return false; }
    // Catch height above the juggler's position for a custom throw.
    virtual float getEndY() const { return 0.0f; }
    // Fixed height in slider units (metres above the base height) of a custom throw.
    virtual float getFixedHeight() const { return 0.0f; }
    // The throws that release the held props, in order: this one for a single throw.
    virtual std::vector<DefaultThrow*> prepareRelease(const std::vector<JugglerObject*>& objects,
                                                      bool left);

    // Launches `jo` so that it stays `seconds` in the air whatever the height setting says (a
    // siteswap gives each throw a height of its own): the apex comes from the prop's
    // position and this throw's catch point, the flight from the formulas every throw uses.
    // Leaves no cached flight behind.
    void releaseTimed(JugglerObject& jo, bool left, bool shouldRotate, float seconds);

    bool isPressureHeight() const { return false; }
    void prepareRelease(JugglerObject& jo, bool left);
    void releaseObject(JugglerObject& jo, bool left, bool shouldRotate);
    void calculateThrow(const glm::vec3& start, const glm::vec3& end, float height, bool left,
                        float rotations);
    glm::vec3 getEndPosition(float h, float startY, bool left) const;
    glm::vec3 getVelocity(bool left) const { return left ? velocityLeft : velocityRight; }
    glm::vec3 getTorque() const { return torque; }
    float getSpeed() const { return speed > 5.0f ? speed : 5.0f; }
};

}  // namespace game
