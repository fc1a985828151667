/*
 * Builds the camera's matrices from its node's pose and its fields, and maps between pixels and
 * world space without going through those matrices. screenPointToRay and worldToScreenPoint undo
 * each other. Both repeat the field-of-view clamp of projectionMatrix, and the three must agree or
 * picking drifts away from the drawn image.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

glm::vec2 screenOf(const Input& input) {
    return glm::vec2(static_cast<float>(input.screenWidth()),
                     static_cast<float>(input.screenHeight()));
}

float aspectOf(glm::vec2 screen) {
    return screen.y > 0.0f ? screen.x / screen.y : 1.0f;
}

}  // namespace

glm::mat4 Camera::viewMatrix() const {
    const glm::mat4 pose =
        glm::translate(glm::mat4(1.0f), node().position()) * glm::mat4_cast(node().rotation());
    return glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    // Far stays slightly beyond near, because the projection divides by their difference.
    const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)),
                                 aspect > 0.0f ? aspect : 1.0f, nearPlane, farPlane);
}

glm::mat4 Camera::viewProjectionMatrix(glm::vec2 screenSize) const {
    return projectionMatrix(aspectOf(screenSize)) * viewMatrix();
}

Ray Camera::screenPointToRay(glm::vec2 pixel, glm::vec2 screenSize) const {
    const glm::vec2 size = glm::max(screenSize, glm::vec2(1.0f));
    // Pixels map to -1..1. On a 200 by 100 screen with a 90 degree field of view, pixel (200, 50)
    // gives ndc (1, 0) and the local direction (2, 0, 1).
    const glm::vec2 ndc = pixel / size * 2.0f - 1.0f;
    const float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) * 0.5f);
    // Camera-space direction through the pixel; z = 1 is straight ahead.
    const glm::vec3 local(ndc.x * tanHalf * aspectOf(size), ndc.y * tanHalf, 1.0f);
    const glm::quat rotation = node().rotation();
    Ray ray;
    ray.direction = glm::normalize(rotation * local);
    // local has z = 1, so scaling it by the near distance lands on the near plane, even off
    // centre.
    ray.origin = node().position() + rotation * (local * nearClipPlane);
    return ray;
}

Ray Camera::screenPointToRay(glm::vec2 pixel) const {
    return screenPointToRay(pixel, screenOf(input()));
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world, glm::vec2 screenSize) const {
    const glm::vec2 size = glm::max(screenSize, glm::vec2(1.0f));
    const glm::vec3 local = glm::inverse(node().rotation()) * (world - node().position());
    const float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) * 0.5f);
    // Avoids dividing by zero in the camera's own plane. A point behind keeps its negative z,
    // which mirrors its x and y, so callers must check the returned z.
    const float z = std::abs(local.z) > 1e-6f ? local.z : 1e-6f;
    const glm::vec2 ndc(local.x / (z * tanHalf * aspectOf(size)), local.y / (z * tanHalf));
    return glm::vec3((ndc * 0.5f + 0.5f) * size, local.z);
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    return worldToScreenPoint(world, screenOf(input()));
}

Camera* Camera::main(const Scene& scene) {
    Camera* first = nullptr;
    for (Camera* c : scene.findComponents<Camera>()) {
        if (!c->isActiveAndEnabled() || c->overlay) continue;
        if (c->node().compareTag("MainCamera")) return c;
        // Remembered only as a fallback; the search goes on because a tagged camera may come
        // later.
        if (!first) first = c;
    }
    return first;
}

}  // namespace engine
