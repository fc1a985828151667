// One physics step of a full act: fourteen props in the air and on the floor, the floor,
// and twenty trigger volumes (grip volumes, the ground volume, the stage bounds).
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace {

// Fills a scene with a floor, overlapping trigger boxes and a diagonal row of launched props, then
// times the physics world's fixed step on it. The benchmark calls fixedStep() directly instead of
// running scene frames, so the rest of a frame is not measured. The props get their first velocity
// and spin while the scene is built, and the timed loop gives them a further upward push at
// intervals.
void buildAct(engine::Scene& scene) {
    engine::PhysicsWorld::of(scene);
    engine::Node& floor = scene.createNode("Floor");
    // The box is 1 high and centred at -0.5, which puts its top face at y = 0.
    floor.setPosition({0.0f, -0.5f, 0.0f});
    floor.addComponent<engine::BoxCollider>().setSize({20.0f, 1.0f, 20.0f});
    for (int i = 0; i < 20; ++i) {
        const float f = static_cast<float>(i);
        engine::Node& volume = scene.createNode("Volume" + std::to_string(i));
        // Centres are 0.1 apart in x while the boxes are 0.25 wide, so neighbours such as 0 and 1
        // overlap; i % 7 spreads the heights from 0.2 to 0.8.
        volume.setPosition({-1.0f + 0.1f * f, 0.2f + 0.1f * static_cast<float>(i % 7),
                            0.05f * static_cast<float>(i % 3)});
        auto& box = volume.addComponent<engine::BoxCollider>();
        box.setSize({0.25f, 0.25f, 0.25f});
        box.setTrigger(true);
    }
    for (int i = 0; i < 14; ++i) {
        const float f = static_cast<float>(i);
        engine::Node& prop = scene.createNode("Prop" + std::to_string(i));
        // Neighbours start 0.1 apart in both x and y, about 0.14 between centres, so neither the
        // solid spheres of radius 0.035 nor the triggers of radius 0.05 touch at the start.
        prop.setPosition({-0.7f + 0.1f * f, 0.5f + 0.1f * f, 0.0f});
        auto& body = prop.addComponent<engine::RigidBody>();
        body.setMaxAngularVelocity(200.0f);
        prop.addComponent<engine::SphereCollider>().setRadius(0.035f);
        engine::Node& grip = scene.createNode("Trigger", &prop);
        auto& trigger = grip.addComponent<engine::SphereCollider>();
        trigger.setRadius(0.05f);
        trigger.setTrigger(true);
        // i % 3 gives a sideways part of -0.2, 0 or 0.2, and the upward part grows from 4.0 to
        // 5.3, so the props' paths differ.
        body.addForce({0.2f * static_cast<float>(i % 3) - 0.2f, 4.0f + 0.1f * f, 0.0f},
                      engine::ForceMode::VelocityChange);
        body.addRelativeTorque({0.0f, 0.0f, 10.0f}, engine::ForceMode::VelocityChange);
    }
}

void BM_PhysicsStep14PropsFloor20Triggers(benchmark::State& state) {
    engine::Scene scene;
    buildAct(scene);
    engine::PhysicsWorld& world = engine::PhysicsWorld::of(scene);
    for (auto _ : state) {
        world.fixedStep(0.02f);
        // Relaunch now and then so that the props keep flying instead of resting.
        if (world.stepCount() % 100 == 0) {
            // Comes round every 100 steps, 2 s of simulated time; the component search and the
            // pushes stay untimed.
            state.PauseTiming();
            for (auto* body : scene.findComponents<engine::RigidBody>())
                body->addForce({0.0f, 4.0f, 0.0f}, engine::ForceMode::VelocityChange);
            state.ResumeTiming();
        }
    }
    state.SetLabel("time per step");
}
BENCHMARK(BM_PhysicsStep14PropsFloor20Triggers);

}  // namespace
