#include "scene/CircusStage.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "scene/Audience.h"
#include "scene/GameScene.h"

namespace game {
namespace {

constexpr float PI = 3.14159265358979f;
// The stage: 2.6 m round, 0.45 m above the hall floor; the character stands on its top
// (y = 0), so the act's floor and drop height are those of the practice studio.
constexpr float STAGE_RADIUS = 2.6f;
constexpr float STAGE_HEIGHT = 0.45f;
constexpr float CURTAIN_Z = 5.2f;

std::shared_ptr<engine::Material> material(glm::vec4 color, float shininess, float specular) {
    auto m = std::make_shared<engine::Material>(color);
    m->shininess = shininess;
    m->specular = specular;
    m->rimStrength = 0.0f;
    return m;
}

engine::MeshRenderer& mesh(engine::Scene& scene, engine::Node& parent, const char* name,
                           std::shared_ptr<engine::Mesh> m, std::shared_ptr<engine::Material> mat,
                           glm::vec3 position) {
    engine::Node& n = scene.createNode(name, &parent);
    n.setLocalPosition(position);
    auto& r = n.addComponent<engine::MeshRenderer>(std::move(m), std::move(mat));
    r.castShadows = false;
    return r;
}

// Triangles over a grid of (columns + 1) x (rows + 1) vertices laid out column by column,
// facing -z when columns run along +x and rows along +y; then the bounds.
void gridTriangles(engine::Mesh& m, int columns, int rows) {
    auto at = [rows](int i, int j) { return static_cast<std::uint32_t>(i * (rows + 1) + j); };
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j)
            m.indices.insert(m.indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i, j),
                                               at(i + 1, j + 1), at(i + 1, j)});
    m.recalculateBounds();
}

// Light added where a beam lies: black under a warm emission, so that the blend brightens
// what is behind it towards the light's colour. Lit at its vertices (cheap over a wide area).
std::shared_ptr<engine::Material> glowMaterial(glm::vec3 light, float strength) {
    auto m = material({0.0f, 0.0f, 0.0f, strength}, 0.0f, 0.0f);
    m->emission = light;
    return m;
}

// Two spots high at the back cross their beams behind the act, each ending in a pool of
// light on the ring mat a little behind the mark.
constexpr float BEAM_POOL_RADIUS = 0.7f, BEAM_POOL_STRENGTH = 0.3f;
constexpr glm::vec3 BEAM_LIGHT(1.0f, 0.86f, 0.62f);
glm::vec3 beamEnd(float side) {
    return {-0.9f * side, 0.0f, 1.0f};
}

// How much the beams' pools light the stage's top at (x, z): 1 outside them, brighter and
// warmer towards their centres. In the mat's own colours rather than a layer blended over it.
glm::vec3 beamPoolLight(float x, float z) {
    glm::vec3 light(1.0f);
    for (const float side : {-1.0f, 1.0f}) {
        const glm::vec3 end = beamEnd(side);
        const float t = glm::length(glm::vec2(x - end.x, z - end.z)) / BEAM_POOL_RADIUS;
        if (t < 1.0f) light += BEAM_LIGHT * (BEAM_POOL_STRENGTH * (1.0f - t) * (1.0f - t));
    }
    return light;
}

// A flat disc facing up in rings, its vertex colours falling from 1 inside `bright` metres
// to `rim` at the edge: the floor's pool of light, drawn at its vertices, and the beams' pools.
std::shared_ptr<engine::Mesh> pooledDisc(float radius, float bright, float rim) {
    auto m = ringedDisc(radius, 0.2f);
    m->colors.resize(m->positions.size());
    for (std::size_t i = 0; i < m->positions.size(); ++i) {
        const glm::vec3 p = m->positions[i];
        const float r = std::sqrt(p.x * p.x + p.z * p.z);
        const float pool = glm::mix(1.0f, rim, glm::smoothstep(bright, radius, r));
        m->colors[i] = glm::vec4(pool * beamPoolLight(p.x, p.z), 1.0f);
    }
    return m;
}

