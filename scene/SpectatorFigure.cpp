#include "scene/SpectatorFigure.h"

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "audience/Spectator.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "presentation/AudioFade.h"

namespace game {
namespace {

using engine::AnimationClip;
using engine::Mesh;

constexpr float SEAT = 0.45f;                          // seat height above the floor
constexpr glm::vec3 SHOULDER{0.19f, 0.95f, 0.0f};      // the right one; x mirrors
constexpr glm::vec3 REST_HAND{-0.07f, -0.40f, 0.25f};  // from the shoulder: on the lap
constexpr float STAND = 0.32f;                         // how far the body rises to stand
constexpr float ARM_SHARE = 0.45f;   // an arm's bounds across, to the whole figure's
constexpr float CLAP_VOLUME = 0.3f;  // a dozen or so clap at once: each one quietly

// --- geometry ---

void append(Mesh& out, const Mesh& part, const glm::mat4& m, const glm::vec4& colour) {
    const auto base = static_cast<std::uint32_t>(out.positions.size());
    const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m)));
    for (std::size_t i = 0; i < part.positions.size(); ++i) {
        out.positions.push_back(glm::vec3(m * glm::vec4(part.positions[i], 1.0f)));
        out.normals.push_back(glm::normalize(n * part.normals[i]));
        out.colors.push_back(colour);
    }
    for (std::uint32_t index : part.indices) out.indices.push_back(base + index);
}

// The figures' meshes are kept for the game's whole life: no spare capacity from the
// appends.
void finish(Mesh& mesh) {
    mesh.positions.shrink_to_fit();
    mesh.normals.shrink_to_fit();
    mesh.colors.shrink_to_fit();
    mesh.indices.shrink_to_fit();
    mesh.recalculateBounds();
}

glm::mat4 at(glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f)) {
    return glm::scale(glm::translate(glm::mat4(1.0f), position), scale);
}

// How finely a figure is cut. Sixty of them sit in the frame at once, each a handful of
// pixels tall: even the near ones get few facets, and those further away fewer still,
// with eyes too small to show left out.
struct Detail {
    int torso, head, headRings, limb, handRings;
    bool eyes;
};
constexpr Detail NEAR_DETAIL{10, 10, 7, 6, 4, true};
constexpr Detail FAR_DETAIL{6, 7, 5, 4, 3, true};
// Pixels across (the figure's bounds) below which the far cut serves: about the size of
// the back rows behind an act at 1280x720, where a facet less is no longer seen.
constexpr float FAR_PIXELS = 220.0f;

// The figures share their meshes, one per shape and cut: their colours are palette slots
// (vertex alpha, see MeshRenderer::palette) filled from each one's look, so the whole
// crowd keeps a dozen meshes instead of four for each figure, and the renderer draws each
// of them for every figure that wears it in one call.
constexpr glm::vec4 SHIRT{1.0f, 1.0f, 1.0f, 0.0f};
constexpr glm::vec4 TROUSERS{1.0f, 1.0f, 1.0f, 0.25f};
constexpr glm::vec4 SKIN{1.0f, 1.0f, 1.0f, 0.5f};
constexpr glm::vec4 HAIR{1.0f, 1.0f, 1.0f, 0.75f};

// The slots as the figure's shapes use them.
SpectatorLook slots(const SpectatorLook& look) {
    SpectatorLook s = look;
    s.shirt = SHIRT;
    s.trousers = TROUSERS;
    s.skin = SKIN;
    s.hair = HAIR;
    return s;
}

void addHead(Mesh& body, const SpectatorLook& look, const Detail& d) {
    append(body, *Mesh::sphere(0.1f, d.head, d.headRings), at({0.0f, 1.12f, 0.01f}), look.skin);
    if (d.eyes) {
        const auto eye = Mesh::sphere(0.014f, 4, 3);
        for (float x : {-0.036f, 0.036f})
            append(body, *eye, at({x, 1.135f, 0.1f}), glm::vec4(0.1f, 0.08f, 0.08f, 1.0f));
    }
    const auto cap = Mesh::sphere(0.107f, d.head, d.headRings);
    if (look.hairStyle == 2) {
        append(body, *cap, at({0.0f, 1.16f, -0.005f}, {1.0f, 0.72f, 1.0f}), look.hair);
        append(body, *Mesh::sphere(0.035f, d.limb, 4), at({0.0f, 1.255f, -0.01f}), look.trousers);
        return;
    }
    append(body, *cap, at({0.0f, 1.14f, -0.016f}, {1.0f, 0.93f, 1.0f}), look.hair);
    if (look.hairStyle == 1)
        append(body, *Mesh::capsule(0.075f, 0.32f, d.torso - 2, 2),
               at({0.0f, 1.02f, -0.06f}, {1.2f, 1.0f, 0.8f}), look.hair);
}

