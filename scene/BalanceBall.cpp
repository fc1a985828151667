#include "scene/BalanceBall.h"

#include <memory>

#include "balance/BalancingObject.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/math/Euler.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "simulation/Juggler.h"

namespace game {
namespace {

// The character stands on the ball's top.
constexpr float RADIUS = Juggler::BALL_HEIGHT * 0.5f;
// The ball and the character's weight on it, and how high that weight sits above the
// ball's centre: high enough that the ball leaves upright by itself within a second or
// two, low enough that the tilt's torque (10 N m at full tilt) still wins at the fall
// angle (m g h sin 17 degrees is about 3.4 N m).
constexpr float MASS = 12.0f;
constexpr float WEIGHT_HEIGHT = 0.1f;

}  // namespace

BalancingObject& buildBalanceBall(engine::Scene& scene, engine::Node& parent) {
    // The ball's home frame faces the audience as the character does, so that its x runs
    // along the character's right: the lean and the feet are measured in it.
    engine::Node& frame = scene.createNode("BallFrame", &parent);
    frame.setLocalRotation(engine::fromEuler(0.0f, 180.0f, 0.0f));
    engine::Node& ball = scene.createNode("BalanceBall", &frame);
    ball.setLocalPosition({0.0f, RADIUS, 0.0f});
    ball.setActive(false);

    auto& body = ball.addComponent<engine::RigidBody>();
    body.setMass(MASS);
    body.setCenterOfMass({0.0f, WEIGHT_HEIGHT, 0.0f});
    body.setAngularDrag(0.3f);
    body.setKinematic(true);
    auto& collider = ball.addComponent<engine::SphereCollider>();
    collider.setRadius(RADIUS);

    // Big and bright, with a band round it so that its roll shows.
    auto paint = std::make_shared<engine::Material>(glm::vec4(0.86f, 0.2f, 0.22f, 1.0f), "Ball");
    paint->shininess = 40.0f;
    ball.addComponent<engine::MeshRenderer>(engine::Mesh::sphere(RADIUS, 48, 32), paint);
    engine::Node& band = scene.createNode("Band", &ball);
    band.setLocalRotation(engine::fromEuler(0.0f, 0.0f, 90.0f));
    auto gold = std::make_shared<engine::Material>(glm::vec4(0.98f, 0.82f, 0.25f, 1.0f), "Band");
    band.addComponent<engine::MeshRenderer>(engine::Mesh::torus(RADIUS, 0.035f, 64, 12), gold)
        .castShadows = false;

    return ball.addComponent<BalancingObject>();
}

}  // namespace game
