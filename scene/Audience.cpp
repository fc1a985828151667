#include "scene/Audience.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "audience/Crowd.h"
#include "audience/Spectator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/math/Euler.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "scene/PropTemplates.h"
#include "scene/SpectatorFigure.h"
#include "simulation/Juggler.h"

namespace game {
namespace {

// Rows of each stand: the first 3.35 m from the ring's centre, each next one 0.62 m
// further out and 0.3 m higher, seats every 0.62 m. The stands run from 24 degrees off
// the back (the curtain's opening stays free) round to beside the front of the ring.
constexpr int ROWS = 3;
constexpr float FIRST_ROW = 3.35f;
constexpr float ROW_STEP = 0.62f;
constexpr float RISE = 0.3f;
constexpr float SEAT_STEP = 0.62f;
constexpr float FROM_ANGLE = 24.0f;
constexpr float TO_ANGLE = 110.0f;
constexpr float CHATTER_VOLUME = 0.35f;
// One spectator in four claps aloud: the sound device mixes a couple of dozen one-shots at
// once, and sixty claps would cut off the cheer and the catches.
constexpr std::size_t HEARD_EVERY = 4;
// Where the crowd stands when the act is not on the ball: half the character's reference
// height, as the crowd's init puts it; the stands are offset back down to the hall floor.
constexpr float REST_HEIGHT = 0.5f * props::WORK_Y;

// The house lights are lower than the ring's: the crowd's colours are dimmed so that the
// props read against it.
std::shared_ptr<engine::Material> matte() {
    auto m = std::make_shared<engine::Material>(glm::vec4(0.72f, 0.72f, 0.72f, 1.0f), "Spectator");
    m->shininess = 0.0f;
    m->specular = 0.0f;
    m->rimStrength = 0.0f;
    return m;
}

void addBox(engine::Mesh& out, glm::vec3 centre, glm::vec3 size, float yaw, glm::vec4 colour) {
    const auto box = engine::Mesh::box(size);
    const glm::mat4 m =
        glm::rotate(glm::translate(glm::mat4(1.0f), centre), yaw, glm::vec3(0, 1, 0));
    const auto base = static_cast<std::uint32_t>(out.positions.size());
    for (std::size_t i = 0; i < box->positions.size(); ++i) {
        out.positions.push_back(glm::vec3(m * glm::vec4(box->positions[i], 1.0f)));
        out.normals.push_back(glm::mat3(m) * box->normals[i]);
        out.colors.push_back(colour);
    }
    for (std::uint32_t index : box->indices) out.indices.push_back(base + index);
}

struct Seat {
    glm::vec3 position;
    float yaw;  // radians about y; the figure's +z then points at the ring's centre
};

// The bench and the step of the tier under one seat.
void addSeatBlocks(engine::Mesh& stands, const Seat& s, int row) {
    const glm::vec4 bench(0.36f, 0.1f, 0.2f, 1.0f);
    const glm::vec4 tier(0.22f, 0.13f, 0.1f, 1.0f);
    const glm::vec3 back(std::sin(s.yaw) * -0.06f, 0.0f, std::cos(s.yaw) * -0.06f);
    addBox(stands, s.position + back + glm::vec3(0.0f, 0.21f, 0.0f), {SEAT_STEP, 0.42f, 0.4f},
           s.yaw, bench);
    if (row > 0) {
        const float h = RISE * static_cast<float>(row);
        addBox(stands, {s.position.x, 0.5f * h, s.position.z},
               {SEAT_STEP + 0.02f, h, ROW_STEP + 0.02f}, s.yaw, tier);
    }
}

void buildStand(engine::Scene& scene, engine::Node& parent, int side, std::uint32_t& looks,
                Crowd& crowd, const std::shared_ptr<engine::Material>& material) {
    engine::Node& stand = scene.createNode(side > 0 ? "RightStand" : "LeftStand", &parent);
    auto controller = spectatorController();
    auto blocks = std::make_shared<engine::Mesh>();
    for (int row = 0; row < ROWS; ++row) {
        const float r = FIRST_ROW + ROW_STEP * static_cast<float>(row);
        const float arc = glm::radians(TO_ANGLE - FROM_ANGLE) * r;
        const int seats = static_cast<int>(arc / SEAT_STEP);
        for (int i = 0; i < seats; ++i) {
            const float a = glm::radians(FROM_ANGLE) + (static_cast<float>(i) + 0.5f) /
                                                           static_cast<float>(seats) *
                                                           glm::radians(TO_ANGLE - FROM_ANGLE);
            const glm::vec3 p(static_cast<float>(side) * r * std::sin(a),
                              RISE * static_cast<float>(row), r * std::cos(a));
            const Seat seat{p, std::atan2(-p.x, -p.z)};
            addSeatBlocks(*blocks, seat, row);
            const bool heard = crowd.spectators.size() % HEARD_EVERY == 0;
            Spectator& s = buildSpectator(scene, stand, SpectatorLook::pick(looks), controller,
                                          material, heard);
            s.node().setLocalPosition(p);
            s.node().setLocalRotation(glm::angleAxis(seat.yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
            crowd.spectators.emplace_back(&s);
        }
    }
    blocks->recalculateBounds();
    engine::Node& seating = scene.createNode("Seating", &stand);
    seating.addComponent<engine::MeshRenderer>(blocks, matte()).castShadows = false;
}

}  // namespace

Crowd& buildAudience(engine::Scene& scene, engine::Node& stage, float hallFloor) {
    using E = engine::Synth::Effect;
    engine::Node& audience = scene.createNode("Audience", &stage);
    audience.setLocalPosition({0.0f, REST_HEIGHT, 0.0f});
    auto& chatter = audience.addComponent<engine::AudioSource>();
    chatter.clip = engine::Synth::clip(E::Chatter);
    chatter.setLoop(true);
    chatter.setVolume(CHATTER_VOLUME);
    engine::Node& reactions = scene.createNode("Reactions", &audience);
    auto& crowd = audience.addComponent<Crowd>();
    crowd.crowdReaction = &reactions.addComponent<engine::AudioSource>();
    crowd.cheerSound = engine::Synth::clip(E::Cheer);
    crowd.gaspSound = engine::Synth::clip(E::Gasp);
    crowd.ohSound = engine::Synth::clip(E::Oh);
    crowd.height = Juggler::BALL_HEIGHT;
    engine::Node& stands = scene.createNode("Stands", &audience);
    stands.setLocalPosition({0.0f, hallFloor - REST_HEIGHT, 0.0f});
    std::uint32_t looks = 20261224u;
    // One material for the whole crowd: the figures of a shape on both stands are drawn
    // together.
    const auto material = matte();
    for (int side = -1; side <= 1; side += 2)
        buildStand(scene, stands, side, looks, crowd, material);
    return crowd;
}

}  // namespace game
