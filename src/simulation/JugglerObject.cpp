/*
 * Carries a prop through its cycle of being held, thrown, flying, caught or dropped. The kinematic
 * flag, the parent node and the solid colliders together express that state: release, onCatch and
 * drop change the flag and the parent, while fixedUpdate turns the colliders on once a released
 * prop has been clear of trigger volumes long enough. The trigger callbacks restart that wait
 * through timeOnTrigger, and collisions with the ground end in groundDrop, which informs the
 * juggler. awake has to run first, because it collects the colliders that the later steps switch
 * on and off.
 */
#include "simulation/JugglerObject.h"

#include <algorithm>
#include <numbers>

#include "editor/ThrowConfig.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/math/Euler.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "game/GameManager.h"
#include "simulation/EngineHooks.h"
#include "simulation/Juggler.h"
#include "simulation/Util.h"

namespace game {
namespace {

engine::Node* reference() {
    return GameManager::referenceTransform.get();
}

}  // namespace

engine::Node& JugglerObject::transform() const {
    return joTransform ? *joTransform : node();
}

// A prop without a body counts as held, so fixedUpdate leaves it unarmed.
bool JugglerObject::isKinematic() const {
    return !rb || rb->isKinematic();
}

void JugglerObject::awake() {
    animator = hooks::findAnimator(node());
    hooks::setAnimatorEnabled(animator.get(), false);
    sound = hooks::findAudioSource(node());
    rb = node().getComponent<engine::RigidBody>();
    if (rb) {
        rb->setCenterOfMass(com);
        rb->setMaxAngularVelocity(200.0f);
    }
    joTransform = &node();
    // Emptied first so that a repeated awake does not list a collider twice. Trigger colliders are
    // left out and therefore keep their own enabled state throughout.
    colliders.clear();
    for (engine::Collider* c : node().getComponentsInChildren<engine::Collider>(true))
        if (!c->isTrigger()) colliders.emplace_back(c);
}

// Marks any settle motion as finished, so a prop that was disabled halfway does not resume easing
// towards an old end point.
void JugglerObject::onEnable() {
    hooks::setMute(sound.get(), !GameManager::sound);
    height = 0.0f;
    lerpPosition = 1.0f;
    setAnimatorBool("Rotate", false);
}

void JugglerObject::setAnimatorBool(const char* name, bool value) {
    hooks::setAnimatorBool(animator.get(), name, value);
}

// The node is activated last, when the body is already kinematic and the listed colliders are off,
// so the prop does not start out falling or colliding.
void JugglerObject::init() {
    rb = node().getComponent<engine::RigidBody>();
    if (rb) rb->setKinematic(true);
    for (auto& c : colliders)
        if (c) c->setEnabled(false);
    node().setActive(true);
}

// An empty path selects configParent itself. The result is null when the parent is unset or the
// path leads nowhere, and initConfig accepts that.
ThrowConfig* JugglerObject::getDefaultConfig() const {
    if (!configParent) return nullptr;
    engine::Node* at = configPath.empty() ? configParent.get() : configParent->find(configPath);
    return at ? at->getComponent<ThrowConfig>() : nullptr;
}

void JugglerObject::initConfig(bool reset, ThrowConfig* throwConfig) {
    config = throwConfig ? throwConfig : getDefaultConfig();
    if (config) config->initTransforms(reset);
    for (auto& c : colliders)
        if (c) c->setEnabled(false);
}

// Start and end are local to the current parent, so reparent the prop before calling this;
// otherwise the motion would mix two frames.
void JugglerObject::startLerp(const glm::vec3& end) {
    startRotation = transform().localRotation();
    startPosition = transform().localPosition();
    endPosition = end;
    lerpPosition = 0.0f;
}

// Snaps the position only; the rotation stays wherever lerp had brought it.
void JugglerObject::stopLerp(const glm::vec3& end) {
    lerpPosition = 1.0f;
    transform().setLocalPosition(end);
}

void JugglerObject::lerp() {
    if (lerpPosition >= 1.0f) return;
    // At the default speed of 15, a frame of 1/60 s adds 0.25, so the motion takes four frames.
    // The sum may pass 1, and the clamp below then places the prop exactly on endPosition.
    lerpPosition += lerpSpeed * time().deltaTime();
    const float t = std::clamp(lerpPosition, 0.0f, 1.0f);
    engine::Node& n = transform();
    // Rings and clubs turn to the parent's own orientation, while a ball keeps the rotation it was
    // caught with.
    if (type != Type::BALL)
        n.setLocalRotation(engine::slerp(startRotation, glm::quat(1, 0, 0, 0), t));
    n.setLocalPosition(startPosition + (endPosition - startPosition) * t);
}

// A catch leaves triggered set, so the parent check is what excludes a held prop. A fresh throw
// does not count until fixedUpdate has armed it.
bool JugglerObject::isInAir() const {
    return triggered && reference() && transform().parent() == reference();
}

void JugglerObject::release(const glm::vec3& force, const glm::vec3& spin, bool catchLeft) {
    if (animator) {
        setAnimatorBool("Rotate", true);
        // Speed is the spin's length divided by pi: a spin of 2 pi gives 2.
        hooks::setAnimatorFloat(animator.get(), "Speed",
                                glm::length(spin) / std::numbers::pi_v<float>);
    }
    dropped = false;
    catchWithLeft = catchLeft;
    // Undoes the heavy drag groundDrop sets. The body must stop being kinematic before the forces
    // below, which a kinematic body would ignore.
    if (rb) {
        rb->setAngularDrag(0.05f);
        rb->setKinematic(false);
    }
    transform().setParent(reference(), true);
    if (rb) {
        rb->addForce(force, engine::ForceMode::VelocityChange);
        if (rotating) rb->addRelativeTorque(spin, engine::ForceMode::VelocityChange);
    }
    // Disarms the prop, so fixedUpdate starts waiting again before it enables the colliders.
    triggered = false;
    // The prop leaves from inside a grip volume: count its clear time from the release even
    // if the volume reports no overlap on this step. The clock is the physics steps' own, so
    // arming takes the same number of steps at every frame rate.
    timeOnTrigger = time().stepRealtime();
}

void JugglerObject::onCatch(bool left, engine::Node& parent) {
    if (animator) {
        hooks::setAnimatorEnabled(animator.get(), true);
        setAnimatorBool("Left", left);
    }
    if (rb) rb->setKinematic(true);
    for (auto& c : colliders)
        if (c) c->setEnabled(false);
    transform().setParent(&parent, true);
}

void JugglerObject::drop(float force, int i) {
    engine::Node* ref = reference();
    // A prop already under the reference is flying or dropped, so it gets no second push.
    if (transform().parent() == ref) return;
    transform().setParent(ref, true);
    if (!rb) return;
    rb->setKinematic(false);
    if (force <= 0.0f) return;
    const float r1 = Util::getRandomFloat();
    const float r2 = Util::getRandomFloat();
    const float r3 = Util::getRandomFloat();
    const glm::vec3 p = transform().position() - (ref ? ref->position() : glm::vec3(0.0f));
    const glm::vec3 forward(0, 0, 1);
    // The sideways push grows with the prop's offset from the reference and with i, which spreads
    // several props apart. With r2 = 0.5, i = 2 and force = 4 the factor on p is 2.5. The forward
    // part ignores force.
    rb->addForce(forward * (4.0f * r1 - 1.0f) + p * (r2 + static_cast<float>(i)) * force / 4.0f,
                 engine::ForceMode::VelocityChange);
    rb->addRelativeTorque({0.0f, 0.0f, -10.0f * r3}, engine::ForceMode::VelocityChange);
}

// Clearing dropped lets the next ground contact count as a new drop. This happens even while
// patterns are being shown, when the colliders are left as they are.
void JugglerObject::enableCollider(bool enable) {
    dropped = false;
    if (GameManager::state == GameManager::GameState::SHOW_PATTERNS) return;
    for (auto& c : colliders)
        if (c) c->setEnabled(enable);
}

void JugglerObject::playSound(const std::shared_ptr<const engine::AudioClip>& clip, float volume) {
    if (!GameManager::sound) return;
    const float r = Util::getRandomFloat();
    // Pitch follows the time scale, so slow motion lowers the sound: at scale 0.5 and r = 0, a
    // pitch of 0.975 becomes 0.4875.
    hooks::setPitch(sound.get(), time().timeScale() * (pitch + 0.05f * r));
    hooks::playOneShot(sound.get(), clip, volume);
}

void JugglerObject::fixedUpdate() {
    if (isKinematic()) {
        setAnimatorBool("Rotate", false);
        return;
    }
    if (triggered) return;
    const double clear = time().stepRealtime() - timeOnTrigger;
    const float scale = time().timeScale();
    // The wait is in real time and stretches in slow motion: 0.1 s at scale 0.5 becomes 0.2 s. A
    // scale of zero would divide by zero, so a stopped world arms nothing.
    if (scale > 0.0f && clear > timeToEnable / scale) {
        triggered = true;
        enableCollider(true);
    }
}

// Contact with a bounds volume does not restart the wait, so a prop can arm while inside one.
void JugglerObject::refreshTrigger(const engine::Collider& other) {
    if (!other.compareTag(boundsTag)) timeOnTrigger = time().stepRealtime();
}

void JugglerObject::onTriggerEnter(engine::Collider& other) {
    refreshTrigger(other);
    // Near the ground the solid colliders come on at once, without waiting for the clear time.
    if (other.compareTag(groundTag)) enableCollider(true);
}

void JugglerObject::onTriggerStay(engine::Collider& other) {
    refreshTrigger(other);
}

void JugglerObject::onCollisionEnter(const engine::Collision& collision) {
    if (collision.tag == groundTag) {
        groundDrop();
        return;
    }
    setAnimatorBool("Rotate", false);
    playSound(hitSound, 0.5f);
}

// The drag is raised on each ground contact, but the dropped flag limits the sound and the
// juggler's notification to the first bounce.
void JugglerObject::groundDrop() {
    if (rb) rb->setAngularDrag(5.0f);
    if (dropped) return;
    setAnimatorBool("Rotate", false);
    dropped = true;
    playSound(hitSound, 1.0f);
    Juggler* juggler = GameManager::getJuggler();
    if (juggler && juggler->isJuggling()) {
        juggler->noteDrop(*this);
        juggler->onDropped();
    }
}

}  // namespace game
