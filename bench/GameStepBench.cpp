// The game's whole fixed step (a frame of one physics step: autoplayer, hands, animation,
// physics and its events) with the practice act running, against bare Bullet stepping the
// same world: the same bodies, shapes and trigger volumes, copied from the running act.
// Also the game's step from 3 to 14 props, so the fixed cost per frame shows.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "app/BotSession.h"
#include "app/CommandLine.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace {

// Times a full frame of a bot's act and, separately, one step of a plain Bullet world built from
// such an act. Act warms up the session in its constructor; BareWorld then reads the scene's
// colliders and bodies once and never writes back. From then on the copy runs by itself, since
// BM_BareBulletStep does not advance the act any more. Both sides advance by kStep, which keeps
// their times comparable.
constexpr double kStep = 0.02;

app::Options cascade(int props) {
    app::Options o;
    o.headless = true;
    o.bot = "cascade";
    o.props = props;
    o.seed = 7;
    return o;
}

// A running act, a few seconds in so that every prop has been thrown.
struct Act {
    // 200 frames of 0.02 s put the act 4 s in before anything is timed.
    explicit Act(int props) : session(scene, cascade(props)) {
        for (int i = 0; i < 200; ++i) frame();
    }
    void frame() {
        session.beforeFrame();
        scene.frame(kStep);
        session.afterFrame();
    }
    // Declared before session, which is constructed from it; members are destroyed in reverse, so
    // the scene also outlives the session.
    engine::Scene scene;
    app::BotSession session;
};

btVector3 bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
btQuaternion bt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}

