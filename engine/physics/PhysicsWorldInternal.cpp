#include "engine/physics/PhysicsWorldInternal.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderInternal.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/RigidBodyInternal.h"

namespace engine {
namespace {

// Broadphase groups: static colliders only ever meet bodies, so a pair always has a body.
constexpr int kGroupStatic = 0x40;
constexpr int kGroupBody = 0x80;
constexpr int kMaskStatic = kGroupBody;
constexpr int kMaskBody = kGroupStatic | kGroupBody;

// Solid shapes closer than this count as touching, so that a resting prop does not
// flicker in and out of contact while the solver settles it.
constexpr float kContactOffset = 0.005f;

const RigidBodyInternal* hostOf(const btCollisionObject* object) {
    if (object->getUserIndex() == RigidBodyInternal::kUserIndex)
        return static_cast<const RigidBodyInternal*>(object->getUserPointer());
    if (object->getUserIndex() == ColliderInternal::kUserIndex)
        return static_cast<const ColliderInternal*>(object->getUserPointer())->body;
    return nullptr;
}

// Two bodies' solid shapes whose bodies share a collision group.
bool passThrough(const btCollisionObject* a, const btCollisionObject* b) {
    if (a->getUserIndex() != RigidBodyInternal::kUserIndex ||
        b->getUserIndex() != RigidBodyInternal::kUserIndex)
        return false;
    const int group =
        static_cast<const RigidBodyInternal*>(a->getUserPointer())->body->collisionGroup();
    return group != 0 &&
           group ==
               static_cast<const RigidBodyInternal*>(b->getUserPointer())->body->collisionGroup();
}

// Keeps a body's parts from meeting each other (its triggers, its compound), and bodies of
// one collision group from touching.
class PairFilter final : public btOverlapFilterCallback {
  public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const auto* host0 = hostOf(o0);
        const auto* host1 = hostOf(o1);
        if (!host0 && !host1) return false;
        return host0 != host1 && !passThrough(o0, o1);
    }
};

// Each step looks at each pair once, but for solid pairs that can make a collision event:
// Bullet's own pass inside the step (at the poses before the move) feeds the solver, which
// has nothing to do with trigger pairs; the pass after the move feeds the events, which
// solid pairs without a dynamic body never make.
class StepDispatcher final : public btCollisionDispatcher {
  public:
    enum class Pass { Solver, Events };
    explicit StepDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
        setNearCallback(&StepDispatcher::nearCallback);
    }
    void setPass(Pass pass) { pass_ = pass; }

  private:
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info) {
        const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        const bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
        const bool dynamic = !o0->isStaticOrKinematicObject() || !o1->isStaticOrKinematicObject();
        const bool wanted = static_cast<StepDispatcher&>(dispatcher).pass_ == Pass::Solver
                                ? !trigger
                                : trigger || dynamic;
        if (wanted) defaultNearCallback(pair, dispatcher, info);
    }
    Pass pass_ = Pass::Events;
};

