#include "scene/BodyShapes.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Mesh.h"

namespace game {
namespace {

constexpr float PI = 3.14159265358979323846f;

// `steps` points of the arc of `radius` about `centre`, from angle a0 to a1 (radians,
// measured from +x towards +y in the profile's plane).
void arc(BodyShapes::Profile& out, const glm::vec2& centre, float radius, float a0, float a1,
         int steps) {
    for (int i = 0; i <= steps; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps);
        out.push_back(centre + radius * glm::vec2(std::cos(a), std::sin(a)));
    }
}

glm::mat4 place(const glm::vec3& at, const glm::vec3& eulerDegrees = glm::vec3(0.0f),
                const glm::vec3& scale = glm::vec3(1.0f)) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
    m = glm::rotate(m, glm::radians(eulerDegrees.y), {0, 1, 0});
    m = glm::rotate(m, glm::radians(eulerDegrees.x), {1, 0, 0});
    m = glm::rotate(m, glm::radians(eulerDegrees.z), {0, 0, 1});
    return glm::scale(m, scale);
}

}  // namespace

int BodyShapes::Detail::operator()(int segments) const {
    return std::max(3, static_cast<int>(std::lround(static_cast<float>(segments) * share)));
}

std::shared_ptr<engine::Mesh> BodyShapes::limb(float topRadius, float bottomRadius, float length,
                                               int segments, float bulge) {
    // The side leans by the angle whose sine is the difference of the radii over the
    // length; both balls meet it where their tangents match.
    const float lean = std::asin(std::clamp((topRadius - bottomRadius) / length, -0.9f, 0.9f));
    // The end balls are cut as finely along as round.
    const int steps = std::max(2, segments / 3);
    Profile p;
    arc(p, {0.0f, -length}, bottomRadius, -0.5f * PI, lean, steps);
    // A muscle's swell (calf, thigh) high on the segment, fading into both joints.
    const glm::vec2 from = p.back();
    const glm::vec2 to = topRadius * glm::vec2(std::cos(lean), std::sin(lean));
    for (float t : {0.3f, 0.55f, 0.75f, 0.9f}) {
        const float swell = bulge * std::sin(PI * std::pow(t, 1.6f));
        p.push_back(glm::mix(from, to, t) + glm::vec2(swell, 0.0f));
    }
    arc(p, {0.0f, 0.0f}, topRadius, lean, 0.5f * PI, steps);
    p.front().x = 0.0f;
    p.back().x = 0.0f;
    return engine::Mesh::lathe(p, segments);
}

std::shared_ptr<engine::Mesh> BodyShapes::sleeve(float topRadius, float bottomRadius, float length,
                                                 int segments) {
    const float lean = std::asin(std::clamp((topRadius - bottomRadius) / length, -0.9f, 0.9f));
    const float hem = 0.007f;
    Profile p = {{bottomRadius - hem, -length + hem}};
    arc(p, {bottomRadius - hem * 0.5f, -length + hem * 0.5f}, hem * 0.5f, PI, 2.0f * PI, 2);
    arc(p, {0.0f, 0.0f}, topRadius, lean, 0.5f * PI, 5);
    p.back().x = 0.0f;
    return engine::Mesh::lathe(p, segments);
}

std::shared_ptr<engine::Mesh> BodyShapes::turned(const Profile& profile, const glm::vec3& scale,
                                                 int segments, float hemDepth) {
    auto round = engine::Mesh::lathe(profile, segments);
    auto out = transformed(*round, glm::scale(glm::mat4(1.0f), scale));
    if (hemDepth <= 0.0f || out->positions.empty()) return out;
    // The depth scale runs from the top's down to the hem's: a skirt fitted at the waist
    // flares round at the hem, so knees bent forward stay under it. z' = z s(y), so a
    // normal takes the inverse transpose of that map.
    const float top = out->bounds.max().y, bottom = out->bounds.min().y;
    const float span = std::max(top - bottom, 1e-6f);
    const float ratio = hemDepth / scale.z;
    for (std::size_t i = 0; i < out->positions.size(); ++i) {
        glm::vec3& p = out->positions[i];
        const float t = (top - p.y) / span;  // 0 at the top, 1 at the hem
        const float s = glm::mix(1.0f, ratio, t);
        const float slope = (ratio - 1.0f) / -span;  // ds/dy
        glm::vec3& n = out->normals[i];
        n = glm::normalize(glm::vec3(n.x, n.y - p.z * slope / s * n.z, n.z / s));
        p.z *= s;
    }
    out->recalculateBounds();
    return out;
}

BodyShapes::Profile BodyShapes::torso(float inflate, float hem, float hemRadius) {
    const float d = inflate;
    // The shoulders are round and wide enough to take in the top of the arm, so a sleeve
    // or a bare arm comes out of the torso's side instead of sitting on it.
    Profile p = {{0.0f, 0.405f + d},   {0.062f + d, 0.405f + d}, {0.118f + d, 0.392f + d},
                 {0.142f + d, 0.382f}, {0.159f + d, 0.366f},     {0.168f + d, 0.346f},
                 {0.17f + d, 0.325f},  {0.165f + d, 0.3f},       {0.156f + d, 0.274f},
                 {0.142f + d, 0.21f},  {0.128f + d, 0.12f},      {0.122f + d, 0.05f},
                 {0.132f + d, -0.03f}};
    if (hem < -0.1f) p.push_back({0.158f + d, -0.1f});
    p.push_back({hemRadius, hem});
    p.push_back({hemRadius - 0.01f, hem - 0.004f});
    p.push_back({0.0f, hem});
    std::reverse(p.begin(), p.end());
    return p;
}

