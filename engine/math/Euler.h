#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// Euler angles in degrees, composed yaw · pitch · roll: a rotation by (x, y, z) turns
// about z first, then x, then y. The mirror rules of the flight model rely on this.
glm::quat fromEuler(const glm::vec3& degrees);
inline glm::quat fromEuler(float x, float y, float z) {
    return fromEuler(glm::vec3(x, y, z));
}
// Angles in [0, 360), the way an editor shows them.
glm::vec3 toEuler(const glm::quat& rotation);
// The same, each angle in (-180, 180].
glm::vec3 toSignedEuler(const glm::quat& rotation);

glm::quat angleAxis(float degrees, const glm::vec3& axis);
// Shortest rotation that turns `from` onto `to`.
glm::quat fromToRotation(const glm::vec3& from, const glm::vec3& to);
// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as it can be.
glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
// Angle between two rotations in degrees, 0..180.
float angleBetween(const glm::quat& a, const glm::quat& b);
// Signed angle from u to v in degrees, -180..180, negative when n · (u × v) < 0.
float signedAngle(const glm::vec3& u, const glm::vec3& v, const glm::vec3& n);
// Spherical interpolation, t clamped to 0..1, along the shorter arc.
glm::quat slerp(const glm::quat& a, const glm::quat& b, float t);

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    glm::vec3 at(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