// Bullet sweeps only convex bodies and ours are compounds, so the sweep is ours: a sphere
// inside the body from where it started the step to where it ended, stopped by the first
// solid surface it moves into.
class SweepCallback final : public btCollisionWorld::ClosestConvexResultCallback {
  public:
    SweepCallback(const RigidBodyInternal* me, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), me_(me), motion_(to - from) {
        m_collisionFilterGroup = kGroupBody;
        m_collisionFilterMask = kMaskBody;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object->hasContactResponse() && hostOf(object) != me_ &&
               !passThrough(me_->rb.get(), object);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override {
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                           result.m_hitNormalLocal;
        // Surfaces it leaves or slides along do not stop it.
        if (normal.dot(motion_) >= -kAllowedSweepPenetration) return 1;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

  private:
    static constexpr btScalar kAllowedSweepPenetration = 0.04f;
    const RigidBodyInternal* me_;
    btVector3 motion_;
};

class RayCallback final : public btCollisionWorld::ClosestRayResultCallback {
  public:
    RayCallback(const btVector3& from, const btVector3& to, bool ignoreTriggers)
        : ClosestRayResultCallback(from, to), ignoreTriggers_(ignoreTriggers) {
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = -1;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (ignoreTriggers_ && object->getUserIndex() == ColliderInternal::kUserIndex)
            return !static_cast<const ColliderInternal*>(object->getUserPointer())->isTrigger();
        return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        if (result.m_hitFraction <= m_closestHitFraction)
            childIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    int childIndex = -1;

  private:
    bool ignoreTriggers_;
};

// Destroyed this frame: still in the world until the frame ends, but no longer heard of.
bool dying(const ColliderInternal& c) {
    return c.collider->destroyed() || c.collider->node().destroyed();
}

bool isDynamic(const ColliderInternal& c) {
    return c.body && !c.body->body->isKinematic();
}

glm::vec3 clampLength(const glm::vec3& v, float maxLength) {
    const float length = glm::length(v);
    if (length <= maxLength || length <= 0.0f) return v;
    return v * (maxLength / length);
}

float volumeOf(const ColliderShape& s, const glm::vec3& scale) {
    constexpr float kPi = 3.14159265f;
    switch (s.kind) {
        case ColliderShape::Kind::Sphere: {
            const float r = s.radius * std::max({scale.x, scale.y, scale.z});
            return 4.0f / 3.0f * kPi * r * r * r;
        }
        case ColliderShape::Kind::Box: {
            const glm::vec3 e = s.size * scale;
            return e.x * e.y * e.z;
        }
        case ColliderShape::Kind::Capsule: {
            const int axis = std::clamp(s.direction, 0, 2);
            const float r = s.radius * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float cylinder = std::max(0.0f, s.height * scale[axis] - 2.0f * r);
            return kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
        }
    }
    return 0.0f;
}

// Principal moments of a shape of mass m about its own centre and axes.
glm::vec3 momentsOf(const ColliderShape& s, const glm::vec3& scale, float m) {
    switch (s.kind) {
        case ColliderShape::Kind::Sphere: {
            const float r = s.radius * std::max({scale.x, scale.y, scale.z});
            return glm::vec3(0.4f * m * r * r);
        }
        case ColliderShape::Kind::Box: {
            const glm::vec3 e = s.size * scale;
            return m / 12.0f *
                   glm::vec3(e.y * e.y + e.z * e.z, e.x * e.x + e.z * e.z, e.x * e.x + e.y * e.y);
        }
        case ColliderShape::Kind::Capsule: {
            // A solid cylinder of the full length: close enough for spin and tumble.
            const int axis = std::clamp(s.direction, 0, 2);
            const float r = s.radius * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float h = std::max(s.height * scale[axis], 2.0f * r);
            glm::vec3 moments(m * (3.0f * r * r + h * h) / 12.0f);
            moments[axis] = 0.5f * m * r * r;
            return moments;
        }
    }
    return glm::vec3(0.0f);
}

// Where a collider sits in its body node's frame (the scale of the nodes in between is
// applied to the position; the shape's own scale goes into the shape).
void relativePose(const Collider& collider, const Node& bodyNode, glm::vec3& position,
                  glm::quat& rotation) {
    const Node& node = collider.node();
    const glm::quat inverse = glm::inverse(bodyNode.rotation());
    position = inverse * (node.transformPoint(collider.center()) - bodyNode.position());
    rotation = inverse * node.rotation();
}

// Bullet reserves pools for 4096 contact manifolds and as many collision algorithms up
// front (over 4 MB, every page written as the free lists are linked). An act has a few
// dozen touching pairs at most; past the pools Bullet takes more from the heap.
btDefaultCollisionConstructionInfo smallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace

struct PhysicsWorldInternal::Contact {
    glm::vec3 point;
    glm::vec3 normal;  // towards the pair's first collider
    float separation;
};

struct PhysicsWorldInternal::Touch {
    ColliderInternal* a = nullptr;  // the lower id
    ColliderInternal* b = nullptr;
    bool trigger = false;
    std::vector<Contact> contacts;
};

struct PhysicsWorldInternal::Event {
    enum class Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
    Kind kind;
    Ref<Collider> a;
    Ref<Collider> b;
    Ref<RigidBody> bodyA;
    Ref<RigidBody> bodyB;
    glm::vec3 velocityA{0.0f};
    glm::vec3 velocityB{0.0f};
    std::vector<Contact> contacts;

    // What the hooks will need of the pair, copied while the world is consistent.
    static Event of(Kind kind, const Touch& t) {
        Event e{kind, t.a->collider, t.b->collider, t.a->rigidBody(), t.b->rigidBody()};
        if (t.a->body) e.velocityA = t.a->body->stepStartVelocity;
        if (t.b->body) e.velocityB = t.b->body->stepStartVelocity;
        e.contacts = t.contacts;
        return e;
    }
};

PhysicsWorldInternal::PhysicsWorldInternal(const glm::vec3& gravity)
    : config_(std::make_unique<btDefaultCollisionConfiguration>(smallPools())),
      dispatcher_(std::make_unique<StepDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get())),
      filter_(std::make_unique<PairFilter>()),
      gravity_(gravity) {
    world_->setGravity(toBt(gravity));
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Bullet would refresh every object's bounds each step; static colliders have theirs
    // refreshed when they move (placeStatic), the bodies never sleep, so only what moves is.
    world_->setForceUpdateAllAabbs(false);
}

PhysicsWorldInternal::~PhysicsWorldInternal() {
    // Bullet's world touches its objects when it goes, so they leave it first; the
    // components forget the world they were in.
    for (auto& c : colliders_) {
        if (c->objectInWorld) world_->removeCollisionObject(c->object.get());
        c->objectInWorld = false;
        c->collider->internal_ = nullptr;
        c->collider->world_ = nullptr;
    }
    for (auto& b : bodies_) {
        if (b->inWorld) world_->removeRigidBody(b->rb.get());
        b->inWorld = false;
        if (!b->body->isKinematic()) {
            b->body->velocity_ = b->velocity();
            b->body->angularVelocity_ = b->angularVelocity();
        }
        b->body->internal_ = nullptr;
        b->body->world_ = nullptr;
    }
    bodies_.clear();
    colliders_.clear();
}

void PhysicsWorldInternal::setGravity(const glm::vec3& gravity) {
    gravity_ = gravity;
    world_->setGravity(toBt(gravity));
    for (auto& b : bodies_) {
        const bool falls = b->body->useGravity() && !b->body->isKinematic();
        b->rb->setGravity(falls ? toBt(gravity) : btVector3(0, 0, 0));
    }
}

// --- bodies ---

void PhysicsWorldInternal::addBody(RigidBody& body) {
    if (body.internal_) return;
    bodies_.push_back(std::make_unique<RigidBodyInternal>(body, nextId_++));
    RigidBodyInternal& b = *bodies_.back();
    body.internal_ = &b;
    b.placeAtNode();
    if (!body.isKinematic()) {
        b.setVelocity(body.velocity_);
        b.setAngularVelocity(body.angularVelocity_);
    }
    rebuildBody(b);
    // Colliders below that entered the world before the body now move with it.
    for (auto& c : colliders_) {
        const Node& node = c->collider->node();
        if (&node != &body.node() && !node.isChildOf(body.node())) continue;
        if (hostFor(*c->collider) == c->body) continue;
        detach(*c);
        attach(*c);
    }
}

void PhysicsWorldInternal::removeBody(RigidBody& body) {
    RigidBodyInternal* b = body.internal_;
    if (!b) return;
    if (b->inWorld) world_->removeRigidBody(b->rb.get());
    b->inWorld = false;
    if (!body.isKinematic()) {
        body.velocity_ = b->velocity();
        body.angularVelocity_ = b->angularVelocity();
    }
    body.internal_ = nullptr;
    // Its colliders fall back to an outer body or become static.
    const std::vector<ColliderInternal*> attached = b->colliders;
    for (ColliderInternal* c : attached) {
        if (c->objectInWorld) world_->removeCollisionObject(c->object.get());
        c->objectInWorld = false;
        c->object.reset();
        c->body = nullptr;
        c->childIndex = -1;
    }
    b->colliders.clear();
    b->children.clear();
    for (ColliderInternal* c : attached) attach(*c);
    std::erase_if(bodies_, [b](const auto& p) { return p.get() == b; });
}

void PhysicsWorldInternal::bodyChanged(RigidBody& body) {
    RigidBodyInternal* b = body.internal_;
    if (!b) return;
    if (b->centerOfMass != body.centerOfMass()) {
        // The node stays where it is; the body's origin moves to the new centre.
        const glm::vec3 p = b->nodePosition();
        const glm::quat r = b->nodeRotation();
        b->centerOfMass = body.centerOfMass();
        btTransform t(toBt(r), toBt(p + r * b->centerOfMass));
        b->rb->setWorldTransform(t);
        b->rb->setInterpolationWorldTransform(t);
    }
    rebuildBody(*b);
}

RigidBodyInternal* PhysicsWorldInternal::hostFor(const Collider& collider) const {
    for (const Node* n = &collider.node(); n; n = n->parent())
        for (RigidBody* body : n->getComponents<RigidBody>())
            if (body->internal_) return body->internal_;
    return nullptr;
}

btVector3 PhysicsWorldInternal::inertiaOf(const RigidBodyInternal& b) const {
    // From every solid collider of the body, switched off or not: the mass does not move
    // when a prop's contacts are switched off for a throw.
    const RigidBody& body = *b.body;
    struct Part {
        ColliderShape shape;
        glm::vec3 scale;
        glm::vec3 position;
        glm::quat rotation;
        float volume;
    };
    std::vector<Part> parts;
    float total = 0.0f;
    for (Collider* c : body.node().getComponentsInChildren<Collider>(true)) {
        if (c->isTrigger() || c->destroyed()) continue;
        if (c->node().getComponentInParent<RigidBody>(true) != &body) continue;
        Part part{c->shape(), glm::abs(c->node().lossyScale()), {}, {}, 0.0f};
        relativePose(*c, body.node(), part.position, part.rotation);
        part.volume = volumeOf(part.shape, part.scale);
        total += part.volume;
        parts.push_back(part);
    }
    const float mass = body.mass();
    if (parts.empty() || total <= 0.0f) return btVector3(0.1f, 0.1f, 0.1f) * mass;
    glm::mat3 inertia(0.0f);
    for (const Part& part : parts) {
        const float m = mass * part.volume / total;
        const glm::mat3 r = glm::mat3_cast(part.rotation);
        const glm::vec3 moments = momentsOf(part.shape, part.scale, m);
        glm::mat3 local(0.0f);
        local[0][0] = moments.x;
        local[1][1] = moments.y;
        local[2][2] = moments.z;
        const glm::vec3 d = part.position - b.centerOfMass;
        inertia += r * local * glm::transpose(r) +
                   m * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
    }
    return btVector3(inertia[0][0], inertia[1][1], inertia[2][2]);
}

void PhysicsWorldInternal::rebuildBody(RigidBodyInternal& b) {
    RigidBody& body = *b.body;
    if (body.internal_ != &b) return;  // on its way out
    if (b.inWorld) world_->removeRigidBody(b.rb.get());
    b.inWorld = false;

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.colliders.size()));
    b.children.clear();
    float smallest = 0.0f;
    for (ColliderInternal* c : b.colliders) {
        if (c->isTrigger()) continue;
        updateRelativePose(*c);
        btTransform t(toBt(c->relativeRotation), toBt(c->relativePosition - b.centerOfMass));
        compound->addChildShape(t, c->shape.get());
        c->childIndex = static_cast<int>(b.children.size());
        b.children.push_back(c);
        btVector3 lo, hi;
        c->shape->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 extent = (hi - lo) * 0.5f;
        const float size = float(std::min({extent.x(), extent.y(), extent.z()}));
        smallest = smallest == 0.0f ? size : std::min(smallest, size);
    }
    b.rb->setCollisionShape(compound.get());
    b.compound = std::move(compound);

