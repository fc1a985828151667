/*
 * Turns two-bone limbs so that their end meets a target, and swings directions by limited angles.
 * solve finds the middle joint's new place with the law of cosines, turns the upper bone to it,
 * then turns the middle bone using the positions that result. The end's own rotation comes last,
 * because the turns before it may carry the end along. Both public functions get their swings from
 * rotationBetween.
 */
#include "engine/animation/TwoBoneIK.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"

namespace engine {

namespace {

constexpr float kEpsilon = 1e-6f;

// Shortest rotation from `from` to `to`, precise for tiny angles too (the hand must land
// within a millimetre, so a cut-off below some angle is not good enough).
glm::quat rotationBetween(const glm::vec3& from, const glm::vec3& to) {
    const float lf = glm::length(from);
    const float lt = glm::length(to);
    if (lf < kEpsilon || lt < kEpsilon) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 a = from / lf;
    const glm::vec3 b = to / lt;
    const float d = glm::dot(a, b);
    // For nearly opposite directions the cross product almost vanishes and gives no usable axis,
    // so a half turn about some perpendicular is used. The second choice serves when a lies along
    // X.
    if (d < -0.99999f) {
        glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), a);
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(glm::vec3(0, 1, 0), a);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    const glm::vec3 c = glm::cross(a, b);
    // Normalizing halves the angle as a quaternion needs: at 90 degrees d is 0 and c has length 1,
    // so w becomes 0.707, the cosine of 45 degrees.
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

// The part of `v` square to the unit vector `axis`.
glm::vec3 across(const glm::vec3& v, const glm::vec3& axis) {
    return v - axis * glm::dot(v, axis);
}

glm::vec3 normalizedOr(const glm::vec3& v, const glm::vec3& fallback) {
    const float l = glm::length(v);
    return l > kEpsilon ? v / l : fallback;
}

// Any direction square to `axis`, for a chain that is straight and has no hint.
glm::vec3 anyAcross(const glm::vec3& axis) {
    glm::vec3 p = across(glm::vec3(0, 0, 1), axis);
    if (glm::length(p) < 1e-3f) p = across(glm::vec3(1, 0, 0), axis);
    return glm::normalize(p);
}

}  // namespace

void TwoBoneIK::solve(Node& upper, Node& middle, Node& end, const Goal& goal) {
    const float positionWeight = std::clamp(goal.positionWeight, 0.0f, 1.0f);
    const float rotationWeight = std::clamp(goal.rotationWeight, 0.0f, 1.0f);
    const float hintWeight = std::clamp(goal.hintWeight, 0.0f, 1.0f);

    if (positionWeight > 0.0f) {
        const glm::vec3 a = upper.position();
        const glm::vec3 b = middle.position();
        const glm::vec3 c = end.position();
        const float upperLength = glm::length(b - a);
        const float lowerLength = glm::length(c - b);
        const glm::vec3 target = glm::mix(c, goal.position, positionWeight);
        const glm::vec3 toTarget = target - a;
        const float distance = glm::length(toTarget);
        if (upperLength > kEpsilon && lowerLength > kEpsilon && distance > kEpsilon) {
            const glm::vec3 u = toTarget / distance;
            // The bend keeps its present side unless a hint pulls it elsewhere.
            const glm::vec3 presentPole = across(b - a, u);
            const glm::vec3 hintPole = across(goal.hint - a, u);
            glm::vec3 pole = normalizedOr(presentPole, glm::vec3(0.0f));
            if (hintWeight > 0.0f && glm::length(hintPole) > kEpsilon) {
                const glm::vec3 h = glm::normalize(hintPole);
                pole = glm::length(pole) > 0.0f ? glm::mix(pole, h, hintWeight) : h;
                // Mixing can shorten the pole, or cancel it when the two sides are opposite at
                // weight 0.5, so it is made unit length again with the hint as fallback.
                pole = normalizedOr(across(pole, u), h);
            }
            if (glm::length(pole) < 0.5f) pole = anyAcross(u);

            const float reach = std::min(distance, upperLength + lowerLength);
            // With bones of 3 and 4 and a target at 5, cosA is (9 + 25 - 16) / 30 = 0.6 and sinA
            // 0.8, so the elbow lies 1.8 along u and 2.4 along the pole. At distance 10, reach is
            // 7 and cosA 1: a straight limb.
            float cosA = (upperLength * upperLength + reach * reach - lowerLength * lowerLength) /
                         (2.0f * upperLength * reach);
            // Matters when the target is closer than the difference of the bone lengths: at
            // distance 0.5 the same bones give -2.25.
            cosA = std::clamp(cosA, -1.0f, 1.0f);
            const float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
            const glm::vec3 elbow = a + u * (upperLength * cosA) + pole * (upperLength * sinA);

            upper.setRotation(rotationBetween(b - a, elbow - a) * upper.rotation());
            // Read again because turning the upper bone moves the joints below it.
            const glm::vec3 b2 = middle.position();
            const glm::vec3 c2 = end.position();
            const glm::vec3 reached = a + u * reach;
            middle.setRotation(rotationBetween(c2 - b2, reached - b2) * middle.rotation());
        }
    }

    if (rotationWeight > 0.0f) {
        glm::quat from = end.rotation();
        glm::quat to = goal.rotation;
        if (glm::dot(from, to) < 0.0f) to = -to;
        end.setRotation(glm::slerp(from, to, rotationWeight));
    }
}

glm::quat TwoBoneIK::turnTowards(const glm::vec3& from, const glm::vec3& to, float weight,
                                 float maxDegrees) {
    weight = std::clamp(weight, 0.0f, 1.0f);
    const glm::quat full = rotationBetween(from, to);
    const float angle = glm::degrees(2.0f * std::acos(std::clamp(full.w, -1.0f, 1.0f)));
    float fraction = weight;
    // For a 90 degree swing at weight 0.5 with a limit of 30, the wanted 45 is too much and the
    // fraction becomes 30 / 90.
    if (angle * weight > maxDegrees && angle > kEpsilon) fraction = maxDegrees / angle;
    return glm::slerp(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), full, fraction);
}

}  // namespace engine