std::shared_ptr<Mesh> bodyMesh(const SpectatorLook& look, const Detail& d) {
    auto body = std::make_shared<Mesh>();
    const float width = look.broad ? 1.22f : 1.0f;
    append(*body, *Mesh::capsule(0.15f, 0.58f, d.torso, 2),
           at({0.0f, SEAT + 0.27f, 0.0f}, {width, 1.0f, 0.75f}), look.shirt);
    addHead(*body, look, d);
    // The legs are mostly behind the row in front: a lap, shins and feet as plain blocks.
    const float legs = 0.3f * width;
    append(*body, *Mesh::box({legs, 0.14f, 0.42f}), at({0.0f, SEAT, 0.17f}), look.trousers);
    append(*body, *Mesh::box({legs - 0.04f, 0.4f, 0.12f}), at({0.0f, 0.24f, 0.38f}), look.trousers);
    append(*body, *Mesh::box({legs, 0.07f, 0.18f}), at({0.0f, 0.035f, 0.42f}),
           glm::vec4(0.12f, 0.1f, 0.1f, 1.0f));
    finish(*body);
    return body;
}

// Hangs from the shoulder along -y.
std::shared_ptr<Mesh> armMesh(const SpectatorLook& look, const Detail& d) {
    auto arm = std::make_shared<Mesh>();
    append(*arm, *Mesh::capsule(0.048f, 0.27f, d.limb, 1), at({0.0f, -0.12f, 0.0f}), look.shirt);
    append(*arm, *Mesh::capsule(0.04f, 0.26f, d.limb, 1), at({0.0f, -0.33f, 0.0f}), look.skin);
    append(*arm, *Mesh::sphere(0.05f, d.limb, d.handRings), at({0.0f, -0.46f, 0.0f}), look.skin);
    finish(*arm);
    return arm;
}

// --- poses ---

// The rotation that turns the arm (hanging along -y) to point along `to`.
glm::quat armTowards(glm::vec3 to) {
    const glm::vec3 from(0.0f, -1.0f, 0.0f);
    to = glm::normalize(to);
    const float c = glm::dot(from, to);
    const glm::vec3 axis = glm::cross(from, to);
    if (glm::length(axis) < 1e-5f)
        return c > 0.0f ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f)
                        : glm::angleAxis(glm::radians(180.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    return glm::angleAxis(std::acos(std::clamp(c, -1.0f, 1.0f)), glm::normalize(axis));
}

glm::vec3 mirrored(glm::vec3 v) {
    return {-v.x, v.y, v.z};
}

// Both arms along `right` (the left one mirrored) at `time`.
void armsAt(AnimationClip& clip, float time, glm::vec3 right) {
    clip.addRotationKey("Body/RightArm", time, armTowards(right));
    clip.addRotationKey("Body/LeftArm", time, armTowards(mirrored(right)));
}

// Arms swinging between two directions every `beat` seconds from `from` to `to`, after
// rising from the lap; back on the lap at the clip's end.
void alternate(AnimationClip& clip, float from, float to, float beat, glm::vec3 a, glm::vec3 b) {
    armsAt(clip, 0.0f, REST_HAND);
    int i = 0;
    for (float t = from; t < to; t += beat, ++i) armsAt(clip, t, i % 2 ? b : a);
    armsAt(clip, clip.length(), REST_HAND);
}

void standing(AnimationClip& clip, float bounce) {
    const float end = clip.length();
    clip.addPositionKey("Body", 0.0f, glm::vec3(0.0f));
    clip.addPositionKey("Body", 0.3f, {0.0f, STAND, 0.0f});
    if (bounce > 0.0f)
        for (float t = 0.5f; t < end - 0.5f; t += 0.4f) {
            clip.addPositionKey("Body", t, {0.0f, STAND + bounce, 0.0f});
            clip.addPositionKey("Body", t + 0.2f, {0.0f, STAND, 0.0f});
        }
    clip.addPositionKey("Body", end - 0.35f, {0.0f, STAND, 0.0f});
    clip.addPositionKey("Body", end, glm::vec3(0.0f));
}

std::shared_ptr<AnimationClip> idleClip() {
    auto clip = std::make_shared<AnimationClip>("Idle", 4.0f, true);
    const std::array<float, 5> roll = {0.0f, 2.5f, 0.0f, -2.0f, 0.0f};
    const std::array<float, 5> lean = {0.0f, 1.5f, 3.0f, 1.5f, 0.0f};
    for (std::size_t k = 0; k < roll.size(); ++k)
        clip->addRotationKey(
            "Body", static_cast<float>(k),
            glm::angleAxis(glm::radians(roll[k]), glm::vec3(0.0f, 0.0f, 1.0f)) *
                glm::angleAxis(glm::radians(lean[k]), glm::vec3(1.0f, 0.0f, 0.0f)));
    return clip;
}

std::shared_ptr<AnimationClip> applauseClip(int kind) {
    auto clip = std::make_shared<AnimationClip>("Applause" + std::to_string(kind), 2.0f, false);
    const float y = kind == 0 ? -0.45f : 0.28f;  // at the chest, or in front of the face
    alternate(*clip, 0.22f, 1.8f, 0.12f, {-0.10f, y, 0.9f}, {-0.37f, y, 0.85f});
    return clip;
}

std::shared_ptr<AnimationClip> celebrationClip(int kind) {
    auto clip = std::make_shared<AnimationClip>("Celebration" + std::to_string(kind), 2.6f, false);
    if (kind == 0) {  // stand and wave both arms in a V
        standing(*clip, 0.0f);
        alternate(*clip, 0.3f, 2.2f, 0.25f, {0.22f, 0.95f, 0.12f}, {0.55f, 0.8f, 0.12f});
    } else if (kind == 1) {  // jump up and down, fists high
        standing(*clip, 0.1f);
        alternate(*clip, 0.3f, 2.2f, 0.2f, {0.08f, 1.0f, 0.15f}, {0.15f, 0.85f, 0.3f});
    } else {  // stand and clap over the head
        standing(*clip, 0.0f);
        alternate(*clip, 0.3f, 2.2f, 0.13f, {0.2f, 0.95f, 0.25f}, {-0.33f, 0.93f, 0.2f});
    }
    return clip;
}

void when(engine::AnimatorController::Transition& t, const std::string& trigger) {
    t.conditions.push_back({engine::AnimatorConditionMode::If, trigger, 0.0f});
}

void addReaction(engine::AnimatorController& c, int idle, std::shared_ptr<AnimationClip> clip) {
    const std::string name = clip->name();
    c.addParameter(name, engine::AnimatorControllerParameterType::Trigger);
    const int s = c.addState(0, name, std::move(clip));
    auto& in = c.addAnyStateTransition(0, s, 0.2f);
    in.canTransitionToSelf = true;
    when(in, name);
    auto& out = c.addTransition(0, s, idle, 0.3f);
    out.hasExitTime = true;
    out.exitTime = 1.0f;
}

// The shared mesh of a shape, built when the first figure of that shape is; gone with
// the last figure holding it.
std::shared_ptr<Mesh> shared(int key, const std::function<std::shared_ptr<Mesh>()>& build) {
    static std::map<int, std::weak_ptr<Mesh>> meshes;
    std::weak_ptr<Mesh>& slot = meshes[key];
    std::shared_ptr<Mesh> mesh = slot.lock();
    if (!mesh) {
        mesh = build();
        slot = mesh;
    }
    return mesh;
}

}  // namespace