    int flags = b.rb->getCollisionFlags();
    if (body.isKinematic()) {
        // Kinematic, not static: Bullet then derives its velocity from its moves and the
        // solver lets it push what it meets.
        b.rb->setMassProps(0, btVector3(0, 0, 0));
        flags = (b.rb->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        b.rb->setMassProps(body.mass(), inertiaOf(b));
        flags = b.rb->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    b.rb->setCollisionFlags(flags);
    b.rb->setActivationState(DISABLE_DEACTIVATION);
    const bool falls = body.useGravity() && !body.isKinematic();
    b.rb->setGravity(falls ? toBt(gravity_) : btVector3(0, 0, 0));
    b.rb->updateInertiaTensor();
    b.sweepThreshold = smallest;
    b.sweepRadius = 0.8f * smallest;
    b.sweepSphere = smallest > 0.0f ? std::make_unique<btSphereShape>(b.sweepRadius) : nullptr;

    // Without solid colliders the body still moves but meets nothing.
    world_->addRigidBody(b.rb.get(), kGroupBody, b.children.empty() ? 0 : kMaskBody);
    b.inWorld = true;
}

// --- colliders ---

void PhysicsWorldInternal::addCollider(Collider& collider) {
    if (collider.internal_) return;
    colliders_.push_back(std::make_unique<ColliderInternal>(collider, nextId_++));
    ColliderInternal& c = *colliders_.back();
    collider.internal_ = &c;
    attach(c);
}

void PhysicsWorldInternal::removeCollider(Collider& collider) {
    ColliderInternal* c = collider.internal_;
    if (!c) return;
    detach(*c);
    erasePairsOf(c->id);
    collider.internal_ = nullptr;
    std::erase_if(colliders_, [c](const auto& p) { return p.get() == c; });
}

void PhysicsWorldInternal::colliderChanged(Collider& collider) {
    ColliderInternal* c = collider.internal_;
    if (!c) return;
    detach(*c);
    attach(*c);
}

void PhysicsWorldInternal::updateRelativePose(ColliderInternal& c) const {
    if (!c.body) return;
    relativePose(*c.collider, c.body->body->node(), c.relativePosition, c.relativeRotation);
}

void PhysicsWorldInternal::attach(ColliderInternal& c) {
    c.buildShape();
    c.body = hostFor(*c.collider);
    c.childIndex = -1;
    c.placed = false;
    if (c.body) {
        RigidBodyInternal& b = *c.body;
        auto at = std::lower_bound(b.colliders.begin(), b.colliders.end(), &c,
                                   [](const auto* x, const auto* y) { return x->id < y->id; });
        b.colliders.insert(at, &c);
        updateRelativePose(c);
        if (c.isTrigger()) {
            c.object = std::make_unique<btCollisionObject>();
            c.object->setCollisionShape(c.shape.get());
            c.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                        btCollisionObject::CF_NO_CONTACT_RESPONSE);
            c.object->setUserIndex(ColliderInternal::kUserIndex);
            c.object->setUserPointer(&c);
            c.object->setActivationState(DISABLE_DEACTIVATION);
            placeBodyTriggers(b);
            world_->addCollisionObject(c.object.get(), kGroupBody, kMaskBody);
            c.objectInWorld = true;
        } else {
            rebuildBody(b);
        }
        return;
    }
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object->setCollisionFlags(flags);
    c.object->setUserIndex(ColliderInternal::kUserIndex);
    c.object->setUserPointer(&c);
    // Not active: its bounds are refreshed only when it moves. Every body stays awake, so
    // each pair with one is still tested.
    c.object->setActivationState(ISLAND_SLEEPING);
    placeStatic(c);
    world_->addCollisionObject(c.object.get(), kGroupStatic, kMaskStatic);
    c.objectInWorld = true;
}

void PhysicsWorldInternal::detach(ColliderInternal& c) {
    if (c.objectInWorld) world_->removeCollisionObject(c.object.get());
    c.objectInWorld = false;
    c.object.reset();
    if (RigidBodyInternal* b = c.body) {
        std::erase(b->colliders, &c);
        const bool solid = c.childIndex >= 0;
        c.body = nullptr;
        c.childIndex = -1;
        // The compound lets go of the shape before the shape goes.
        if (solid) rebuildBody(*b);
    }
    c.shape.reset();
}

void PhysicsWorldInternal::placeStatic(ColliderInternal& c) {
    const Node& node = c.collider->node();
    const glm::vec3 p = node.transformPoint(c.collider->center());
    const glm::quat r = node.rotation();
    if (c.placed && p == c.placedPosition && r == c.placedRotation) return;
    c.placedPosition = p;
    c.placedRotation = r;
    c.placed = true;
    c.object->setWorldTransform(btTransform(toBt(r), toBt(p)));
    if (c.objectInWorld) world_->updateSingleAabb(c.object.get());
}

void PhysicsWorldInternal::placeBodyTriggers(RigidBodyInternal& b) {
    const glm::vec3 p = b.nodePosition();
    const glm::quat r = b.nodeRotation();
    for (ColliderInternal* c : b.colliders) {
        if (!c->object) continue;
        c->object->setWorldTransform(
            btTransform(toBt(r * c->relativeRotation), toBt(p + r * c->relativePosition)));
    }
}

void PhysicsWorldInternal::erasePairsOf(std::uint64_t colliderId) {
    std::erase_if(touching_, [colliderId](const auto& entry) {
        return entry.first.first == colliderId || entry.first.second == colliderId;
    });
}

// --- stepping ---

void PhysicsWorldInternal::syncFromNodes() {
    for (auto& c : colliders_)
        if (!c->body) placeStatic(*c);
    for (auto& owned : bodies_) {
        RigidBodyInternal& b = *owned;
        const Node& node = b.body->node();
        // Colliders on child nodes may have been moved against the body.
        for (ColliderInternal* c : b.colliders) {
            if (&c->collider->node() == &node) continue;
            const glm::vec3 oldPosition = c->relativePosition;
            const glm::quat oldRotation = c->relativeRotation;
            updateRelativePose(*c);
            if (c->childIndex < 0) continue;
            if (c->relativePosition == oldPosition && c->relativeRotation == oldRotation) continue;
            btTransform t(toBt(c->relativeRotation), toBt(c->relativePosition - b.centerOfMass));
            b.compound->updateChildTransform(c->childIndex, t, true);
        }
        const glm::vec3 p = node.position();
        const glm::quat r = node.rotation();
        if (b.body->isKinematic()) {
            // Bullet reads the move as the kinematic body's velocity for this step.
            b.rb->setWorldTransform(btTransform(toBt(r), toBt(p + r * b.centerOfMass)));
        } else if (!b.written || p != b.writtenPosition || r != b.writtenRotation) {
            // Game code placed the node: the body jumps there and keeps its velocity.
            b.placeAtNode();
            b.writtenPosition = p;
            b.writtenRotation = r;
            b.written = true;
        }
        placeBodyTriggers(b);
    }
}

void PhysicsWorldInternal::turnFully(RigidBodyInternal& b, float seconds) {
    // Bullet turns a body by at most a quarter of pi per step (39 rad/s at 20 ms) whatever its
    // angular velocity; a club spun faster would lag behind its own spin. Turn it the whole way.
    const btVector3 w = b.rb->getAngularVelocity();
    const btScalar angle = w.length() * seconds;
    if (angle <= SIMD_HALF_PI * btScalar(0.5)) return;
    btQuaternion turned = btQuaternion(w / w.length(), angle) * b.stepStartRotation;
    turned.normalize();
    btTransform t = b.rb->getWorldTransform();
    t.setRotation(turned);
    b.rb->setWorldTransform(t);
    b.rb->setInterpolationWorldTransform(t);
    b.rb->updateInertiaTensor();
}

void PhysicsWorldInternal::sweep(RigidBodyInternal& b) {
    // A prop moves more than its own size in one step only when thrown hard or dropped from
    // high up; then it must not pass through the floor between two steps.
    if (!b.sweepSphere || b.children.empty()) return;
    btTransform end = b.rb->getWorldTransform();
    const btVector3 from = toBt(b.stepStartOrigin);
    const btVector3 to = end.getOrigin();
    if ((to - from).length2() <= btScalar(b.sweepThreshold * b.sweepThreshold)) return;
    SweepCallback callback(&b, from, to);
    world_->convexSweepTest(b.sweepSphere.get(), btTransform(end.getRotation(), from),
                            btTransform(end.getRotation(), to), callback);
    if (!callback.hasHit()) return;
    end.setOrigin(from.lerp(to, callback.m_closestHitFraction));
    b.rb->setWorldTransform(end);
    b.rb->setInterpolationWorldTransform(end);
}

void PhysicsWorldInternal::writeNode(RigidBodyInternal& b) {
    Node& node = b.body->node();
    node.setPositionAndRotation(b.nodePosition(), b.nodeRotation());
    // Read back what the node holds, so the teleport check compares like with like.
    b.writtenPosition = node.position();
    b.writtenRotation = node.rotation();
    b.written = true;
}

void PhysicsWorldInternal::step(float seconds) {
    if (seconds <= 0.0f) return;
    lastStep_ = seconds;
    syncFromNodes();
    for (auto& owned : bodies_) {
        RigidBodyInternal& b = *owned;
        const RigidBody& body = *b.body;
        if (body.isKinematic()) continue;
        glm::vec3 v = b.velocity();
        glm::vec3 w = b.angularVelocity() + b.pendingAngularAcceleration * seconds;
        b.pendingAngularAcceleration = glm::vec3(0.0f);
        if (body.drag() > 0.0f) v *= std::max(0.0f, 1.0f - body.drag() * seconds);
        if (body.angularDrag() > 0.0f) w *= std::max(0.0f, 1.0f - body.angularDrag() * seconds);
        w = clampLength(w, body.maxAngularVelocity());
        b.setVelocity(v);
        b.setAngularVelocity(w);
        b.stepStartVelocity = v;
        b.stepStartOrigin = toGlm(b.rb->getWorldTransform().getOrigin());
        b.stepStartRotation = b.rb->getWorldTransform().getRotation();
    }

    // One substep of exactly the given length: the step is the scene's fixed step.
    auto& dispatcher = static_cast<StepDispatcher&>(*dispatcher_);
    dispatcher.setPass(StepDispatcher::Pass::Solver);
    world_->stepSimulation(seconds, 0, seconds);
    dispatcher.setPass(StepDispatcher::Pass::Events);

    for (auto& owned : bodies_) {
        RigidBodyInternal& b = *owned;
        if (b.body->isKinematic()) {
            b.stepStartVelocity = b.velocity();
            continue;
        }
        turnFully(b, seconds);
        b.setAngularVelocity(clampLength(b.angularVelocity(), b.body->maxAngularVelocity()));
        sweep(b);
        writeNode(b);
    }
    for (auto& owned : bodies_) placeBodyTriggers(*owned);

    // Overlaps as they stand after the move, so that a prop reaching a volume is reported
    // in the step that brought it there.
    world_->performDiscreteCollisionDetection();
    auto touches = gatherTouches();
    dispatchEvents(touches);
}

ColliderInternal* PhysicsWorldInternal::colliderOf(const btCollisionObject* object,
                                                   int index) const {
    if (object->getUserIndex() == ColliderInternal::kUserIndex)
        return static_cast<ColliderInternal*>(object->getUserPointer());
    if (object->getUserIndex() != RigidBodyInternal::kUserIndex) return nullptr;
    const auto* b = static_cast<const RigidBodyInternal*>(object->getUserPointer());
    if (index >= 0 && index < static_cast<int>(b->children.size())) return b->children[index];
    if (b->children.size() == 1) return b->children.front();
    return nullptr;
}

std::map<PhysicsWorldInternal::PairKey, PhysicsWorldInternal::Touch>
PhysicsWorldInternal::gatherTouches() const {
    std::map<PairKey, Touch> touches;
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            ColliderInternal* c0 = colliderOf(m->getBody0(), pt.m_index0);
            ColliderInternal* c1 = colliderOf(m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1 || dying(*c0) || dying(*c1)) continue;
            const bool trigger = c0->isTrigger() || c1->isTrigger();
            const float distance = float(pt.getDistance());
            if (trigger ? distance >= 0.0f : distance >= kContactOffset) continue;
            if (trigger ? !(c0->body || c1->body) : !(isDynamic(*c0) || isDynamic(*c1))) continue;
            // Bullet's normal points from body 1 towards body 0.
            glm::vec3 normal = toGlm(pt.m_normalWorldOnB);
            if (c0->id > c1->id) {
                std::swap(c0, c1);
                normal = -normal;
            }
            Touch& t = touches[{c0->id, c1->id}];
            t.a = c0;
            t.b = c1;
            t.trigger = trigger;
            const glm::vec3 point =
                (toGlm(pt.m_positionWorldOnA) + toGlm(pt.m_positionWorldOnB)) * 0.5f;
            t.contacts.push_back({point, normal, distance});
        }
    }
    for (auto& [key, t] : touches) {
        std::stable_sort(
            t.contacts.begin(), t.contacts.end(),
            [](const Contact& x, const Contact& y) { return x.separation < y.separation; });
    }
    return touches;
}

