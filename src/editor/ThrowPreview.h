#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace game {

class CustomThrow;
class DynamicRotation;

// The points of the line that previews a custom throw member's flight while the catch is
// placed: from the release rig's grab point (right hand) to the catch rig's grab point in
// the catching hand's pose, over the member's apex. Computing it switches the member to a
// catch point measured from the release point (useDx, dx), as the flight then is.
class ThrowPreview {
  public:
    // The slider-equivalent height a dynamic-height member is previewed at.
    static constexpr float DYNAMIC_PREVIEW_HEIGHT = 1.904762f;
    // Clearance of the apex above the release and catch points.
    static constexpr float CLEARANCE = 0.05f;

    struct Line {
        std::vector<glm::vec3> points;
        glm::vec3 start{0.0f}, end{0.0f};
        float apex = 0.0f;     // world y
        float airTime = 0.0f;  // s
    };

    // leftCatch: the other hand catches (the catch page with `same` off). sliderHeight:
    // the height slider's value, used unless the member's height is dynamic. physicsStep:
    // the game time of one physics step. The physics moves a prop in steps, each with the
    // speed gravity has given it by the step's end, so a real flight runs lower than the
    // smooth parabola by half a step's fall per second of flight (6 cm at the top of a
    // common throw): the points follow the stepped flight, which is where the prop will be.
    static Line compute(CustomThrow& member, DynamicRotation& releaseRig, DynamicRotation& catchRig,
                        bool leftCatch, float sliderHeight, int pointCount, float physicsStep);
};

}  // namespace game
