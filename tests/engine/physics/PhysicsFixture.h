/*
 * A scene with its physics world, plus helpers that fill it and move it on, shared by the physics
 * tests. Tests add bodies, call steps to run frames one fixed step long, then read the nodes and
 * bodies. An EventLog placed on a node turns incoming hooks into lines of a journal owned by the
 * test.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

// Writes the trigger and collision hooks it receives as "who:hook:other".
class EventLog : public engine::Component {
  public:
    // The journal is borrowed, so it has to outlive every hook this component receives.
    EventLog(std::vector<std::string>* journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}
    void onTriggerEnter(engine::Collider& other) override { log("enter", other); }
    void onTriggerStay(engine::Collider& other) override { log("stay", other); }
    void onTriggerExit(engine::Collider& other) override { log("exit", other); }
    void onCollisionEnter(const engine::Collision& collision) override {
        collisions.push_back(collision);
        log("collide", *collision.collider);
    }
    // Keeps the full contact data, which the journal line reduces to a name.
    std::vector<engine::Collision> collisions;

  private:
    void log(const char* hook, engine::Collider& other) {
        journal_->push_back(name_ + ":" + hook + ":" + other.node().name());
    }
    std::vector<std::string>* journal_;
    std::string name_;
};

class PhysicsTest : public ::testing::Test {
  protected:
    engine::Scene scene;
    // Declared after scene because members are built in that order and the world is looked up from
    // it.
    engine::PhysicsWorld& world = engine::PhysicsWorld::of(scene);

    // A static floor whose top face is at y = 0.
    engine::Node& addFloor(const std::string& tag = "Ground") {
        engine::Node& floor = scene.createNode("Floor");
        floor.setTag(tag);
        // The box is 1 m high, so its centre sits half of that below the top face.
        floor.setPosition({0.0f, -0.5f, 0.0f});
        floor.addComponent<engine::BoxCollider>().setSize({20.0f, 1.0f, 20.0f});
        return floor;
    }

    engine::RigidBody& addBall(const std::string& name, const glm::vec3& position,
                               float radius = 0.1f, engine::Node* parent = nullptr) {
        engine::Node& node = scene.createNode(name, parent);
        node.setPosition(position);
        auto& body = node.addComponent<engine::RigidBody>();
        node.addComponent<engine::SphereCollider>().setRadius(radius);
        return body;
    }

    // At a fixed step of 0.02 s, steps(50) is one second of game time.
    void steps(int count) {
        for (int i = 0; i < count; ++i) scene.frame(scene.time().fixedDeltaTime());
    }
};

}  // namespace physics_test