ColliderInternal* PhysicsWorldInternal::findCollider(std::uint64_t id) const {
    for (const auto& c : colliders_)
        if (c->id == id) return c.get();
    return nullptr;
}

// A pair touching after the last step and not now: trigger pairs hear of it.
void PhysicsWorldInternal::pairEnded(const PairKey& key, bool wasTrigger) {
    if (!wasTrigger) return;
    ColliderInternal* a = findCollider(key.first);
    ColliderInternal* b = findCollider(key.second);
    if (a && b && !dying(*a) && !dying(*b))
        events_.push_back(Event::of(Event::Kind::TriggerExit, {a, b, true, {}}));
}

// A pair touching after both steps.
void PhysicsWorldInternal::pairGoesOn(const Touch& t, bool wasTrigger) {
    if (wasTrigger && t.trigger) {
        events_.push_back(Event::of(Event::Kind::TriggerStay, t));
    } else if (wasTrigger != t.trigger) {
        // A collider turned trigger or solid while touching.
        if (wasTrigger) events_.push_back(Event::of(Event::Kind::TriggerExit, t));
        pairBegan(t);
    }
}

void PhysicsWorldInternal::pairBegan(const Touch& t) {
    events_.push_back(
        Event::of(t.trigger ? Event::Kind::TriggerEnter : Event::Kind::CollisionEnter, t));
}