// Marquee bulbs along the stage's lip, one mesh: warm dots that glow whatever the light.
// Each is a few pixels wide and lit the same all over, so a few facets make it round.
void buildBulbs(engine::Scene& scene, engine::Node& stage) {
    constexpr int BULBS = 40;
    const auto bulb = engine::Mesh::sphere(0.035f, 6, 4);
    auto m = std::make_shared<engine::Mesh>();
    for (int b = 0; b < BULBS; ++b) {
        const float a = 2.0f * PI * static_cast<float>(b) / BULBS;
        const glm::vec3 at(STAGE_RADIUS * std::cos(a), 0.05f, STAGE_RADIUS * std::sin(a));
        const auto base = static_cast<std::uint32_t>(m->positions.size());
        for (const glm::vec3& p : bulb->positions) m->positions.push_back(p + at);
        m->normals.insert(m->normals.end(), bulb->normals.begin(), bulb->normals.end());
        for (std::uint32_t i : bulb->indices) m->indices.push_back(base + i);
    }
    m->recalculateBounds();
    auto glow = material({1.0f, 0.85f, 0.5f, 1.0f}, 0.0f, 0.0f);
    glow->emission = {0.9f, 0.7f, 0.35f};
    mesh(scene, stage, "Bulbs", m, glow, {0.0f, 0.0f, 0.0f});
}

void buildPlatform(engine::Scene& scene, engine::Node& stage) {
    // Hall floor, a dark carpet round the stage.
    mesh(scene, stage, "HallFloor", engine::Mesh::disc(14.0f, 64),
         material({0.12f, 0.07f, 0.08f, 1.0f}, 4.0f, 0.02f), {0.0f, -STAGE_HEIGHT, 0.0f});
    // The drum, banded in red and gold, and a gold lip round its top.
    auto drum = material({0.62f, 0.08f, 0.10f, 1.0f}, 24.0f, 0.2f);
    drum->pattern = engine::Material::Pattern::Stripes;
    drum->secondaryColor = {0.93f, 0.74f, 0.30f, 1.0f};
    drum->patternScale = 24.0f;
    drum->patternWidth = 0.18f;
    // Only its side: the ring mat covers its top and the hall floor its bottom, and a top
    // under the mat was the widest surface of the frame shaded twice, with the dearest shader.
    const float half = 0.5f * STAGE_HEIGHT;
    mesh(scene, stage, "Drum",
         engine::Mesh::lathe({{STAGE_RADIUS, -half}, {STAGE_RADIUS, half}}, 72), drum,
         {0.0f, -half, 0.0f});
    // The lip's tube is a few pixels thick: its round needs no more than eight facets, the
    // ring itself all of its 96 along the front.
    mesh(scene, stage, "Lip", engine::Mesh::torus(STAGE_RADIUS, 0.05f, 96, 8),
         material({0.95f, 0.76f, 0.32f, 1.0f}, 48.0f, 0.6f), {0.0f, 0.0f, 0.0f});
    // The ring mat: cream and red wedges, brightest in the pool of light round the mark and
    // darkening towards the lip, with a plain centre where the character stands.
    auto mat = material({0.93f, 0.88f, 0.78f, 1.0f}, 0.0f, 0.0f);
    mat->pattern = engine::Material::Pattern::Stripes;
    mat->secondaryColor = {0.64f, 0.09f, 0.12f, 1.0f};
    mat->patternScale = 12.0f;
    mesh(scene, stage, "RingMat", pooledDisc(STAGE_RADIUS - 0.04f, 0.9f, 0.55f), mat,
         {0.0f, 0.003f, 0.0f});
    mesh(scene, stage, "Mark", pooledDisc(0.9f, 0.5f, 0.85f),
         material({0.96f, 0.92f, 0.84f, 1.0f}, 0.0f, 0.0f), {0.0f, 0.005f, 0.0f});
    buildBulbs(scene, stage);
}

// The spots' pools of light on the velvet: a wide warm one behind the act, two smaller to
// the sides. Where x and y are on the curtain, its radius, and how far its centre goes
// towards the light.
struct CurtainPool {
    glm::vec2 at;
    float radius, strength;
};
constexpr CurtainPool CURTAIN_POOLS[] = {
    {{0.0f, 2.2f}, 3.2f, 0.34f}, {{-4.3f, 1.6f}, 1.7f, 0.22f}, {{4.3f, 1.6f}, 1.7f, 0.22f}};
