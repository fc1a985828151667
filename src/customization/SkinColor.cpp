/*
 * Samples three curves at the chosen position, converts the result to RGB and hands it to the
 * SelectForAll below this node.
 */
#include "customization/SkinColor.h"

#include <algorithm>
#include <cmath>

#include "customization/SelectForAll.h"
#include "engine/core/Node.h"

namespace game {

void SkinColor::setValue(int v) {
    intValue_ = std::clamp(v, 0, getCount() - 1);
    // Position 50 samples at 0.5 and the last one, 99, at 0.99.
    const float t = static_cast<float>(intValue_) / 100.0f;
    color_ = hsvToColor(hue(t), saturation(t), value(t));
    if (!selectAll) selectAll = node().getComponentInChildren<SelectForAll>(true);
    if (selectAll) selectAll->setColor(color_);
}

glm::vec4 hsvToColor(float h, float s, float v) {
    // Hue is circular: 1.25 becomes 0.25 and -0.25 becomes 0.75.
    h = h - std::floor(h);
    s = std::clamp(s, 0.0f, 1.0f);
    v = std::clamp(v, 0.0f, 1.0f);
    const float sector = h * 6.0f;
    // A tiny negative hue can round to exactly 1 above, giving sector 6; the remainder returns it
    // to 0.
    const int i = static_cast<int>(sector) % 6;
    const float f = sector - std::floor(sector);
    const float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
    switch (i) {
        case 0:
            return {v, t, p, 1.0f};
        case 1:
            return {q, v, p, 1.0f};
        case 2:
            return {p, v, t, 1.0f};
        case 3:
            return {p, q, v, 1.0f};
        case 4:
            return {t, p, v, 1.0f};
        default:
            return {v, p, q, 1.0f};
    }
}

}  // namespace game