// Walks the pairs of the last step and of this one together, in key order: a stable order
// that does not depend on Bullet's internal pair order. Then this step's pairs are the ones
// remembered.
void PhysicsWorldInternal::diffTouches(const std::map<PairKey, Touch>& touches) {
    auto oldIt = touching_.begin();
    auto newIt = touches.begin();
    while (oldIt != touching_.end() || newIt != touches.end()) {
        if (newIt == touches.end() || (oldIt != touching_.end() && oldIt->first < newIt->first)) {
            pairEnded(oldIt->first, oldIt->second);
            ++oldIt;
        } else if (oldIt == touching_.end() || newIt->first < oldIt->first) {
            pairBegan(newIt->second);
            ++newIt;
        } else {
            pairGoesOn(newIt->second, oldIt->second);
            ++oldIt;
            ++newIt;
        }
    }
    touching_.clear();
    for (const auto& [key, t] : touches) touching_.emplace_hint(touching_.end(), key, t.trigger);
}

Collision PhysicsWorldInternal::buildCollision(const Event& e, Collider& self, Collider& other,
                                               RigidBody* otherBody, bool selfIsA) {
    Collision collision;
    collision.collider = &other;
    collision.node = &other.node();
    collision.rigidBody = otherBody;
    collision.tag = other.tag();
    collision.thisCollider = &self;
    collision.relativeVelocity = selfIsA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
    for (const Contact& c : e.contacts) {
        ContactPoint p;
        p.point = c.point;
        p.normal = selfIsA ? c.normal : -c.normal;
        p.separation = c.separation;
        p.thisCollider = &self;
        p.otherCollider = &other;
        collision.contacts.push_back(p);
    }
    if (!collision.contacts.empty()) {
        collision.point = collision.contacts.front().point;
        collision.normal = collision.contacts.front().normal;
    }
    return collision;
}