std::unique_ptr<btCollisionShape> shapeOf(const engine::Collider& c) {
    const engine::ColliderShape s = c.shape();
    const glm::vec3 scale = c.node().lossyScale();
    switch (s.kind) {
        case engine::ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(s.radius *
                                                   std::max({scale.x, scale.y, scale.z}));
        case engine::ColliderShape::Kind::Box:
            return std::make_unique<btBoxShape>(bt(0.5f * s.size * scale));
        case engine::ColliderShape::Kind::Capsule: {
            // Bullet's capsule height is the distance between the cap centres, so both radii come
            // off the full height: height 0.3 with radius 0.05 gives 0.2. A height below the
            // diameter clamps to 0, which leaves a sphere.
            const float r = s.radius;
            const float h = std::max(0.0f, s.height - 2.0f * r);
            if (s.direction == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (s.direction == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
    }
    return nullptr;
}

// The act's world as a plain Bullet world: one rigid body per body with its solid shapes,
// a collision object per trigger (moved along with its body each step, as any Bullet user
// must) and per static collider.
class BareWorld {
  public:
    // Works in passes: first every active collider becomes a compound child or an object of its
    // own, then follower poses become offsets, and last the start poses are stored for reset().
    explicit BareWorld(engine::Scene& scene)
        : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        for (engine::Collider* c : scene.findComponents<engine::Collider>()) {
            if (!c->isActiveAndEnabled()) continue;
            engine::RigidBody* body = c->attachedRigidBody();
            const glm::vec3 at = c->node().transformPoint(c->center());
            btTransform pose(bt(c->node().rotation()), bt(at));
            shapes_.push_back(shapeOf(*c));
            if (!c->isTrigger() && body) {
                addSolid(*body, *shapes_.back(), pose);
                continue;
            }
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(shapes_.back().get());
            object->setWorldTransform(pose);
            int flags =
                body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
            // Overlaps with a trigger are still detected, but the solver gets no contact that
            // would push bodies away.
            if (c->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            object->setCollisionFlags(flags);
            world_.addCollisionObject(object.get());
            // The trigger may come before its body's solid colliders, in which case bodyFor()
            // creates the body with a still empty compound. The stored pose is in world space
            // until the loop below converts it.
            if (body) followers_.push_back({object.get(), bodyFor(*body), pose});
            objects_.push_back(std::move(object));
        }
        // Makes the pose relative to the body: an unrotated body at height 1.0 with a trigger at
        // 1.1 gives an offset of 0.1, which step() multiplies back onto the body's current pose.
        for (auto& f : followers_)
            if (f.body) f.offset = f.body->getWorldTransform().inverse() * f.offset;
        for (auto& b : bodies_) b.start = b.rb->getWorldTransform();
    }
    // The object and body vectors are declared after world_ and so die before it; without these
    // removals the world would be left with pointers to freed objects.
    ~BareWorld() {
        for (auto& o : objects_) world_.removeCollisionObject(o.get());
        for (auto& b : bodies_) world_.removeRigidBody(b.rb.get());
    }

    void step() {
        // Zero substeps makes Bullet take one step of exactly the given length, with no time
        // accumulator or interpolation.
        world_.stepSimulation(btScalar(kStep), 0, btScalar(kStep));
        for (const auto& f : followers_)
            if (f.body) f.object->setWorldTransform(f.body->getWorldTransform() * f.offset);
    }
    // Back to the poses and velocities of the act, so the props keep flying.
    void reset() {
        for (auto& b : bodies_) {
            b.rb->setWorldTransform(b.start);
            b.rb->setLinearVelocity(b.velocity);
            b.rb->setAngularVelocity(b.spin);
        }
    }

  private:
    struct Body {
        // Used as the lookup key in bodyFor(), so that all colliders of one engine body share one
        // Bullet body.
        const engine::RigidBody* source;
        std::unique_ptr<btCompoundShape> compound;
        std::unique_ptr<btRigidBody> rb;
        btTransform start;
        btVector3 velocity, spin;
    };
    struct Follower {
        btCollisionObject* object;
        btRigidBody* body;
        btTransform offset;
    };

    // Finds or creates the Bullet body. The returned pointer stays valid when bodies_ grows,
    // because the vector moves the unique_ptr and not the body it owns.
    btRigidBody* bodyFor(const engine::RigidBody& body) {
        for (auto& b : bodies_)
            if (b.source == &body) return b.rb.get();
        Body b{&body, std::make_unique<btCompoundShape>(), nullptr, {}, {}, {}};
        const btTransform pose(bt(body.node().rotation()), bt(body.node().position()));
        const bool moving = !body.isKinematic();
        btVector3 inertia(0, 0, 0);
        // Bullet treats mass 0 as immovable. A moving body starts with zero inertia, which
        // addSolid() replaces once there is a shape to compute it from.
        const btScalar mass = moving ? btScalar(body.mass()) : 0;
        b.rb = std::make_unique<btRigidBody>(mass, nullptr, b.compound.get(), inertia);
        b.rb->setWorldTransform(pose);
        b.velocity = moving ? bt(body.velocity()) : btVector3(0, 0, 0);
        b.spin = moving ? bt(body.angularVelocity()) : btVector3(0, 0, 0);
        b.rb->setLinearVelocity(b.velocity);
        b.rb->setAngularVelocity(b.spin);
        if (!moving) b.rb->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        // Keeps bodies from falling asleep, as a sleeping body would make later steps cheaper.
        b.rb->setActivationState(DISABLE_DEACTIVATION);
        world_.addRigidBody(b.rb.get());
        bodies_.push_back(std::move(b));
        return bodies_.back().rb.get();
    }
    void addSolid(const engine::RigidBody& body, btCollisionShape& shape, const btTransform& at) {
        btRigidBody* rb = bodyFor(body);
        auto* compound = static_cast<btCompoundShape*>(rb->getCollisionShape());
        // Child poses are relative to the compound, so the collider's world pose is brought into
        // the body's space.
        compound->addChildShape(rb->getWorldTransform().inverse() * at, &shape);
        btVector3 inertia(0, 0, 0);
        if (rb->getInvMass() > 0) {
            // Recomputed over the whole compound for each added shape, so the last call accounts
            // for all of them. The world-space tensor is derived from these values and has to be
            // refreshed after them.
            compound->calculateLocalInertia(btScalar(body.mass()), inertia);
            rb->setMassProps(btScalar(body.mass()), inertia);
            rb->updateInertiaTensor();
        }
    }

    // Order matters: the dispatcher takes the configuration, and the world takes all four objects
    // above it, so they must be built before it and destroyed after it.
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    std::vector<Body> bodies_;
    std::vector<Follower> followers_;
};

void BM_GameStep(benchmark::State& state) {
    Act act(static_cast<int>(state.range(0)));
    for (auto _ : state) act.frame();
    state.counters["finished"] = act.session.finished() ? 1 : 0;
    state.SetLabel("one frame of one physics step");
}
BENCHMARK(BM_GameStep)
    ->Arg(3)
    ->Arg(5)
    ->Arg(7)
    ->Arg(9)
    ->Arg(11)
    ->Arg(14)
    ->Unit(benchmark::kMicrosecond);

void BM_BareBulletStep(benchmark::State& state) {
    Act act(static_cast<int>(state.range(0)));
    BareWorld bare(act.scene);
    long steps = 0;
    for (auto _ : state) {
        bare.step();
        // Every 25 steps, half a second of simulated time, the bodies return to their copied
        // state; the pause keeps that work out of the measurement.
        if (++steps % 25 == 0) {
            state.PauseTiming();
            bare.reset();
            state.ResumeTiming();
        }
    }
    state.SetLabel("the same world in Bullet alone");
}
BENCHMARK(BM_BareBulletStep)->Arg(3)->Arg(7)->Arg(14)->Unit(benchmark::kMicrosecond);

}  // namespace
