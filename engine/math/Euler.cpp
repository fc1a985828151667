/*
 * Converts between quaternions and Euler angles in degrees, and builds or compares rotations from
 * axes and directions. The extraction in toSignedEuler() is tied to the multiplication order in
 * fromEuler(), so the two must change together. Inputs that are normalized here need a non-zero
 * length.
 */
#include "engine/math/Euler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {
// fmod keeps the sign, so -30 is lifted to 330. A tiny negative such as -1e-6 rounds to exactly
// 360 after the addition, which the second test turns into 0.
float wrap360(float d) {
    float r = std::fmod(d, 360.0f);
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
float wrap180(float d) {
    float r = wrap360(d);
    return r > 180.0f ? r - 360.0f : r;
}
}  // namespace

glm::quat fromEuler(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 toSignedEuler(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm is column-major: m[col][row].
    auto at = [&](int row, int col) { return m[col][row]; };
    // For yaw · pitch · roll this element is minus the sine of pitch. Rounding can push it just
    // past 1, where asin would give NaN.
    const float sx = glm::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Gimbal lock: pitch is ±90°, give the whole yaw-roll to yaw.
        y = std::atan2(-at(2, 0), at(0, 0));
        // Only the combined turn can be recovered here: (90, 50, 20) comes back as (90, 30, 0),
        // the same rotation.
        z = 0.0f;
    }
    return {wrap180(glm::degrees(x)), wrap180(glm::degrees(y)), wrap180(glm::degrees(z))};
}

glm::vec3 toEuler(const glm::quat& q) {
    const glm::vec3 s = toSignedEuler(q);
    return {wrap360(s.x), wrap360(s.y), wrap360(s.z)};
}

glm::quat angleAxis(float degrees, const glm::vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

glm::quat fromToRotation(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 a = glm::normalize(from);
    const glm::vec3 b = glm::normalize(to);
    const float d = glm::dot(a, b);
    if (d > 0.999999f) return glm::quat(1, 0, 0, 0);
    // Opposite directions have no unique axis, so one perpendicular to a is picked; the y axis
    // steps in when a lies along x.
    if (d < -0.999999f) {
        glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), a);
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(glm::vec3(0, 1, 0), a);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    const glm::vec3 c = glm::cross(a, b);
    // (1 + cos, cross) is the half-angle quaternion up to length, so normalizing is enough: at 90°
    // w becomes 1/√2, the cosine of 45°.
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const glm::vec3 f = glm::normalize(forward);
    glm::vec3 r = glm::cross(up, f);
    // With up parallel to forward there is no sideways axis to build a frame from.
    if (glm::dot(r, r) < 1e-10f) return fromToRotation(glm::vec3(0, 0, 1), f);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

float angleBetween(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, hence the absolute value; the cap keeps acos in range.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

glm::quat slerp(const glm::quat& a, const glm::quat& b, float t) {
    t = glm::clamp(t, 0.0f, 1.0f);
    glm::quat bb = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(glm::slerp(a, bb, t));
}

float signedAngle(const glm::vec3& u, const glm::vec3& v, const glm::vec3& n) {
    const float dot = std::clamp(glm::dot(glm::normalize(u), glm::normalize(v)), -1.0f, 1.0f);
    float angle = std::acos(dot) * 180.0f / std::numbers::pi_v<float>;
    // acos gives only 0..180, so n supplies the sign: from x to y is 90 with n = +z and -90 with n
    // = -z.
    if (glm::dot(n, glm::cross(u, v)) < 0.0f) angle = -angle;
    return angle;
}

}  // namespace engine