// The components on the collider's node and on its body's node, as they stand now.
std::vector<Ref<Component>> PhysicsWorldInternal::receiversOf(Collider& collider, RigidBody* body) {
    std::vector<Ref<Component>> out;
    auto addNode = [&](Node& node) {
        for (const auto& c : node.components())
            if (!c->destroyed()) out.emplace_back(c.get());
    };
    addNode(collider.node());
    if (body && &body->node() != &collider.node()) addNode(body->node());
    return out;
}

void PhysicsWorldInternal::deliver(const Event& e, Collider& self, RigidBody* selfBody,
                                   Collider& other, RigidBody* otherBody, bool selfIsA) {
    const auto receivers = receiversOf(self, selfBody);
    std::optional<Collision> collision;
    if (e.kind == Event::Kind::CollisionEnter)
        collision = buildCollision(e, self, other, otherBody, selfIsA);
    for (const auto& r : receivers) {
        Component* c = r.get();
        if (!c || c->destroyed()) continue;
        switch (e.kind) {
            case Event::Kind::TriggerEnter:
                c->onTriggerEnter(other);
                break;
            case Event::Kind::TriggerStay:
                c->onTriggerStay(other);
                break;
            case Event::Kind::TriggerExit:
                c->onTriggerExit(other);
                break;
            case Event::Kind::CollisionEnter:
                c->onCollisionEnter(*collision);
                break;
        }
    }
}