std::shared_ptr<engine::Mesh> BodyShapes::ellipsoid(const glm::vec3& radii, int segments,
                                                    int rings) {
    auto unit = engine::Mesh::sphere(1.0f, segments, rings);
    return transformed(*unit, glm::scale(glm::mat4(1.0f), radii));
}

std::shared_ptr<engine::Mesh> BodyShapes::mitten(bool left, Detail detail) {
    // The thumb sits on the side towards the body's middle: -x for the right hand.
    const float inner = left ? 1.0f : -1.0f;
    auto palm = transformed(*ellipsoid({0.043f, 0.058f, 0.026f}, detail(14), detail(10)),
                            place({0.0f, -0.052f, 0.0f}));
    auto thumb = transformed(*ellipsoid({0.015f, 0.03f, 0.017f}, detail(10), detail(8)),
                             place({inner * 0.038f, -0.036f, 0.013f}, {0.0f, 0.0f, inner * 35.0f}));
    return merged({palm, thumb});
}

std::shared_ptr<engine::Mesh> BodyShapes::shoe(Detail detail) {
    // A chunky trainer: small shoes vanish at the stage's distance. The upper's underside
    // stays inside the sole, which alone meets the floor.
    auto upper = transformed(*ellipsoid({0.056f, 0.04f, 0.13f}, detail(16), detail(10)),
                             place({0.0f, -0.024f, 0.05f}));
    auto toe = transformed(*ellipsoid({0.053f, 0.032f, 0.056f}, detail(14), detail(8)),
                           place({0.0f, -0.03f, 0.128f}));
    auto collar = engine::Mesh::torus(0.038f, 0.011f, detail(14), detail(6));
    // Coarse, the sole's rounding is a single chamfer.
    auto sole = engine::Mesh::box({0.118f, 0.03f, 0.29f}, 0.013f, detail.share < 1.0f ? 1 : 2);
    auto upperAll = merged({upper, toe, transformed(*collar, place({0.0f, -0.008f, 0.0f}))});
    return merged({upperAll, transformed(*sole, place({0.0f, -0.06f, 0.052f}))}, true);
}

std::shared_ptr<engine::Mesh> BodyShapes::smile(const glm::vec3& radii, Detail detail) {
    // An ellipsoid with its upper half pressed nearly flat: a straight upper lip over a
    // rounded lower one, which opens into a grin when the face stretches it taller.
    // An even ring count keeps a ring on the equator, where the flat lip meets the round.
    auto m = ellipsoid(radii, detail(14), 2 * detail(4));
    for (std::size_t i = 0; i < m->positions.size(); ++i) {
        glm::vec3& p = m->positions[i];
        if (p.y <= 0.0f) continue;
        p.y *= 0.15f;
        m->normals[i] =
            glm::normalize(glm::vec3(m->normals[i].x, m->normals[i].y * 6.0f, m->normals[i].z));
    }
    m->recalculateBounds();
    return m;
}

std::shared_ptr<engine::Mesh> BodyShapes::hairCap(float radius, float coverDegrees,
                                                  float tiltDegrees, Detail detail) {
    const float cover = glm::radians(coverDegrees);
    Profile p;
    // From a rolled lip at the hairline up over the crown; the lip tucks under towards
    // the head so the edge reads as thick hair rather than a shell.
    const float rimA = 0.5f * PI - cover;
    p.push_back(glm::vec2(std::cos(rimA), std::sin(rimA)) * (radius - 0.012f));
    arc(p, {0.0f, 0.0f}, radius, rimA, 0.5f * PI, detail(10));
    p.back().x = 0.0f;
    auto dome = engine::Mesh::lathe(p, detail(24));
    return transformed(*dome, place(glm::vec3(0.0f), {-tiltDegrees, 0.0f, 0.0f}));
}

std::shared_ptr<engine::Mesh> BodyShapes::transformed(const engine::Mesh& mesh,
                                                      const glm::mat4& transform) {
    auto out = std::make_shared<engine::Mesh>(mesh);
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (auto& p : out->positions) p = glm::vec3(transform * glm::vec4(p, 1.0f));
    for (auto& n : out->normals) n = glm::normalize(normalMatrix * n);
    out->recalculateBounds();
    return out;
}

std::shared_ptr<engine::Mesh> BodyShapes::merged(
    const std::vector<std::shared_ptr<engine::Mesh>>& parts, bool subMeshPerPart) {
    auto out = std::make_shared<engine::Mesh>();
    for (const auto& part : parts) {
        const auto base = static_cast<std::uint32_t>(out->positions.size());
        const auto first = static_cast<std::uint32_t>(out->indices.size());
        out->positions.insert(out->positions.end(), part->positions.begin(), part->positions.end());
        out->normals.insert(out->normals.end(), part->normals.begin(), part->normals.end());
        if (!part->uvs.empty() || !out->uvs.empty()) {
            out->uvs.resize(base, glm::vec2(0.0f));
            out->uvs.insert(out->uvs.end(), part->uvs.begin(), part->uvs.end());
            out->uvs.resize(out->positions.size(), glm::vec2(0.0f));
        }
        for (std::uint32_t i : part->indices) out->indices.push_back(base + i);
        if (subMeshPerPart)
            out->subMeshes.push_back(
                {first, static_cast<std::uint32_t>(out->indices.size()) - first});
    }
    out->recalculateBounds();
    return out;
}

}  // namespace game
