/*
 * Declares the engine-side owner of a Bullet discrete dynamics world and of the records that tie
 * it to body and collider components. Components enter, leave and report changes through the
 * public calls, and step() moves time on. The touching pairs gathered from Bullet are compared
 * with touching_, the result of the step before, so that a pair can be told to begin, go on or
 * end. The resulting events wait in events_ until they are delivered.
 */
#pragma once

// Private to the physics module: Bullet types live here and in the .cpp files only.

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>

#include "engine/math/Euler.h"

namespace engine {

class Collider;
class ColliderInternal;
class Component;
class PhysicsWorld;
class RigidBody;
class RigidBodyInternal;
struct Collision;
struct RaycastHit;
template <class T>
class Ref;
// Declared without its enumerators, a scoped enum still has int as its underlying type, so raycast
// can take it by value here.
enum class QueryTriggers;

// Bullet's discrete world and the bookkeeping between it and the scene's components.
class PhysicsWorldInternal {
  public:
    explicit PhysicsWorldInternal(const glm::vec3& gravity);
    // The body and collider records are incomplete types here, and unique_ptr needs the full type
    // to delete one, so the destructor must be defined where both are complete.
    ~PhysicsWorldInternal();
    PhysicsWorldInternal(const PhysicsWorldInternal&) = delete;
    PhysicsWorldInternal& operator=(const PhysicsWorldInternal&) = delete;

    void setGravity(const glm::vec3& gravity);

    void addBody(RigidBody& body);
    void removeBody(RigidBody& body);
    void bodyChanged(RigidBody& body);
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void colliderChanged(Collider& collider);

    void step(float seconds);
    bool raycast(const Ray& ray, float maxDistance, RaycastHit& hit, QueryTriggers triggers);

  private:
    struct Contact;
    struct Touch;
    struct Event;
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;

    RigidBodyInternal* hostFor(const Collider& collider) const;
    void attach(ColliderInternal& c);
    void detach(ColliderInternal& c);
    void rebuildBody(RigidBodyInternal& b);
    btVector3 inertiaOf(const RigidBodyInternal& b) const;
    void updateRelativePose(ColliderInternal& c) const;
    void placeStatic(ColliderInternal& c);
    void placeBodyTriggers(RigidBodyInternal& b);
    void syncFromNodes();
    void turnFully(RigidBodyInternal& b, float seconds);
    void sweep(RigidBodyInternal& b);
    void writeNode(RigidBodyInternal& b);
    ColliderInternal* colliderOf(const btCollisionObject* object, int index) const;
    std::map<PairKey, Touch> gatherTouches() const;
    void erasePairsOf(std::uint64_t colliderId);

    // --- the step's contact events: diff the touching pairs, then deliver ---
    void dispatchEvents(const std::map<PairKey, Touch>& touches);
    void diffTouches(const std::map<PairKey, Touch>& touches);
    void pairBegan(const Touch& t);
    void pairGoesOn(const Touch& t, bool wasTrigger);
    void pairEnded(const PairKey& key, bool wasTrigger);
    ColliderInternal* findCollider(std::uint64_t id) const;
    static Collision buildCollision(const Event& e, Collider& self, Collider& other,
                                    RigidBody* otherBody, bool selfIsA);
    static std::vector<Ref<Component>> receiversOf(Collider& collider, RigidBody* body);
    static void deliver(const Event& e, Collider& self, RigidBody* selfBody, Collider& other,
                        RigidBody* otherBody, bool selfIsA);
    static void deliverEvents(const std::vector<Event>& events);

    // Members are destroyed in reverse order of declaration, so world_ goes before the solver,
    // broadphase, dispatcher and configuration that Bullet reaches through raw pointers. Moving
    // world_ above them would leave it with dangling pointers during its own destruction.
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    // Each record is allocated on its own, so its address survives growth of the vector.
    // RigidBody::internal_ and the user pointer of the Bullet body both depend on that.
    std::vector<std::unique_ptr<RigidBodyInternal>> bodies_;    // in entry order
    std::vector<std::unique_ptr<ColliderInternal>> colliders_;  // in entry order
    // Keys are id numbers, not pointers, so a stored pair can still be compared after one of its
    // colliders is gone.
    std::map<PairKey, bool> touching_;  // pairs touching after the last step -> trigger pair
    std::vector<Event> events_;         // this step's, until they are delivered
    glm::vec3 gravity_;
    std::uint64_t nextId_ = 1;
    float lastStep_ = 0.02f;
};

}  // namespace engine
