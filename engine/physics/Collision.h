#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Collider;
class Node;
class RigidBody;

struct ContactPoint {
    glm::vec3 point{0.0f};    // world, on the surface between the two colliders
    glm::vec3 normal{0.0f};   // world, pointing from the other collider towards this one
    float separation = 0.0f;  // metres; negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a component learns when one of its colliders starts touching another. The pointers
// are valid for the duration of the callback.
struct Collision {
    Collider* collider = nullptr;    // the other collider (of the first contact)
    Node* node = nullptr;            // the other collider's node
    RigidBody* rigidBody = nullptr;  // the other collider's body, if it has one
    std::string tag;                 // the other collider's node tag
    Collider* thisCollider = nullptr;
    glm::vec3 point{0.0f};             // the first contact's point
    glm::vec3 normal{0.0f};            // the first contact's normal, towards this collider
    glm::vec3 relativeVelocity{0.0f};  // other minus this, just before they met
    std::vector<ContactPoint> contacts;
};

}  // namespace engine