constexpr glm::vec3 VELVET(0.62f, 0.07f, 0.11f);
constexpr glm::vec3 POOL_LIGHT(1.0f, 0.78f, 0.48f);
// The pools are in the velvet's own colours, not a layer blended over it (at full screen
// that layer was the dearest part of the frame). The velvet is lit by the hall's dim lamps,
// so the light's colour in it is this much stronger to look as bright as the layer did.
constexpr float POOL_GAIN = 1.7f;

// The velvet's colour at (x, y) for a fold's shade: red, going warm in the spots' pools,
// falling off with the square of the distance from a pool's centre to nothing at its rim.
glm::vec3 velvetAt(float x, float y, float shade) {
    glm::vec3 c = VELVET * shade;
    for (const CurtainPool& p : CURTAIN_POOLS) {
        const float t = glm::length(glm::vec2(x, y) - p.at) / p.radius;
        if (t < 1.0f) c = glm::mix(c, POOL_LIGHT * POOL_GAIN, p.strength * (1.0f - t) * (1.0f - t));
    }
    return c;
}

// Velvet hung in folds round the back of the stage, one sheet: the crests catch the light,
// the hollows between them and the curtain's top and far sides fall into shade, so the
// stage stands in front of depth rather than a wall. Its colour is all in its vertices.
// Six columns to a fold carry its round as well as eight did, and each column costs the
// software renderers a strip of small triangles across the whole backdrop.
std::shared_ptr<engine::Mesh> curtainMesh() {
    constexpr float HALF_WIDTH = 8.5f, HEIGHT = 9.0f, FOLD = 0.5f, DEPTH = 0.13f;
    constexpr int COLUMNS = 204, ROWS = 18;
    auto m = std::make_shared<engine::Mesh>();
    for (int i = 0; i <= COLUMNS; ++i) {
        const float x = -HALF_WIDTH + 2.0f * HALF_WIDTH * static_cast<float>(i) / COLUMNS;
        const float phase = 2.0f * PI * x / FOLD;
        const float z = CURTAIN_Z - 0.04f * x * x + DEPTH * std::sin(phase);
        const float slope = -0.08f * x + DEPTH * 2.0f * PI / FOLD * std::cos(phase);
        const glm::vec3 normal = glm::normalize(glm::vec3(slope, 0.0f, -1.0f));
        const float crest = 0.62f + 0.38f * std::max(0.0f, -std::sin(phase) * 0.5f + 0.5f);
        const float side = 1.0f - 0.45f * glm::smoothstep(2.5f, 8.0f, std::abs(x));
        for (int j = 0; j <= ROWS; ++j) {
            const float y = -STAGE_HEIGHT + HEIGHT * static_cast<float>(j) / ROWS;
            const float rise = 1.0f - 0.6f * glm::smoothstep(1.0f, 7.0f, y);
            m->positions.emplace_back(x, y, z);
            m->normals.push_back(normal);
            m->colors.emplace_back(velvetAt(x, y, crest * side * rise), 1.0f);
        }
    }
    gridTriangles(*m, COLUMNS, ROWS);
    return m;
}

void buildCurtain(engine::Scene& scene, engine::Node& stage) {
    engine::Node& curtain = scene.createNode("Curtain", &stage);
    mesh(scene, curtain, "Velvet", curtainMesh(), material({1.0f, 1.0f, 1.0f, 1.0f}, 0.0f, 0.0f),
         {0.0f, 0.0f, 0.0f});
    // A gold valance along the top.
    mesh(scene, curtain, "Valance", engine::Mesh::box({17.0f, 0.7f, 0.5f}, 0.1f),
         material({0.85f, 0.64f, 0.24f, 1.0f}, 40.0f, 0.5f), {0.0f, 5.6f, CURTAIN_Z - 0.5f});
}