SpectatorLook SpectatorLook::pick(std::uint32_t& state) {
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    };
    auto choose = [&next](const auto& list) {
        return list[static_cast<std::size_t>(next() * static_cast<float>(list.size())) %
                    list.size()];
    };
    static const std::array<glm::vec4, 10> shirts = {{{0.95f, 0.3f, 0.25f, 1.0f},
                                                      {0.2f, 0.55f, 0.95f, 1.0f},
                                                      {0.98f, 0.78f, 0.2f, 1.0f},
                                                      {0.3f, 0.8f, 0.45f, 1.0f},
                                                      {0.7f, 0.35f, 0.85f, 1.0f},
                                                      {0.98f, 0.55f, 0.2f, 1.0f},
                                                      {0.95f, 0.95f, 0.92f, 1.0f},
                                                      {0.2f, 0.75f, 0.8f, 1.0f},
                                                      {0.92f, 0.45f, 0.65f, 1.0f},
                                                      {0.35f, 0.4f, 0.6f, 1.0f}}};
    static const std::array<glm::vec4, 5> trousers = {{{0.2f, 0.25f, 0.4f, 1.0f},
                                                       {0.15f, 0.15f, 0.17f, 1.0f},
                                                       {0.45f, 0.35f, 0.25f, 1.0f},
                                                       {0.3f, 0.32f, 0.35f, 1.0f},
                                                       {0.55f, 0.2f, 0.25f, 1.0f}}};
    static const std::array<glm::vec4, 5> skins = {{{0.98f, 0.84f, 0.72f, 1.0f},
                                                    {0.9f, 0.72f, 0.58f, 1.0f},
                                                    {0.75f, 0.55f, 0.4f, 1.0f},
                                                    {0.55f, 0.38f, 0.27f, 1.0f},
                                                    {0.4f, 0.27f, 0.2f, 1.0f}}};
    static const std::array<glm::vec4, 6> hairs = {{{0.12f, 0.09f, 0.07f, 1.0f},
                                                    {0.35f, 0.2f, 0.1f, 1.0f},
                                                    {0.85f, 0.68f, 0.35f, 1.0f},
                                                    {0.6f, 0.25f, 0.12f, 1.0f},
                                                    {0.7f, 0.7f, 0.72f, 1.0f},
                                                    {0.05f, 0.05f, 0.06f, 1.0f}}};
    static const std::array<glm::vec4, 4> hats = {{{0.9f, 0.2f, 0.25f, 1.0f},
                                                   {0.2f, 0.4f, 0.85f, 1.0f},
                                                   {0.95f, 0.8f, 0.25f, 1.0f},
                                                   {0.25f, 0.65f, 0.35f, 1.0f}}};
    SpectatorLook look;
    look.shirt = choose(shirts);
    look.trousers = choose(trousers);
    look.skin = choose(skins);
    const float style = next();
    look.hairStyle = style < 0.5f ? 0 : style < 0.82f ? 1 : 2;
    look.hair = look.hairStyle == 2 ? choose(hats) : choose(hairs);
    look.broad = next() < 0.4f;
    look.scale = 0.9f + 0.18f * next();
    return look;
}