// Both sides of each pair hear, the lower id first. The hooks may switch colliders, bodies
// and nodes on and off: everything they need was copied into the events and is reached
// through weak references.
void PhysicsWorldInternal::deliverEvents(const std::vector<Event>& events) {
    for (const Event& e : events) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b) continue;
        deliver(e, *a, e.bodyA.get(), *b, e.bodyB.get(), true);
        a = e.a.get();
        b = e.b.get();
        if (!a || !b) continue;
        deliver(e, *b, e.bodyB.get(), *a, e.bodyA.get(), false);
    }
}

// Like a physics library's contact callbacks, the events of a step are buffered while the
// world is consistent and handed out once the step is over.
void PhysicsWorldInternal::dispatchEvents(const std::map<PairKey, Touch>& touches) {
    diffTouches(touches);
    std::vector<Event> events;
    events.swap(events_);
    deliverEvents(events);
    events.clear();
    if (events_.empty()) events_.swap(events);  // keep the storage for the next step
}

// --- queries ---

bool PhysicsWorldInternal::raycast(const Ray& ray, float maxDistance, RaycastHit& hit,
                                   QueryTriggers triggers) {
    const float length = glm::length(ray.direction);
    if (!(maxDistance > 0.0f) || !(length > 0.0f) || !std::isfinite(length)) return false;
    // "As far as it goes" is asked for with an infinite reach; the stage is far smaller.
    const float reach = std::min(maxDistance, 1.0e5f);
    syncFromNodes();
    world_->updateAabbs();
    const btVector3 from = toBt(ray.origin);
    const btVector3 to = toBt(ray.origin + ray.direction * (reach / length));
    RayCallback callback(from, to, triggers == QueryTriggers::Ignore);
    world_->rayTest(from, to, callback);
    if (!callback.hasHit()) return false;
    ColliderInternal* c = colliderOf(callback.m_collisionObject, callback.childIndex);
    if (!c) return false;
    hit.collider = c->collider;
    hit.rigidBody = c->rigidBody();
    hit.node = &c->collider->node();
    hit.point = toGlm(callback.m_hitPointWorld);
    hit.normal = toGlm(callback.m_hitNormalWorld);
    hit.distance = float(callback.m_closestHitFraction) * reach;
    return true;
}

}  // namespace engine