// A shaft of light from `from` widening down to `to`, seen through the hall's haze: a card
// facing the audience, soft at its edges, faint where it leaves the dark above, strongest
// half way and fading into its pool on the floor.
std::shared_ptr<engine::Mesh> beamMesh(glm::vec3 from, glm::vec3 to, float rTop, float rBottom) {
    // The card stops where its soft edge has all but faded (under 8 % of the middle's light):
    // blended pixels are the dearest, and that edge was a seventh of the beam.
    constexpr int ACROSS = 8, ALONG = 4;
    constexpr float REACH = 0.85f;
    const glm::vec3 axis = from - to;
    const glm::vec3 side = glm::normalize(glm::cross(axis, glm::vec3(0.0f, 0.0f, 1.0f)));
    auto m = std::make_shared<engine::Mesh>();
    for (int i = 0; i <= ACROSS; ++i) {
        const float u = REACH * (2.0f * static_cast<float>(i) / ACROSS - 1.0f);
        const float edge = i == 0 || i == ACROSS ? 0.0f : (1.0f - u * u) * (1.0f - u * u);
        for (int j = 0; j <= ALONG; ++j) {
            const float v = static_cast<float>(j) / ALONG;
            const float strength = v < 0.5f ? 0.35f + 1.3f * v : 2.0f - 2.0f * v;
            m->positions.push_back(to + axis * v + side * (u * glm::mix(rBottom, rTop, v)));
            m->colors.emplace_back(1.0f, 1.0f, 1.0f, strength * edge);
        }
    }
    m->normals.assign(m->positions.size(), glm::vec3(0.0f, 0.0f, -1.0f));
    gridTriangles(*m, ACROSS, ALONG);
    return m;
}

void buildBeams(engine::Scene& scene, engine::Node& stage) {
    for (const float side : {-1.0f, 1.0f}) {
        const glm::vec3 from(3.4f * side, 8.5f, 3.6f);
        mesh(scene, stage, "Beam", beamMesh(from, beamEnd(side), 0.12f, 0.75f),
             glowMaterial(BEAM_LIGHT, 0.2f), {0.0f, 0.0f, 0.0f});
    }
}

void buildLights(engine::Scene& scene, engine::Node& stage) {
    engine::Node& lights = scene.createNode("SpotLights", &stage);
    // A black truss over the front of the stage carries the lamps.
    auto black = material({0.06f, 0.06f, 0.07f, 1.0f}, 30.0f, 0.4f);
    mesh(scene, lights, "Truss", engine::Mesh::box({7.0f, 0.18f, 0.18f}), black,
         {0.0f, 5.0f, -1.6f});
    for (int side = -1; side <= 1; side += 2) {
        const float x = 1.8f * static_cast<float>(side);
        mesh(scene, lights, "Lamp", engine::Mesh::cylinder(0.16f, 0.34f, 16), black,
             {x, 4.78f, -1.6f});
        engine::Node& spot = scene.createNode("Spot", &lights);
        spot.setLocalPosition({x * 0.6f, 4.6f, -1.4f});
        auto& l = spot.addComponent<engine::Light>(engine::Light::Type::Point,
                                                   glm::vec3(1.0f, 0.9f, 0.72f), 0.75f);
        l.range = 9.0f;
    }
    // A warm pool of light on the mark from straight above.
    engine::Node& top = scene.createNode("CentreSpot", &lights);
    top.setLocalPosition({0.0f, 4.2f, 0.3f});
    auto& c = top.addComponent<engine::Light>(engine::Light::Type::Point,
                                              glm::vec3(1.0f, 0.85f, 0.62f), 0.6f);
    c.range = 7.0f;
}

}  // namespace

engine::Node& buildCircusStage(engine::Scene& scene, engine::Node& parent) {
    engine::Node& stage = scene.createNode("Circus", &parent);
    buildPlatform(scene, stage);
    buildCurtain(scene, stage);
    buildLights(scene, stage);
    buildBeams(scene, stage);
    buildStageFloor(scene, stage);
    // The crowd on its stands round the ring, seated on the hall floor.
    buildAudience(scene, stage, -STAGE_HEIGHT);
    stage.setActive(false);
    return stage;
}

}  // namespace game