std::shared_ptr<const engine::AnimatorController> spectatorController() {
    auto c = std::make_shared<engine::AnimatorController>();
    c->addParameter("Start", engine::AnimatorControllerParameterType::Trigger);
    c->addLayer("Base");
    const int sit = c->addState(0, "Sit");
    const int idle = c->addState(0, "Idle", idleClip());
    when(c->addTransition(0, sit, idle, 0.5f), "Start");
    for (int k = 0; k < Spectator::APPLAUSE_COUNT; ++k) addReaction(*c, idle, applauseClip(k));
    for (int k = 0; k < Spectator::CELEBRATION_COUNT; ++k)
        addReaction(*c, idle, celebrationClip(k));
    return c;
}

Spectator& buildSpectator(engine::Scene& scene, engine::Node& parent, const SpectatorLook& look,
                          const std::shared_ptr<const engine::AnimatorController>& controller,
                          const std::shared_ptr<engine::Material>& material, bool heard) {
    engine::Node& root = scene.createNode("Spectator", &parent);
    root.setLocalScale(glm::vec3(look.scale));
    engine::Node& body = scene.createNode("Body", &root);
    const SpectatorLook shape = slots(look);
    const int bodyKey = 4 * look.hairStyle + (look.broad ? 2 : 0);
    auto& torso = body.addComponent<engine::MeshRenderer>(
        shared(bodyKey, [&] { return bodyMesh(shape, NEAR_DETAIL); }), material);
    torso.castShadows = false;
    torso.lods = {{shared(bodyKey + 1, [&] { return bodyMesh(shape, FAR_DETAIL); }), FAR_PIXELS}};
    const std::vector<glm::vec4> palette = {look.shirt, look.trousers, look.skin, look.hair};
    torso.palette = palette;
    const auto arm = shared(-2, [&] { return armMesh(shape, NEAR_DETAIL); });
    const auto farArm = shared(-1, [&] { return armMesh(shape, FAR_DETAIL); });
    for (int side = -1; side <= 1; side += 2) {
        engine::Node& a = scene.createNode(side > 0 ? "RightArm" : "LeftArm", &body);
        a.setLocalPosition({static_cast<float>(side) * SHOULDER.x * (look.broad ? 1.2f : 1.0f),
                            SHOULDER.y, SHOULDER.z});
        a.setLocalRotation(armTowards(side > 0 ? REST_HAND : mirrored(REST_HAND)));
        auto& limb = a.addComponent<engine::MeshRenderer>(arm, material);
        limb.castShadows = false;
        limb.palette = palette;
        // The arm's own bounds are smaller: the same distance, measured at its size.
        limb.lods = {{farArm, FAR_PIXELS * ARM_SHARE}};
    }
    root.addComponent<engine::Animator>().setController(controller);
    if (!heard) return root.addComponent<Spectator>();
    auto& sound = root.addComponent<engine::AudioSource>();
    sound.clip = engine::Synth::clip(engine::Synth::Effect::Clapping);
    sound.setVolume(CLAP_VOLUME);
    auto& fade = root.addComponent<AudioFade>();
    // Full for a second and a half of curve time, then away over the next half.
    const float slope = -CLAP_VOLUME / 0.5f;
    fade.volumeCurve = engine::AnimationCurve({{0.0f, CLAP_VOLUME, 0.0f, 0.0f},
                                               {1.5f, CLAP_VOLUME, 0.0f, slope},
                                               {2.0f, 0.0f, slope, slope}});
    auto& spectator = root.addComponent<Spectator>();
    spectator.clapVolume = CLAP_VOLUME;
    return spectator;
}

}  // namespace game
