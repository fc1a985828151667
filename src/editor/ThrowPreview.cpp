/*
 * Solves the flight in the x-y plane with the member's own throw calculation, then samples it at
 * even time steps and blends the depth in separately. The member is changed along the way: its
 * catch offset and calculated velocity are left set.
 */
#include "editor/ThrowPreview.h"

#include <algorithm>

#include "editor/CustomThrow.h"
#include "editor/DynamicRotation.h"
#include "simulation/Util.h"

namespace game {

ThrowPreview::Line ThrowPreview::compute(CustomThrow& member, DynamicRotation& releaseRig,
                                         DynamicRotation& catchRig, bool leftCatch,
                                         float sliderHeight, int pointCount, float physicsStep) {
    Line line;
    const glm::vec3 s = releaseRig.getGrabPosition(false);
    const glm::vec3 e = catchRig.getGrabPosition(leftCatch);
    member.useDx = true;
    member.dx = e.x - s.x;
    const float h = member.getHeight(member.dynamicHeight ? DYNAMIC_PREVIEW_HEIGHT : sliderHeight);
    // A height below either hand would give no valid arc, so the apex is lifted. With the hands at
    // y 1.0 and 1.2 it is at least 1.25.
    const float apex = std::max({h, s.y + CLEARANCE, e.y + CLEARANCE});
    member.initPosition();
    // The qualified name calls the base class version even if CustomThrow overrides it.
    member.DefaultThrow::calculateThrow(glm::vec3(s.x, s.y, 0.0f), glm::vec3(e.x, e.y, 0.0f), apex,
                                        true, 0.0f);
    const glm::vec3 v = member.getVelocity(true);
    const float airTime = Util::getAirTime(s.y, e.y, apex);
    const float g = -Util::getVelocityAtTime(1.0f);  // gravity's vertical component
    // At least two points, so the division by n - 1 below is defined.
    const int n = std::max(pointCount, 2);
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) * airTime / static_cast<float>(n - 1);
        const float depth = static_cast<float>(i) / static_cast<float>(n);
        const float stepped = 0.5f * g * physicsStep * t;
        line.points.emplace_back(s.x + v.x * t, s.y + v.y * t + 0.5f * g * t * t + stepped,
                                 s.z + (e.z - s.z) * depth);
    }
    line.start = s;
    line.end = e;
    line.apex = apex;
    line.airTime = airTime;
    return line;
}

}  // namespace game
