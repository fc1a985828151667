#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// A light of the stage. Directional and rim lights shine along their node's forward;
// a point light sits at its node; ambient light fills everything evenly. A rim light
// only catches the edges that turn away from the camera, outlining the figure.
class Light final : public Component {
  public:
    enum class Type { Directional, Point, Rim, Ambient };

    Light() = default;
    Light(Type kind, const glm::vec3& tint, float strength)
        : type(kind), color(tint), intensity(strength) {}

    Type type = Type::Directional;
    glm::vec3 color{1.0f};  // sRGB
    float intensity = 1.0f;
    float range = 10.0f;  // metres; point lights fade out to nothing at this distance

    // World-space direction the light travels (directional and rim lights).
    glm::vec3 direction() const;
};

}  // namespace engine
