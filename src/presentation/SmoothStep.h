#pragma once

#include <algorithm>

namespace game {

// 3t² − 2t³ on t clamped to 0..1: an ease that starts and ends at rest.
inline float smoothStep01(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace game
