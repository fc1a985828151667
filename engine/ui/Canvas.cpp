#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {

float Canvas::scaleFactor(glm::vec2 screenSize) const {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenSize.x <= 0.0f ||
        screenSize.y <= 0.0f) {
        return constantScaleFactor > 0.0f ? constantScaleFactor : 1.0f;
    }
    // Blending in log space keeps the scale symmetric: a screen twice as wide and half as
    // tall as the reference scales by 1 at a match of 0.5.
    const float logWidth = std::log2(screenSize.x / referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / referenceResolution.y);
    const float match = glm::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

glm::vec2 Canvas::screenSize() const {
    const Input& in = node().scene().input();
    return glm::vec2(static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight()));
}

float Canvas::scaleFactor() const {
    return scaleFactor(screenSize());
}

}  // namespace engine
