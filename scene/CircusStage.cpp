#include "scene/CircusStage.h"

#include <cmath>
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
    mesh(scene, stage, "Drum", engine::Mesh::cylinder(STAGE_RADIUS, STAGE_HEIGHT, 72), drum,
         {0.0f, -0.5f * STAGE_HEIGHT, 0.0f});
    mesh(scene, stage, "Lip", engine::Mesh::torus(STAGE_RADIUS, 0.05f, 96, 12),
         material({0.95f, 0.76f, 0.32f, 1.0f}, 48.0f, 0.6f), {0.0f, 0.0f, 0.0f});
    // The ring mat: cream and red wedges, with a plain centre where the character stands.
    auto mat = material({0.93f, 0.88f, 0.78f, 1.0f}, 8.0f, 0.05f);
    mat->pattern = engine::Material::Pattern::Stripes;
    mat->secondaryColor = {0.72f, 0.12f, 0.13f, 1.0f};
    mat->patternScale = 12.0f;
    mesh(scene, stage, "RingMat", engine::Mesh::disc(STAGE_RADIUS - 0.04f, 96), mat,
         {0.0f, 0.003f, 0.0f});
    mesh(scene, stage, "Mark", engine::Mesh::disc(0.9f, 64),
         material({0.96f, 0.92f, 0.84f, 1.0f}, 8.0f, 0.05f), {0.0f, 0.005f, 0.0f});
}

void buildCurtain(engine::Scene& scene, engine::Node& stage) {
    engine::Node& curtain = scene.createNode("Curtain", &stage);
    // Folds of velvet: tall cylinders side by side in two shades, curving round the back.
    auto deep = material({0.48f, 0.04f, 0.08f, 1.0f}, 10.0f, 0.12f);
    auto light = material({0.62f, 0.07f, 0.11f, 1.0f}, 10.0f, 0.12f);
    constexpr int FOLDS = 44;
    constexpr float HEIGHT = 9.0f;
    for (int i = 0; i < FOLDS; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(FOLDS - 1) - 0.5f;
        const float x = t * 16.0f;
        const float z = CURTAIN_Z - 0.04f * x * x;
        mesh(scene, curtain, "Fold", engine::Mesh::cylinder(0.24f, HEIGHT, 12),
             i % 2 ? light : deep, {x, 0.5f * HEIGHT - STAGE_HEIGHT, z});
    }
    // A gold valance along the top and a gold fringe at the curtain's foot.
    mesh(scene, curtain, "Valance", engine::Mesh::box({17.0f, 0.7f, 0.5f}, 0.1f),
         material({0.85f, 0.64f, 0.24f, 1.0f}, 40.0f, 0.5f), {0.0f, 5.6f, CURTAIN_Z - 0.5f});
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
    buildStageFloor(scene, stage);
    // The crowd on its stands round the ring, seated on the hall floor.
    buildAudience(scene, stage, -STAGE_HEIGHT);
    stage.setActive(false);
    return stage;
}

}  // namespace game
