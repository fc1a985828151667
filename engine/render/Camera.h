#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/math/Euler.h"

namespace engine {

class Scene;

// A perspective camera looking along its node's forward (+z). View space is the
// world's handedness: x right, y up, z into the screen. Screen points are pixels with
// the origin at the bottom-left corner.
class Camera final : public Component {
  public:
    float fieldOfView = 40.0f;                        // vertical, degrees
    float nearClipPlane = 0.1f;                       // metres
    float farClipPlane = 100.0f;                      // metres
    glm::vec4 clearColor{0.17f, 0.18f, 0.21f, 1.0f};  // sRGB
    // Cameras draw in increasing depth; the highest-depth camera is drawn last.
    int depth = 0;
    // The part of the screen it draws into: x, y of the bottom-left corner, width, height,
    // as fractions of the screen.
    glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};
    // Drawn over the interface into its viewport (a prop shown inside a panel): only the
    // depth is cleared there, so the panel stays behind what it sees. Never the main view.
    bool overlay = false;

    // World to camera space (rotation and translation only; scale is ignored).
    glm::mat4 viewMatrix() const;
    // Camera space to clip space, depth -1..1 as GL expects.
    glm::mat4 projectionMatrix(float aspect) const;
    glm::mat4 viewProjectionMatrix(glm::vec2 screenSize) const;

    // The ray from the camera through a pixel (origin bottom-left), starting on the near plane.
    Ray screenPointToRay(glm::vec2 pixel, glm::vec2 screenSize) const;
    // Uses the scene input's screen size.
    Ray screenPointToRay(glm::vec2 pixel) const;
    // x, y in pixels (origin bottom-left), z the distance in front of the camera along
    // its forward (negative behind it).
    glm::vec3 worldToScreenPoint(const glm::vec3& world, glm::vec2 screenSize) const;
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;

    // The camera the game treats as its view: the active camera tagged "MainCamera",
    // else the first active camera; null when there is none.
    static Camera* main(const Scene& scene);
};

}  // namespace engine
