/*
 * Runs one hand frame by frame: commands such as throwObject, balance and touchUp record what is
 * wanted in flags, and update acts on them once the hand has reached its pose. setState picks the
 * pose for a new state, and lerpStart, lerpEnd and lerpPosition carry the move. A throw goes from
 * prepareThrow through a throwing pose to waitAndRelease, which takes props from the front of
 * jugglerObjects on the next fixed step. A catch goes from initiateCatch, which sends the hand to
 * meet the prop, to takeObject, which appends it and returns to HOLDING.
 */
#include "simulation/JuggleHand.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "editor/DynamicRotation.h"
#include "editor/ThrowConfig.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/math/Euler.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/GameManager.h"
#include "simulation/DefaultThrow.h"
#include "simulation/EngineHooks.h"
#include "simulation/Juggler.h"
#include "simulation/MirrorTransform.h"
#include "simulation/Util.h"

namespace game {
namespace {

// The stage axis along which catches are worked out; world X stands in while no reference node is
// set.
glm::vec3 referenceRight() {
    const engine::Node* ref = GameManager::referenceTransform.get();
    return ref ? ref->right() : glm::vec3(1, 0, 0);
}

// A spinning club's handle circles its centre of mass: the centre is what comes down where
// the flight says.
glm::vec3 bodyPosition(const JugglerObject& jo) {
    return jo.rb ? jo.rb->worldCenterOfMass() : jo.transform().position();
}

glm::vec3 bodyVelocity(const JugglerObject& jo) {
    return jo.rb ? jo.rb->velocity() : glm::vec3(0.0f);
}

// An empty speed curve means no profile.
float curveFactor(const engine::AnimationCurve& curve, float t) {
    return curve.empty() ? 1.0f : curve.evaluate(t);
}

}  // namespace

// --- lifecycle ---

void JuggleHand::awake() {
    handTransform = &node();
    // The side comes from where the node sits under its parent, so that offset must be in place
    // before awake runs. A z of exactly 0 counts as the right hand.
    left = node().localPosition().z > 0.0f;
    HOLD = left ? 1 : 0;
    audioSource = hooks::findAudioSource(node());
}

void JuggleHand::onEnable() {
    hooks::setMute(audioSource.get(), !GameManager::sound);
}

void JuggleHand::onDisable() {
    scene().scheduler().cancelAll(*this);
}

// Can be called again at no cost: it returns at once when a juggler is known. Until one is found
// it tries again on each call, which is why the methods that need the interpolation nodes call it
// first.
void JuggleHand::init() {
    if (juggler) return;
    Juggler* j = node().getComponentInParent<Juggler>(true);
    if (!j) j = GameManager::getJuggler();
    if (!j) return;
    juggler = j;
    if (!animator) animator = j->animator;
    // Each hand keeps its own pair under the juggler, so that the pair turns with it.
    if (!lerpStart) lerpStart = &scene().createNode("LerpStart", &j->node());
    if (!lerpEnd) lerpEnd = &scene().createNode("LerpEnd", &j->node());
}

// --- set-up ---

void JuggleHand::initObject(JugglerObject& jo) {
    rotationOffset = jo.dynamicRotationOffset;
    itemType = jo.type;
    initPositions(jo.config.get());
    initThrows(jo.config.get());
}

// A null config leaves the poses from an earlier prop in place.
void JuggleHand::initPositions(ThrowConfig* config) {
    if (!config) return;
    idleTransform = config->idle;
    holdTransform = config->hold;
    flatThrow = config->flats;
}

void JuggleHand::initThrows(ThrowConfig* config) {
    if (!config) return;
    throwActions[LOW] = config->getThrow(ThrowConfig::Slot::Bottom);
    throwActions[CROSS] = config->getThrow(ThrowConfig::Slot::Center);
    throwActions[SAME] = config->getThrow(ThrowConfig::Slot::Top);
}

void JuggleHand::initMirrorTransforms() {
    for (MirrorTransform* pose : {holdTransform.get(), idleTransform.get(), spinTransform.get(),
                                  balanceTransform.get(), startBalanceTransform.get()})
        if (pose) pose->init();
    if (catchDynamic) {
        catchDynamic->init();
        catchDynamic->doUpdate(false);
    }
    for (auto& t : throwActions)
        if (t) t->initPosition();
    if (flatThrow) flatThrow->init();
}

void JuggleHand::resetPosition() {
    init();
    currentThrow = nullptr;
    // Assigned directly because setState would start a move. With lerpPosition at 1 the hand
    // counts as ready at once, and putting both interpolation nodes on the same pose leaves no old
    // move to resume.
    state = State::HOLDING;
    lerpPosition = 1.0f;
    if (!holdTransform) return;
    const glm::quat offset =
        engine::fromEuler(left ? MirrorTransform::mirrorEuler(rotationOffset) : rotationOffset);
    const glm::vec3 p = holdTransform->getPosition(left);
    const glm::quat q = holdTransform->getRotation(left) * offset;
    node().setPositionAndRotation(p, q);
    if (lerpStart) lerpStart->setPositionAndRotation(p, q);
    if (lerpEnd) lerpEnd->setPositionAndRotation(p, q);
}

void JuggleHand::clear() {
    init();
    // The cancelled task would have reset this flag through finishRelease, so it has to be reset
    // here; left set, it would block later releases in onStateReady.
    isReleasing = false;
    if (balanceClub) balanceClub->setEnabled(false);
    scene().scheduler().cancelAll(*this);
    jugglerObjects.clear();
    catchingLow = catchAll = catchMultiplex = false;
    multiplexMembers.clear();
    currentThrow = nullptr;
    nextThrow = nullptr;
    doRelease = doBalance = touchPressed = emptied = false;
    // Comes last because setState looks at the throws: with both cleared, the hand takes the
    // default hold pose and not that of the last throw.
    if (holdTransform) setState(State::HOLDING);
}

// --- queries ---

bool JuggleHand::holds(const JugglerObject& jo) const {
    return std::any_of(jugglerObjects.begin(), jugglerObjects.end(),
                       [&](const engine::Ref<JugglerObject>& r) { return r.get() == &jo; });
}

// A hand that already holds something takes more props only while catching everything or gathering
// a multiplex. The last test keeps a prop from entering jugglerObjects twice.
bool JuggleHand::willCatch(const JugglerObject& jo) const {
    if (!jo.shouldCatch(left)) return false;
    if (!isEmpty() && !catchAll && !catchMultiplex) return false;
    if (jo.isKinematic()) return false;
    return !holds(jo);
}

bool JuggleHand::isThrowing() const {
    return state == State::THROWING_LOW || state == State::THROWING ||
           state == State::BALANCING_1 || state == State::BALANCING_2;
}

// A queued throw takes precedence over the current one; setState makes it current at the next
// change of state.
DefaultThrow* JuggleHand::getCurrentThrow() const {
    return nextThrow ? nextThrow.get() : currentThrow.get();
}

bool JuggleHand::isJuggling() const {
    return juggler && juggler->isJuggling();
}

float JuggleHand::jugglerY() const {
    return juggler ? juggler->node().position().y : 0.0f;
}

// --- pose interpolation ---

float JuggleHand::getLerpSpeed(float speed, const glm::vec3& from, const glm::vec3& to) {
    // std::clamp lets NaN through, so it is replaced first. The result is a fraction of the move
    // per second: 3 m/s over 0.6 m gives 5, a move of 0.2 s. Requests above 4 m/s, such as the 5
    // used for low throws, are cut to 4, and a zero distance gives infinity.
    if (std::isnan(speed)) speed = 4.0f;
    return std::clamp(speed, 0.1f, 4.0f) / glm::distance(from, to);
}

float JuggleHand::getLerpSpeed(float speed) const {
    // An infinite speed finishes the move in one frame.
    if (!lerpStart || !lerpEnd) return std::numeric_limits<float>::infinity();
    return getLerpSpeed(speed, lerpStart->position(), lerpEnd->position());
}

void JuggleHand::setTransition(const MirrorTransform& pose) {
    const glm::quat offset =
        engine::fromEuler(left ? MirrorTransform::mirrorEuler(rotationOffset) : rotationOffset);
    setNextTransform(pose.getPosition(left), pose.getRotation(left) * offset);
}

void JuggleHand::setNextTransform(const glm::vec3& position, const glm::quat& rotation) {
    init();
    if (!lerpStart || !lerpEnd) {
        // Without a juggler there is nothing to interpolate through: go there at once.
        node().setPositionAndRotation(position, rotation);
        lerpPosition = 1.0f;
        return;
    }
    // Starts from where the hand is now, so a state change in the middle of a move causes no jump.
    lerpStart->setPositionAndRotation(node().position(), node().rotation());
    lerpEnd->setPositionAndRotation(position, rotation);
    lerpPosition = 0.0f;
    // Overwrites lerpSpeed with the hand's general speed. A caller that wants another speed must
    // set it after setState, never before.
    lerpSpeed = getLerpSpeed(handSpeed);
}

// Without a pose the state still changes, but the move in progress and its lerpPosition are left
// as they were.
void JuggleHand::enterPose(const MirrorTransform* pose) {
    if (pose) setTransition(*pose);
}

void JuggleHand::lerp() {
    if (!lerpStart || !lerpEnd) return;
    const glm::vec3 a = lerpStart->position();
    const glm::vec3 b = lerpEnd->position();
    node().setPositionAndRotation(
        a + (b - a) * lerpPosition,
        engine::slerp(lerpStart->rotation(), lerpEnd->rotation(), lerpPosition));
}

void JuggleHand::updateLerpPosition() {
    float s = lerpSpeed;
    const bool lookingAtClub = juggler && juggler->lookAtClub();
    if ((state == State::THROWING_LOW || state == State::THROWING) && !lookingAtClub &&
        currentThrow && juggler) {
        // Works the speed out anew each frame, so it replaces the lerpSpeed set on entering the
        // state. The curve scales metres per second before the clamp: where it gives 0, the hand
        // still moves at 0.1 m/s and reaches the release point.
        s = getLerpSpeed(currentThrow->getSpeed() * curveFactor(juggler->throwSpeed, lerpPosition));
    } else if (state == State::HOLDING && !doRelease && !lookingAtClub && juggler) {
        // Here the curve scales the finished fraction per second, after the clamp, so the limits
        // of 0.1 and 4 m/s no longer apply to the product.
        s = lerpSpeed * curveFactor(juggler->catchSpeed, lerpPosition);
    }
    float next = lerpPosition + s * time().deltaTime();
    // A zero-length move has an infinite speed; on a zero frame time that reads as NaN.
    if (std::isnan(next)) next = 1.0f;
    lerpPosition = std::clamp(next, 0.0f, 1.0f);
}

// --- per frame ---

void JuggleHand::update() {
    if (!isJuggling()) return;
    if (state == State::FOLLOW) {
        if (followTransform)
            node().setPositionAndRotation(followTransform->getPosition(left),
                                          followTransform->getRotation(left));
        return;
    }
    // Walks a copy, so a change to jugglerObjects during the loop cannot invalidate the iteration.
    for (const auto& ref : std::vector<engine::Ref<JugglerObject>>(jugglerObjects)) {
        if (!ref) continue;
        if (catchAll)
            switchCollidersOff(*ref);
        else
            ref->lerp();
    }
    // A pirouette overrides the current state, except FOLLOW, which has returned above. When it
    // ends, the hand goes back to rest and pending flags such as doRelease are picked up from
    // there.
    const bool spinning = juggler->inPirouette();
    if (spinning && state != State::SPINNING) {
        setState(State::SPINNING);
        lerpSpeed = getLerpSpeed(2.0f);
    } else if (!spinning && state == State::SPINNING) {
        prepareForNext();
    }
    // A low catch that could not start yet is tried again each frame until entering CATCHING_LOW
    // clears the flag.
    if (catchingLow) catchLow();
    // The frame that brings lerpPosition to 1 still places the hand; onStateReady follows on the
    // next update at the earliest. In LERP the progress runs on but the node is not moved here.
    if (lerpPosition < 1.0f) {
        updateLerpPosition();
        if (state != State::LERP) lerp();
        if (shouldOpenHand()) setHold(false);
    } else {
        onStateReady();
    }
}

// Compares the props the throw takes with those held: a throw of two from a hand with three leaves
// one, so the hand must stay closed.
bool JuggleHand::willEmpty() const {
    if (currentThrow) return currentThrow->getThrowCount() >= getObjectCount();
    return getObjectCount() <= 1;
}

bool JuggleHand::shouldOpenHand() const {
    const bool throwingPose =
        state == State::THROWING_LOW || state == State::THROWING || state == State::BALANCING_2;
    // The fingers open over the last quarter of the move, before the prop is let go on arrival.
    return throwingPose && lerpPosition > 0.75f && willEmpty();
}

bool JuggleHand::shouldRelease() const {
    const bool throwingPose = state == State::THROWING_LOW || state == State::THROWING ||
                              state == State::BALANCING_1 || state == State::BALANCING_2;
    return doRelease && throwingPose && currentThrow;
}

// Runs each frame while the hand rests at its pose, so the order sets the priority: balancing,
// then catching, then leaving the hold pose, then releasing. isReleasing keeps a second release
// from being scheduled while the first waits for its fixed step.
void JuggleHand::onStateReady() {
    if (doBalance) {
        inititateBalance();
        return;
    }
    if (isReadyToCatch()) {
        if (JugglerObject* jo = findObjectToCatch(left)) {
            initiateCatch(*jo);
            return;
        }
    }
    if (state == State::HOLDING) {
        onHoldReady();
        return;
    }
    if (!isReleasing && shouldRelease()) {
        isReleasing = true;
        waitAndRelease(currentThrow.get());
    }
}

void JuggleHand::onHoldReady() {
    // Picks up a throw that was asked for while the hand was still on its way or waiting for a low
    // pass.
    if (doRelease) {
        setState(low ? State::THROWING_LOW : State::THROWING);
        return;
    }
    if (isEmpty() && juggler && juggler->anyItems(left)) {
        setState(State::IDLE);
        lerpSpeed = getLerpSpeed(1.0f);
    }
}

void JuggleHand::prepareForNext() {
    setState(isEmpty() && juggler && juggler->anyItems(left) ? State::IDLE : State::HOLDING);
}

// --- states ---

void JuggleHand::setState(State next) {
    // Promotes the queued throw before any pose is chosen, because several states below take their
    // pose from the current throw.
    currentThrow = getCurrentThrow();
    nextThrow = nullptr;
    state = next;
    DefaultThrow* cur = currentThrow.get();
    switch (next) {
        case State::IDLE:
            enterPose(cur && cur->idle ? cur->idle.get() : idleTransform.get());
            setHold(!isEmpty());
            break;
        case State::HOLDING:
            enterPose(cur && cur->hold && !catchAll ? cur->hold.get() : holdTransform.get());
            break;
        case State::CATCHING:
            enterCatching(cur);
            break;
        case State::CATCHING_LOW:
            enterPose(holdTransform.get());
            catchingLow = false;
            break;
        case State::THROWING_LOW:
            if (!isEmpty() && juggler) juggler->catchLow(left);
            enterPose(cur);
            lerpSpeed = getLerpSpeed(5.0f);
            break;
        case State::FOLLOW:
            break;
        case State::THROWING:
            if (cur) enterThrowing(*cur);
            break;
        case State::BALANCING_1:
            enterPose(startBalanceTransform.get());
            break;
        case State::BALANCING_2:
            enterPose(balanceTransform.get());
            break;
        case State::SPINNING:
            enterPose(spinTransform.get());
            setHold(true);
            break;
        case State::LERP:
            break;
    }
}

void JuggleHand::enterCatching(DefaultThrow* cur) {
    float a = 0.0f;
    // Raises or lowers the catching pose for a custom throw by how far its idle pose lies from
    // 1.25 above the juggler: an idle height of 1.45 with the juggler at 0 gives 0.2.
    if (cur && cur->isCustom() && cur->idle)
        a = cur->idle->getPosition(left).y - 1.25f - jugglerY();
    if (catchDynamic) {
        if (catchingObject) catchDynamic->setPosition(catchingObject->targetPosition, a, left);
        enterPose(catchDynamic->getHand());
    }
    // A quarter faster than needed, so the hand is there before the prop. If 0.8 m must be covered
    // in 0.8 s, catchingSpeed is 1 m/s and the hand goes at 1.25 m/s, taking 0.64 s. The 4 m/s
    // limit still applies.
    lerpSpeed = getLerpSpeed(1.25f * catchingSpeed);
}

void JuggleHand::enterThrowing(DefaultThrow& cur) {
    if (!isEmpty()) {
        hooks::setPitch(audioSource.get(), time().timeScale());
        // Faster throws sound louder: a release speed of 5 m/s plays at volume 0.5.
        hooks::setVolume(audioSource.get(), glm::length(cur.getVelocity(left)) / 10.0f);
        hooks::playThrowSound(audioSource.get());
    }
    enterPose(cur.isCustom() && cur.release ? cur.release.get() : &cur);
    lerpSpeed = getLerpSpeed(cur.getSpeed());
    doFlats = false;
    if (itemType == JugglerObject::Type::CLUB) {
        doFlats = hooks::flatThrowsOn();
        // Must follow enterPose, which writes lerpEnd. Just the rotation is replaced, and doFlats
        // later tells releaseObject to throw without spin.
        if (doFlats && flatThrow && lerpEnd) lerpEnd->setRotation(flatThrow->getRotation(left));
    }
}

void JuggleHand::Hold() {
    if (holdTransform) setTransition(*holdTransform);
}

void JuggleHand::setHold(bool enable) {
    hooks::setAnimatorBool(animator.get(), left ? "LeftHold" : "RightHold", enable);
}

// --- throwing ---

void JuggleHand::throwObject(TrickHandler::ThrowType type, float pressure, float flightSeconds) {
    if (catchAll) return;
    // Set even when the hand is too busy to take the command: finishRelease keeps the hand in its
    // throwing pose while this is true, unless a multiplex is being gathered.
    touchPressed = true;
    if (doBalance || isThrowing()) return;
    using T = TrickHandler::ThrowType;
    switch (type) {
        case T::CLAP:
            if (juggler) juggler->doClap();
            return;
        case T::BALANCE:
            if (juggler) juggler->balanceClub(left);
            return;
        case T::SPIN:
            if (juggler) juggler->pirouette(false);
            return;
        case T::DOUBLE_SPIN:
            if (juggler) juggler->pirouette(true);
            return;
        default:
            break;
    }
    DefaultThrow* model = modelFor(type);
    if (!model) return;  // no configuration yet: nothing to throw with
    if (model->isPressureHeight()) model->pressure = pressure;
    throwFlight = flightSeconds;
    // A multiplex is not thrown on the press. The hand gathers props from here on, and touchUp
    // starts the throw.
    if (model->isMultiplex()) {
        currentThrow = model;
        catchMultiplex = true;
        return;
    }
    // A low pass is on its way, so the throw waits for it. takeObject enters HOLDING, which makes
    // nextThrow current, and onHoldReady then sees doRelease and throws.
    if (catchingLow || state == State::CATCHING_LOW) {
        catchingLow = false;
        doRelease = true;
        nextThrow = model;
        low = model->low;
        return;
    }
    prepareThrow(model);
}

void JuggleHand::throwMultiplex(const std::vector<Member>& members) {
    if (members.empty() || catchAll || doBalance || isThrowing()) return;
    throwObject(members.front().type, 1.0f, members.front().flightSeconds);
    // The members are stored just when a release is pending. A first member of a kind such as CLAP
    // starts none by itself, and its list is dropped.
    if (doRelease) multiplexMembers = members;
}

DefaultThrow* JuggleHand::modelFor(TrickHandler::ThrowType type) const {
    using T = TrickHandler::ThrowType;
    // Kinds other than LOW and SAME_HAND fall back to the crossing throw. The result is null until
    // initThrows has filled the slot.
    return type == T::LOW         ? throwActions[LOW].get()
           : type == T::SAME_HAND ? throwActions[SAME].get()
                                  : throwActions[CROSS].get();
}

void JuggleHand::releaseMembers(bool shouldRotate) {
    // The pending list is taken over and the flags are reset before the first prop leaves, so the
    // calls below no longer find a multiplex waiting. throwFlight held the first member's time and
    // is dropped, since each member brings its own.
    const std::vector<Member> members = std::move(multiplexMembers);
    multiplexMembers.clear();
    catchMultiplex = false;
    throwFlight = 0.0f;
    for (const Member& m : members) {
        DefaultThrow* model = modelFor(m.type);
        JugglerObject* jo = isEmpty() || !model ? nullptr : getFirstItem();
        // Ends when props or models run out. With three members and two props the third is
        // dropped; with more props than members the rest stay in the hand.
        if (!jo) break;
        if (juggler) juggler->onPropThrown(*jo, left);
        if (m.flightSeconds > 0.0f && !model->low) {
            model->releaseTimed(*jo, left, shouldRotate && !model->low, m.flightSeconds);
        } else {
            model->prepareRelease(*jo, left);
            model->releaseObject(*jo, left, shouldRotate && !model->low);
        }
    }
}

void JuggleHand::prepareThrow(DefaultThrow* model) {
    doRelease = true;
    low = model->low;
    // A resting hand starts at once and needs the model current before setState, which takes the
    // pose from it. Otherwise the hand returns to HOLDING first, and the model is set afterwards
    // so that the hold pose is still that of the previous throw.
    if (isReady()) {
        currentThrow = model;
        setState(low ? State::THROWING_LOW : State::THROWING);
    } else {
        setState(State::HOLDING);
        currentThrow = model;
    }
}

void JuggleHand::waitAndRelease(DefaultThrow* next) {
    if (!next || isEmpty()) {
        finishRelease();
        return;
    }
    const TrickHandler::ThrowType type = TrickHandler::getThrowType(next->same, next->low);
    if (juggler) juggler->onRelease(type, left);
    emptied = true;
    engine::Ref<DefaultThrow> model(next);
    // The throw may be gone by the time the step runs, so it is tested again. finishRelease runs
    // either way; without it isReleasing would stay set and the hand would not release again.
    scene().scheduler().nextFixedStep(*this, [this, model] {
        if (model) releaseObject(*model);
        finishRelease();
    });
}

void JuggleHand::finishRelease() {
    doRelease = false;
    isReleasing = false;
    // While the press lasts, the hand stays in its throwing pose and touchUp brings it back.
    if (catchMultiplex || !touchPressed) prepareForNext();
}

void JuggleHand::releaseObject(DefaultThrow& model) {
    if (isEmpty()) return;
    const bool shouldRotate = !doFlats && !model.low;
    if (!multiplexMembers.empty()) {
        // Passes the spin setting without the first throw's low flag: each member checks its own,
        // so a low first member does not stop the others from spinning.
        releaseMembers(!doFlats);
        return;
    }
    if (!model.isMultiplex()) {
        JugglerObject* jo = getFirstItem();
        if (!jo) return;
        // Copied and reset at once so that the requested time cannot carry over to the next throw,
        // even when this one is low or custom and ignores it.
        const float flight = throwFlight;
        throwFlight = 0.0f;
        if (juggler) juggler->onPropThrown(*jo, left);
        if (flight > 0.0f && !model.low && !model.isCustom()) {
            model.releaseTimed(*jo, left, shouldRotate, flight);
            return;
        }
        model.prepareRelease(*jo, left);
        model.releaseObject(*jo, left, shouldRotate);
        return;
    }
    std::vector<JugglerObject*> held;
    for (const auto& r : jugglerObjects)
        if (r) held.push_back(r.get());
    // The model sees the props while they are still held and returns one throw for each to be let
    // go; each throw then takes the prop at the front. A null entry ends the release.
    for (DefaultThrow* t : model.prepareRelease(held, left)) {
        if (isEmpty() || !t) break;
        JugglerObject* jo = getFirstItem();
        if (!jo) continue;
        if (juggler) juggler->onPropThrown(*jo, left);
        t->releaseObject(*jo, left, shouldRotate);
    }
}

void JuggleHand::touchUp() {
    if (!touchPressed && !catchMultiplex) return;
    touchPressed = false;
    DefaultThrow* cur = getCurrentThrow();
    if (!catchAll && catchMultiplex && cur && cur->isMultiplex()) {
        // The pass still has to arrive. catchMultiplex stays on so that a hand already holding
        // props accepts it, and the throw follows from HOLDING.
        if (isCatchingLow()) {
            doRelease = true;
            return;
        }
        catchMultiplex = false;
        prepareThrow(cur);
        return;
    }
    // A pending throw or balance runs to its end. With touchPressed now false, finishRelease
    // itself sends the hand back to rest.
    if (doRelease || doBalance) return;
    if (isThrowing()) prepareForNext();
}

// --- catching ---

void JuggleHand::setCatchAll() {
    // Both flags change before touchUp, which would otherwise throw the multiplex being gathered.
    catchAll = true;
    catchMultiplex = false;
    touchUp();
    holdObjects(true);
}

bool JuggleHand::isReadyToCatch() const {
    if (!canCatch() || lerpPosition < 1.0f || doRelease || doBalance) return false;
    if (isCatching() || isThrowing()) return false;
    return juggler && !juggler->inPirouette() && juggler->inAir();
}

JugglerObject* JuggleHand::findObjectToCatch(bool leftHand) const {
    if (!juggler) return nullptr;
    const int i = juggler->getMinY(leftHand);
    return i >= 0 ? juggler->getObject(i) : nullptr;
}

float JuggleHand::calcTimeToImpact(const JugglerObject& jo) const {
    float catchY = node().position().y;
    // A custom throw sets its own catching height, measured from the juggler's height.
    if (currentThrow && currentThrow->isCustom()) catchY = currentThrow->getEndY() + jugglerY();
    return Util::getTimeToImpact(bodyPosition(jo).y, catchY, bodyVelocity(jo).y);
}

float JuggleHand::calcTargetPosition(const JugglerObject& jo, float t) const {
    const glm::vec3 r = referenceRight();
    // Assumes a constant speed along the stage: from 0.2 at 0.5 m/s, 0.8 s later the prop is at
    // 0.6.
    return glm::dot(bodyPosition(jo), r) + glm::dot(bodyVelocity(jo), r) * t;
}

void JuggleHand::initiateCatch(JugglerObject& jo) {
    catchingObject = &jo;
    const glm::vec3 r = referenceRight();
    const float t = calcTimeToImpact(jo);
    const glm::vec3 grip = grips.empty() || !grips[0] ? node().position() : grips[0]->position();
    // The target and speed must be known before setState, as enterCatching reads both. With the
    // target at 0.6, the grip at -0.2 and 0.8 s left, catchingSpeed is 1 m/s.
    if (std::isfinite(t) && t > 0.0f) {
        jo.targetPosition = calcTargetPosition(jo, t);
        catchingSpeed = std::fabs(glm::dot(grip, r) - jo.targetPosition) / t;
    } else {
        // Already at or below the catching height: meet it where it is, as fast as allowed.
        jo.targetPosition = glm::dot(bodyPosition(jo), r);
        catchingSpeed = 4.0f;
    }
    setState(State::CATCHING);
    setHold(false);
}

bool JuggleHand::catchObject(JugglerObject& jo, engine::Node& parent) {
    if (!willCatch(jo)) return false;
    catchingLow = false;
    // Comes before takeObject, while isEmpty still tells whether the new prop meets one already in
    // the hand.
    if (!isEmpty() && juggler && juggler->inAir()) jo.playSound(jo.hitSound, 1.0f);
    takeObject(jo, parent);
    return true;
}

glm::vec3 JuggleHand::gripLocalPosition(int slot) const {
    if (grips.empty()) return glm::vec3(0.0f);
    // Slots wrap round: with three grips the fourth prop shares the first grip. The test above
    // also avoids a division by zero.
    const auto& g = grips[static_cast<std::size_t>(slot) % grips.size()];
    return g ? g->localPosition() : glm::vec3(0.0f);
}

void JuggleHand::switchCollidersOff(JugglerObject& jo) const {
    for (auto& c : jo.colliders)
        if (c) c->setEnabled(false);
}

void JuggleHand::takeObject(JugglerObject& jo, engine::Node& parent) {
    // Read before onCatch, so nothing that call does to the body can alter the choice between
    // snapping into place and gliding there. There is no check for duplicates here; catchObject
    // makes it through willCatch.
    const bool immediate = jo.isKinematic() || catchAll || catchMultiplex;
    setHold(true);
    jo.onCatch(left, parent);
    jugglerObjects.emplace_back(&jo);
    holdObjects(immediate);
    glm::vec3 end(0.0f);
    if (jo.type == JugglerObject::Type::BALL)
        end = gripLocalPosition(getObjectCount() - 1);
    else if (jo.type == JugglerObject::Type::CLUB)
        end = {0.01f, -0.01f, 0.0f};
    if (!immediate) jo.startLerp(end);
    setState(State::HOLDING);
}

// Switches off the colliders of the held props and, when immediate, also arranges them. Otherwise
// their positions are left to the glide that takeObject starts.
void JuggleHand::holdObjects(bool immediate) {
    const int count = getObjectCount();
    const int slots = std::max<int>(1, static_cast<int>(grips.size()));
    const bool ring = itemType == JugglerObject::Type::RING;
    const bool club = itemType == JugglerObject::Type::CLUB;
    float angle = ring ? 2.0f : 15.0f;
    if (left) angle = -angle;
    for (int index = 0; index < count; ++index) {
        JugglerObject* jo = jugglerObjects[static_cast<std::size_t>(index)].get();
        if (!jo) continue;
        engine::Node& n = jo->transform();
        if (immediate) {
            if (jo->type == JugglerObject::Type::BALL) {
                n.setLocalPosition(gripLocalPosition(index));
            } else if (ring || club) {
                const int k = ring ? index : index % slots;
                n.setLocalPosition(glm::vec3(0.0f));
                n.setLocalRotation(engine::angleAxis(static_cast<float>(k) * angle, {1, 0, 0}));
                if (club) {
                    // Spreads the clubs along their turned axes: of three, the first is shifted by
                    // 0.03, the second by 0.02 and the third by 0.01. A single club gets (0.01,
                    // -0.01, 0), the same spot takeObject glides to, so there is no jump between
                    // the two.
                    const glm::vec3 shift(static_cast<float>(count - k) * 0.01f,
                                          static_cast<float>(k - count) * 0.01f, 0.0f);
                    n.setLocalPosition(n.localRotation() * shift);
                }
            }
            if (immediate) jo->stopLerp(n.localPosition());
        }
        switchCollidersOff(*jo);
    }
}

// Gives up the prop held longest and moves the others up into the freed slots. The entry is
// removed even if its prop no longer exists, so callers must check for null.
JugglerObject* JuggleHand::getFirstItem() {
    if (jugglerObjects.empty()) return nullptr;
    JugglerObject* first = jugglerObjects.front().get();
    jugglerObjects.erase(jugglerObjects.begin());
    holdObjects(true);
    return first;
}

void JuggleHand::catchLow() {
    // A throw is not interrupted: the request is kept and update repeats it. A holding hand goes
    // down even with props in it, while other states need room for another prop.
    if (state == State::THROWING) {
        catchingLow = true;
        return;
    }
    if (state == State::HOLDING) {
        setState(State::CATCHING_LOW);
        setHold(!isEmpty());
        return;
    }
    if (!canCatch()) return;
    catchingLow = true;
    if (state == State::IDLE || state == State::CATCHING) {
        setState(State::CATCHING_LOW);
        setHold(!isEmpty());
    }
}

// --- balancing a club ---

bool JuggleHand::balance() {
    if (isEmpty() || isThrowing()) return false;
    touchPressed = true;
    // Balancing replaces a throw that was still waiting. If the hand is not at rest it goes to
    // HOLDING first, and inititateBalance continues from there.
    doRelease = false;
    doBalance = true;
    if (isReady()) {
        setState(State::BALANCING_1);
        lerpSpeed = getLerpSpeed(4.0f);
    } else {
        setState(State::HOLDING);
    }
    return true;
}

// Takes one step each time a pose is reached: HOLDING, BALANCING_1, BALANCING_2, then the
// hand-over in startBalance. If the props have gone in the meantime, the balance is called off.
void JuggleHand::inititateBalance() {
    if (isEmpty()) {
        doBalance = false;
        return;
    }
    if (state == State::HOLDING) {
        setState(State::BALANCING_1);
        lerpSpeed = getLerpSpeed(5.0f);
    } else if (state == State::BALANCING_1) {
        setState(State::BALANCING_2);
        if (juggler) juggler->setLookAtClub(true);
        lerpSpeed = getLerpSpeed(5.0f);
    } else if (state == State::BALANCING_2) {
        startBalance();
    }
}

void JuggleHand::startBalance() {
    if (!balanceClub) return;
    balanceClub->setEnabled(true);
    JugglerObject* jo = getFirstItem();
    if (jo) {
        jo->catchWithLeft = left;
        if (balancePivot) {
            // The club leaves the hand's list and hangs on the pivot, with its local pose zeroed
            // so that it follows the pivot exactly.
            jo->transform().setParent(balancePivot.get(), false);
            jo->transform().setLocalPosition(glm::vec3(0.0f));
            jo->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
        }
    }
    // The grip and speed are set after this because entering IDLE or HOLDING starts a move at the
    // general hand speed.
    prepareForNext();
    setHold(!isEmpty());
    lerpSpeed = getLerpSpeed(4.0f);
    doRelease = false;
    doBalance = false;
}

}  // namespace game
