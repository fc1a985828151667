/*
 * Runs one character's juggling act, from building the props to reporting every throw, catch and
 * drop. initGame picks the prop template, count and mode, and play then clears the stage, places
 * the character, deals the props and starts the animation. From there the grips report touching
 * props to catchObject, while throws arrive through onPropThrown and onRelease. Much of the act's
 * state lives in the animator's bool parameters: JUGGLE means the act is running, IN_AIR that
 * props are up, and the queries read them back. The prop slots, their count and the template are
 * static, so all characters share them and one act at a time owns them.
 */
#include "simulation/Juggler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "audience/AudioManager.h"
#include "balance/BalancingObject.h"
#include "editor/ConfigSelect.h"
#include "editor/ThrowConfig.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/math/Euler.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/AchievementHandler.h"
#include "game/GameUIHandler.h"
#include "input/ActInput.h"
#include "presentation/PopupDialog.h"
#include "simulation/Grip.h"
#include "simulation/JuggleHand.h"
#include "simulation/JugglerObject.h"
#include "simulation/Util.h"

namespace game {

std::vector<std::function<void()>> Juggler::onCry;
std::vector<std::function<void()>> Juggler::onClear;
// Slots from numberOfObjects upwards may still hold props of an earlier, larger act until
// instantiateObjects destroys them. A slot can also be empty, so loops over the array test each
// entry.
std::array<engine::Ref<JugglerObject>, Juggler::MAX_OBJECTS> Juggler::objects;
int Juggler::numberOfObjects = 0;
engine::Ref<JugglerObject> Juggler::throwObject;

namespace {

int hash(const char* name) {
    return engine::Animator::stringToHash(name);
}

void raise(const std::vector<std::function<void()>>& listeners) {
    const auto copy = listeners;  // a listener may unsubscribe while we call
    for (const auto& l : copy)
        if (l) l();
}

}  // namespace

// WIN and WIN_STATE hash the same text and are therefore equal; one is used as a parameter, the
// other names a state.
Juggler::AnimatorHashes::AnimatorHashes()
    : WIN(hash("Win")),
      RETRY(hash("Retry")),
      CRY(hash("Cry")),
      JUGGLE(hash("Juggle")),
      RESET(hash("Reset")),
      POSE(hash("Pose")),
      FALL_BWD(hash("FallBwd")),
      FALL_FWD(hash("FallFwd")),
      CLAP(hash("Clap")),
      LAUGH(hash("Laugh")),
      IN_AIR(hash("InAir")),
      IDLE(hash("Idle")),
      WIN_STATE(hash("Win")),
      JUMP(hash("Jump")) {}

const Juggler::AnimatorHashes& Juggler::hashes() {
    // Built on the first call and kept for the rest of the run, so each name is hashed once. awake
    // calls this early to have the table ready before the act starts.
    static const AnimatorHashes h;
    return h;
}

// --- animator access ---

bool Juggler::animatorLive() const {
    // A disabled animator may still hold JUGGLE or IN_AIR from before, so isJuggling and inAir
    // require this as well as the parameter.
    return animator && animator->isActiveAndEnabled();
}

void Juggler::setBool(int id, bool value) {
    if (animator) animator->setBool(id, value);
}

// Without an animator every flag reads false, so such a character counts as not juggling, not
// clapping and not fallen.
bool Juggler::getBool(int id) const {
    return animator && animator->getBool(id);
}

void Juggler::setTrigger(int id) {
    if (animator) animator->setTrigger(id);
}

bool Juggler::inState(int layer, const char* name) const {
    return animator && animator->isInState(layer, name);
}

// --- lifecycle ---

void Juggler::awake() {
    // References already set by the scene are kept; the searches only fill the empty ones.
    if (!animator) animator = node().getComponentInChildren<engine::Animator>(true);
    if (!audioSource) audioSource = node().getComponent<engine::AudioSource>();
    if (!clap) clap = node().getComponentInChildren<engine::Collider>(true);
    hashes();
    ikBase = node().find("IK Base");
    if (ikPositions) {
        rightElbow = ikPositions->find("IK/RightElbow");
        leftElbow = ikPositions->find("IK/LeftElbow");
        rightFootBalance = ikPositions->find("IK/RightFootBalance");
        leftFootBalance = ikPositions->find("IK/LeftFootBalance");
    }
    if (balancingObject) ballTransform = &balancingObject->node();
    jugglerTransform = &node();
    // Taken before any act turns the node, because resetPosition returns to this rotation each
    // time.
    startRotation = node().localRotation();
    ui = GameManager::gameUIHandler;
    if (animator) {
        engine::Animator& a = *animator;
        // Animation clips call back by event name. The integer parameter works as a flag: nonzero
        // means skip the trick count for a clap, and standing for stand.
        a.addEventHandler("clapEvent", *this, [this](const engine::AnimationEvent& e) {
            clapEvent(e.intParameter != 0);
        });
        a.addEventHandler("land", *this, [this](const engine::AnimationEvent&) { land(); });
        a.addEventHandler("laugh", *this, [this](const engine::AnimationEvent&) { laugh(); });
        a.addEventHandler("cry", *this, [this](const engine::AnimationEvent&) { cry(); });
        a.addEventHandler("stand", *this,
                          [this](const engine::AnimationEvent& e) { stand(e.intParameter != 0); });
    }
}

void Juggler::onEnable() {
    if (!touchSwipe) touchSwipe = scene().findComponent<TouchSwipe>(true);
    if (audioSource) audioSource->setMute(!GameManager::soundEnabled());
    if (ikPositions && ikBase) {
        // Parented without keeping the world pose and then zeroed, so the IK targets coincide with
        // the base node whatever their pose was before.
        ikPositions->setParent(ikBase.get(), false);
        ikPositions->setLocalPosition(glm::vec3(0.0f));
        ikPositions->setLocalRotation(glm::quat(1, 0, 0, 0));
    }
    if (balancingObject) {
        // The callbacks hold a Ref and test it before each use instead of capturing this.
        engine::Ref<Juggler> self(this);
        balancingObject->subscribeFall(this, [self] {
            if (self) self->onFall();
        });
    }
    if (touchSwipe) {
        engine::Ref<Juggler> self(this);
        touchSwipe->handleInput = [self](glm::vec2 p) { return self && self->handleInput(p); };
        // A swipe is handed to ActInput and not straight to handleSwipe, the same route a tap
        // takes in handleInput.
        touchSwipe->handleSwipe = [self](TouchSwipe::Type t) {
            if (self) ActInput::of(self->scene()).swipe(t);
        };
        touchSwipe->clearInput = [self]() {
            if (self) ActInput::of(self->scene()).clearInput();
        };
    }
}

void Juggler::onDisable() {
    // A character leaving the stage takes its act's dialog with it.
    if (ui && ui->infoPanel) ui->infoPanel->node().setActive(false);
    // The next template counts as new, so the props are rebuilt.
    throwObject = nullptr;
    scene().scheduler().cancelAll(*this);
    // Pairs with the subscription in onEnable, which is made again each time the character is
    // enabled.
    if (balancingObject) balancingObject->unsubscribeFall(this);
}

void Juggler::update() {
    // A pirouette takes precedence over the ride on the ball; canDoPirouette refuses while
    // balancing, so the two do not normally meet.
    if (doPirouette) {
        updatePirouette();
    } else if (isBalancing) {
        updateBalance();
    }
}

// --- choosing the prop and the configuration ---

void Juggler::setJugglerObject(JugglerObject* templateObject) {
    // Compared before throwObject is replaced. The flag stays set until instantiateObjects has
    // rebuilt the props, which may be much later, when play is called.
    newObjects = templateObject != throwObject.get();
    if (newObjects) {
        for (auto& slot : objects) {
            if (JugglerObject* jo = slot.get()) {
                // Deactivated first so that it leaves the physics world before it goes.
                jo->node().setActive(false);
                scene().destroy(jo->node());
            }
            slot = nullptr;
        }
    }
    throwObject = templateObject;
    // Passing null clears the template and, if there was one, its props, and leaves grips and
    // configuration as they were.
    if (!templateObject) return;
    engine::Node* leftBone = nullptr;
    engine::Node* rightBone = nullptr;
    if (animator) {
        leftBone = animator->getBoneTransform(engine::HumanBodyBones::LeftHand);
        rightBone = animator->getBoneTransform(engine::HumanBodyBones::RightHand);
    }
    // The grip paths belong to the template and start at the hand bones, so each kind of prop can
    // be held at its own point. They must be looked up again whenever the template changes.
    leftGrip = leftBone ? leftBone->find(templateObject->leftGripPath) : nullptr;
    rightGrip = rightBone ? rightBone->find(templateObject->rightGripPath) : nullptr;
    if (!leftGrip) engine::log::error("Juggler: no left grip at " + templateObject->leftGripPath);
    if (!rightGrip)
        engine::log::error("Juggler: no right grip at " + templateObject->rightGripPath);
    bindGrips();
    onConfigChanged();
}

// Connects each grip's catch trigger to catchObject. Assigning the handler replaces the previous
// one, so binding the same grip again for every act does not lead to double catches.
void Juggler::bindGrips() {
    engine::Ref<Juggler> self(this);
    auto bind = [&](engine::Node* gripNode, bool left) {
        if (!gripNode) return;
        Grip* grip = gripNode->getComponent<Grip>();
        if (!grip) {
            engine::log::error("Juggler: grip point " + gripNode->path() + " has no Grip");
            return;
        }
        grip->onCatchTriggered = [self, left](JugglerObject& jo, engine::Node& point) {
            if (!self) return;
            // The hands are looked up when the catch happens, not when the grip is bound, so a
            // hand assigned later is still found.
            JuggleHand* hand = left ? self->leftHand.get() : self->rightHand.get();
            JuggleHand* other = left ? self->rightHand.get() : self->leftHand.get();
            self->catchObject(jo, point, hand, other);
        };
    };
    bind(leftGrip.get(), true);
    bind(rightGrip.get(), false);
}

// Chooses the throw configuration, then passes it to camera, template and hands in that order. A
// selected configuration applies only in practice and only for a character that supports it; in
// all other cases throwConfig stays null.
void Juggler::onConfigChanged() {
    throwConfig = nullptr;
    GameManager* gm = GameManager::getInstance();
    if (hasCustomThrowSupport && GameManager::state == GameManager::GameState::PRACTICE && gm &&
        gm->configSelect)
        throwConfig = gm->configSelect->getConfig();
    GameManager::updateCameraHeight(throwConfig.get());
    initThrowConfig();
    resetHandPositions();
}

void Juggler::initThrowConfig() {
    if (!throwObject) return;
    // True when the character has no custom support or the configuration is the default one. Only
    // a supported, non-default configuration gives false.
    const bool reset = !(hasCustomThrowSupport && !GameManager::isDefaultConfig(throwConfig.get()));
    throwObject->initConfig(reset, throwConfig.get());
    for (JuggleHand* hand : {rightHand.get(), leftHand.get()})
        if (hand) hand->initObject(*throwObject);
}

// Puts both hands back and records their world poses as the rest poses. Since these are world
// values, the character must already stand in its place, which is why resetPosition moves the node
// first and reaches this last.
void Juggler::resetHandPositions() {
    if (!rightHand || !leftHand) return;
    rightHand->initMirrorTransforms();
    rightHand->resetPosition();
    leftHand->resetPosition();
    rightPosition = rightHand->node().position();
    rightRotation = rightHand->node().rotation();
    leftPosition = leftHand->node().position();
    leftRotation = leftHand->node().rotation();
}

// --- the act ---

void Juggler::initGame(int count, JugglerObject* templateObject, bool balancing,
                       GameManager::GameState state) {
    // The template comes first because setNumberOfObjects and resetPosition work on the act it
    // sets up. isBalancing must be set before resetPosition, which reads it to decide whether to
    // lift the character onto the ball.
    setJugglerObject(templateObject);
    lerpBall = false;
    setNumberOfObjects(count);
    gameState = state;
    isBalancing = balancing;
    isStanding = true;
    if (ballTransform) ballTransform->setActive(balancing);
    resetPosition();
    if (state == GameManager::GameState::PRACTICE && GameManager::shouldSendAnalytics())
        GameManager::sendAnalytics("Practice",
                                   {{"Name", GameManager::levelName(GameManager::level)}});
}

void Juggler::setNumberOfObjects(int count) {
    // Cleared while the old count still stands, so onClear listeners run before the number
    // changes.
    clear(true);
    numberOfObjects = std::clamp(count, 0, MAX_OBJECTS);
    if (GameManager::trickHandler) {
        GameManager::trickHandler->init(numberOfObjects);
        // Tricks are also prepared for one prop fewer, because evaluateTrick judges the pattern at
        // that count while a club is balanced: four clubs with one balanced are judged as three.
        GameManager::trickHandler->init(numberOfObjects - 1);
    }
}

void Juggler::resetPosition() {
    node().setLocalPosition(glm::vec3(0.0f));
    node().setLocalRotation(startRotation);
    if (isBalancing) {
        // The lift follows the node's own up axis, so it must come after the start rotation has
        // been restored.
        node().setLocalPosition(node().localPosition() + node().up() * BALL_HEIGHT);
    } else if (engine::Node* parent = node().parent()) {
        parent->setLocalRotation(glm::quat(1, 0, 0, 0));
    }
    if (balanceBody && !isBalancing) balanceBody->setLocalPosition(glm::vec3(0.0f));
    onConfigChanged();
}

// Starts or restarts the act. Clearing comes first, then placement, because the hands' rest poses
// depend on it, then the JUGGLE flag, then the props. The ball is released last, so it stays
// kinematic while the props are being dealt.
void Juggler::play(bool stopClip) {
    // Practice acts are kept as recordings; demonstrations and challenges are not.
    ActInput::of(scene()).actStarting(gameState == GameManager::GameState::PRACTICE);
    pregame = true;
    if (engine::Node* parent = node().parent()) parent->setLocalRotation(glm::quat(1, 0, 0, 0));
    clear(stopClip);
    if (gameState != GameManager::GameState::SHOW_PATTERNS) {
        if (rightHand) rightHand->setSpeed(4.0f);
        if (leftHand) leftHand->setSpeed(4.0f);
    }
    isStanding = true;
    if (ballTransform) ballTransform->setActive(isBalancing);
    resetPosition();
    enableJuggling(true);
    instantiateObjects();
    if (isBalancing) resetBallPosition(false);
    GameManager::onPlay();
}

// Brings the slots in line with the count and deals the props to alternate hands. With an
// unchanged template the existing copies are reused and only the surplus is destroyed: going from
// five props to three removes slots 3 and 4 and keeps 0 to 2.
void Juggler::instantiateObjects() {
    if (!throwObject || !rightHand || !leftHand) return;
    for (int i = newObjects ? 0 : numberOfObjects; i < MAX_OBJECTS; ++i) {
        if (JugglerObject* jo = objects[i].get()) {
            jo->node().setActive(false);
            scene().destroy(jo->node());
        }
        objects[i] = nullptr;
    }
    newObjects = false;
    const bool demo = gameState == GameManager::GameState::SHOW_PATTERNS;
    for (int i = 0; i < numberOfObjects; ++i) {
        if (!objects[i]) {
            engine::Node& copy =
                scene().instantiate(throwObject->node(), GameManager::referenceTransform.get());
            copy.setName("jo_" + std::to_string(i));
            JugglerObject* jo = copy.getComponent<JugglerObject>();
            if (jo && jo->type == JugglerObject::Type::BALL && jo->rotating) {
                const glm::vec3 euler(Util::getRandomFloat() * 360.0f,
                                      Util::getRandomFloat() * 360.0f,
                                      Util::getRandomFloat() * 360.0f);
                // Only balls marked as rotating get a random orientation, so that several of them
                // do not look identical.
                copy.setRotation(engine::fromEuler(euler));
            }
            objects[i] = jo;
        }
        JugglerObject* jo = objects[i].get();
        if (!jo) continue;
        jo->init();
        // Even slots go left and odd ones right, unless the right hand starts, which swaps them.
        // Three props with startLeft give slots 0 and 2 to the left and 1 to the right.
        // Demonstrations ignore startLeft and begin on the left.
        const bool toRight = ((i % 2) == 1) != (!startLeft && !demo);
        if (toRight) {
            rightHand->takeObject(*jo, *rightGrip);
        } else {
            leftHand->takeObject(*jo, *leftGrip);
        }
    }
}

// Moves one prop from the fuller hand to the other. With three props, two left and one right
// become one left and two right. Equal hands, as with an even count, change nothing. startLeft
// remembers the choice for the next deal.
void Juggler::switchStartingHand() {
    const int right = rightHand->getObjectCount();
    const int left = leftHand->getObjectCount();
    if (right < left) {
        startLeft = false;
        rightHand->takeObject(*leftHand->getFirstItem(), *rightGrip);
    } else if (left < right) {
        startLeft = true;
        leftHand->takeObject(*rightHand->getFirstItem(), *leftGrip);
    }
}

void Juggler::quit() {
    ActInput::of(scene()).actEnded();
    if (balancingObject && balancingObject->sphereCollider)
        balancingObject->sphereCollider->setEnabled(false);
    // All slots are covered, not just the current count, since surplus props of an earlier act may
    // still be there. The props are only deactivated, so their slots stay filled.
    for (int i = 0; i < MAX_OBJECTS; ++i)
        if (JugglerObject* jo = objects[i].get()) jo->node().setActive(false);
    // Must run before isBalancing is reset, because clear sends the ball home only while that flag
    // is set.
    clear(true);
    numberOfObjects = 0;
    if (ballTransform) ballTransform->setActive(false);
    isBalancing = false;
    enableJuggling(false);
    if (audioSource) audioSource->stop();
    node().setPosition(glm::vec3(0.0f));
}

// Returns the act to its neutral state without touching the prop count, the template or the JUGGLE
// flag, which callers set themselves. stopClip decides whether a playing sound is cut off too.
void Juggler::clear(bool stopClip) {
    const AnimatorHashes& h = hashes();
    // A value of 1 means the spin is complete, so isPirouetteComplete holds between pirouettes.
    spinLerpPosition = 1.0f;
    droppedByFullHand_ = false;
    doPirouette = false;
    isBalancingClub = false;
    lookAtClub_ = false;
    lerpBall = false;
    ballReturning_ = false;
    isStanding = true;
    // Animator parameters are touched only while the character is active in the scene; the fields
    // above are reset either way.
    if (node().activeInHierarchy()) {
        setTrigger(h.RESET);
        for (int id : {h.WIN, h.FALL_BWD, h.FALL_FWD, h.RETRY, h.CRY, h.IN_AIR}) setBool(id, false);
    }
    if (rightHand) rightHand->clear();
    if (leftHand) leftHand->clear();
    if (isBalancing) resetBallPosition(true);
    if (stopClip && audioSource) audioSource->stop();
    clearInput(true);
    clearInput(false);
    if (GameManager::trickHandler) GameManager::trickHandler->clear();
    // Raised last so that listeners find hands, input and tricks already reset.
    raise(onClear);
}

void Juggler::stopJuggling() {
    // Makes repeated calls harmless: winAnimation and failAnimation both come through here,
    // possibly after the act has already stopped.
    if (!isJuggling()) return;
    // Also ends a club balance, since setLookAtClub(false) drops isBalancingClub.
    setLookAtClub(false);
    enableJuggling(false);
    setBool(hashes().IN_AIR, false);
    if (rightHand) rightHand->setCatchAll();
    if (leftHand) leftHand->setCatchAll();
    if (isBalancing && !hasFallen()) stopBalancing();
}

void Juggler::winAnimation() {
    stopJuggling();
    // WIN, CRY and RETRY are bools, not triggers, so they stay set until the next clear lowers
    // them.
    setBool(hashes().WIN, true);
    AudioManager::playOneShot(AudioManager::COMPLETE);
}

void Juggler::failAnimation(bool cryToo) {
    stopJuggling();
    setBool(cryToo ? hashes().CRY : hashes().RETRY, true);
}

void Juggler::pose() {
    setTrigger(hashes().POSE);
}

void Juggler::playFanfare() {
    AudioManager::playOneShot(AudioManager::START, audioSource.get());
}

void Juggler::enableJuggling(bool enable) {
    setBool(hashes().JUGGLE, enable);
}

void Juggler::enableRetry(bool enable) {
    setBool(hashes().RETRY, enable);
}

void Juggler::doCatch() {
    if (rightHand) rightHand->setCatchAll();
    if (leftHand) leftHand->setCatchAll();
}

void Juggler::Hold() {
    if (rightHand) rightHand->Hold();
    if (leftHand) leftHand->Hold();
}

JuggleHand* Juggler::getHand(bool left) const {
    return left ? leftHand.get() : rightHand.get();
}

void Juggler::clearInput() {
    clearInput(true);
    clearInput(false);
}

void Juggler::clearInput(bool left) {
    if (JuggleHand* hand = getHand(left)) hand->touchUp();
    // CLAP stays true from doClap until input is cleared, so this is what ends a clap. catchObject
    // refuses props as long as it is set.
    if (node().activeInHierarchy()) setBool(hashes().CLAP, false);
}

// --- taps and swipes ---

bool Juggler::handleInput(float x, float y) {
    // Ignores taps in the outermost 55 units of y. On a screen 800 high the limit is 745, so a tap
    // at 750 is passed on and one at 745 is still considered.
    if (y > static_cast<float>(input().screenHeight()) - 55.0f) return false;
    // Before the first throw a tap may switch hands, and afterwards it may clap, which needs empty
    // hands. In between, the tap is left for others.
    if (!pregame && !handsEmpty()) return false;
    if (!touchJuggler(x, y)) return false;
    ActInput::of(scene()).tap();
    return true;
}

void Juggler::tapCharacter() {
    if (pregame) {
        switchStartingHand();
    } else {
        doClap();
    }
}

bool Juggler::touchJuggler(float x, float y) const {
    if (!clap) return false;
    // The body collider alone: the stage's bounds or a prop in front of the character must
    // not hide it.
    engine::RaycastHit hit;
    return clap->raycast(GameManager::getRay(x, y), 10.0f, hit);
}

void Juggler::handleSwipe(TouchSwipe::Type type) {
    switch (type) {
        case TouchSwipe::Type::DOWN:
            pirouette(false);
            break;
        case TouchSwipe::Type::DOUBLE:
            pirouette(true);
            break;
        case TouchSwipe::Type::LEFT:
            balanceClub(true);
            break;
        case TouchSwipe::Type::RIGHT:
            balanceClub(false);
            break;
        case TouchSwipe::Type::UP:
            break;
    }
}

// --- catches and releases ---

void Juggler::catchObject(JugglerObject& jo, engine::Node& grip, JuggleHand* hand,
                          JuggleHand* otherHand) {
    // No catch during a clap or a pirouette, when the hands are busy with the animation, nor
    // outside a running act.
    if (!hand || isClapping() || !isJuggling() || doPirouette) return;
    if (!hand->catchObject(jo, grip)) return;
    onPropCaught(jo, hand->left);
    // Tested after the hand has accepted the prop. When the last one is held, IN_AIR drops, and
    // with it isPlaying and the permission to pirouette.
    if (isHoldingAll()) setBool(hashes().IN_AIR, false);
    GameManager::onCatch(numberOfObjects, otherHand);
}

void Juggler::catchLow(bool left) {
    // The flag names the throwing side: catchLow(true) prepares the right hand.
    if (JuggleHand* other = getHand(!left)) other->catchLow();
}

namespace {

// Identifies a prop by its slot, compared by address, so two equal balls remain distinct in the
// siteswap record. Returns -1 for a prop that is in no slot.
int propNumber(const JugglerObject& jo, const engine::Ref<JugglerObject>* objects, int count) {
    for (int i = 0; i < count; ++i)
        if (objects[i].get() == &jo) return i;
    return -1;
}

}  // namespace

void Juggler::onPropThrown(const JugglerObject& jo, bool left) {
    // Stamped before the early return, because followThrough needs it in demonstrations too, where
    // no siteswap is recorded. It uses game time, while the siteswap gets the real time of the
    // step.
    releasedAt_[left ? 1 : 0] = time().time();
    TrickHandler* tricks = GameManager::trickHandler.get();
    if (!tricks || gameState == GameManager::GameState::SHOW_PATTERNS) return;
    tricks->siteswap.onThrow(propNumber(jo, objects.data(), MAX_OBJECTS), left,
                             time().stepRealtime());
}

void Juggler::onPropCaught(const JugglerObject& jo, bool left) {
    TrickHandler* tricks = GameManager::trickHandler.get();
    if (!tricks || gameState == GameManager::GameState::SHOW_PATTERNS) return;
    tricks->siteswap.onCatch(propNumber(jo, objects.data(), MAX_OBJECTS), left,
                             time().stepRealtime());
}

void Juggler::onRelease(TrickHandler::ThrowType type, bool left) {
    // Throws are judged as tricks only under the default configuration; a custom one still
    // animates but scores nothing here.
    if (GameManager::isDefaultConfig(throwConfig.get())) evaluateTrick(type, left);
    // A low throw on its own does not mark the props as up.
    if (type != TrickHandler::ThrowType::LOW && !getBool(hashes().IN_AIR))
        setBool(hashes().IN_AIR, true);
    pregame = false;
    if (ui) ui->onRelease();
}

void Juggler::evaluateTrick(TrickHandler::ThrowType type, bool left) {
    if (gameState == GameManager::GameState::SHOW_PATTERNS) return;
    TrickHandler* tricks = GameManager::trickHandler.get();
    if (!tricks) return;
    // A challenge shows its own catch target on the stage; everywhere else the streak
    // shows at every 25.
    const AchievementHandler* challenge =
        GameManager::isChallenge() ? GameManager::getAchievement() : nullptr;
    const int minimum = challenge ? challenge->minimumCatches : 25;
    const bool flats = leftHand && leftHand->getFlats();
    // The throw is added first so that the evaluation below includes it.
    tricks->addThrow(type, left);
    if (lookAtClub_) {
        // While the gaze is on a balanced club, that club is left out and the rest judged as a
        // pattern of its own. If nothing matches, the full count is tried below.
        const TrickHandler::TrickType trick =
            tricks->evaluateTrick(numberOfObjects - 1, left, type, flats);
        if (trick != TrickHandler::TrickType::Undefined) {
            tricks->countTrick(trick, minimum);
            return;
        }
    }
    tricks->countTrick(tricks->evaluateTrick(numberOfObjects, left, type, flats), minimum);
}

// Must be called before onDropped, which clears both hands and so loses the answer. Low throws
// never count as lost to a full hand.
void Juggler::noteDrop(const JugglerObject& prop) {
    if (!isJuggling()) return;
    const JuggleHand* to = getHand(prop.catchWithLeft);
    droppedByFullHand_ = !prop.low && to && !to->isEmpty();
}

void Juggler::onDropped() {
    if (!isJuggling()) return;
    clearHands(0.0f);
    GameManager::onDropped();
}

// Makes the props fall. Without force this is an ordinary drop and needs a running act; with force
// it is for the moments after one, when the character has fallen or is in the Win state.
void Juggler::clearHands(float force) {
    if (force <= 0.0f) {
        if (!isJuggling()) return;
    } else if (!hasFallen() && !inState(0, "Win")) {
        return;
    }
    for (int i = 0; i < numberOfObjects; ++i)
        if (JugglerObject* jo = objects[i].get()) jo->drop(std::max(force, 0.0f), i);
    if (rightHand) rightHand->clear();
    if (leftHand) leftHand->clear();
}

// --- special moves ---

bool Juggler::canDoPirouette() const {
    if (isBalancing || isBalancingClub || doPirouette) return false;
    for (const JuggleHand* hand : {rightHand.get(), leftHand.get()})
        if (hand && hand->isThrowing()) return false;
    return getBool(hashes().IN_AIR) && isJuggling();
}

void Juggler::pirouette(bool isDouble) {
    if (!canDoPirouette()) return;
    if (gameState != GameManager::GameState::SHOW_PATTERNS && GameManager::trickHandler)
        GameManager::trickHandler->pirouette(isDouble, numberOfObjects);
    doPirouette = true;
    isDoublePirouette = isDouble;
    if (engine::Node* parent = node().parent()) parent->setLocalRotation(glm::quat(1, 0, 0, 0));
    spinLerpPosition = 0.0f;
}

// Advances the spin and turns the parent, not this node, so the character's own rotation is
// untouched. At the default speed of 2.75 a single turn takes about 0.36 seconds and a double, at
// half the rate, about 0.73.
void Juggler::updatePirouette() {
    const float d = isDoublePirouette ? 2.0f : 1.0f;
    spinLerpPosition += time().deltaTime() * spinSpeed / d;
    const float t = std::clamp(spinLerpPosition, 0.0f, 1.0f);
    // Smoothstep easing, slow at both ends and fastest in the middle. A quarter of the way through
    // a single turn, t = 0.25 gives 0.156, or about 56 degrees.
    const float angle = (isDoublePirouette ? 720.0f : 360.0f) * (3.0f * t * t - 2.0f * t * t * t);
    engine::Node* parent = node().parent();
    if (parent) parent->setLocalEulerAngles(glm::vec3(0.0f, -angle, 0.0f));
    if (isPirouetteComplete()) {
        // Set back exactly, so no rounding remains in the parent's rotation for the next move.
        if (parent) parent->setLocalRotation(glm::quat(1, 0, 0, 0));
        doPirouette = false;
    }
}

void Juggler::doClap() {
    if (handsEmpty() && !doPirouette) setBool(hashes().CLAP, true);
}

void Juggler::clapEvent(bool skip) {
    AudioManager::playOneShot(AudioManager::CLAP, audioSource.get());
    if (!skip && GameManager::trickHandler) GameManager::trickHandler->clap(numberOfObjects);
}

bool Juggler::canBalanceClub() const {
    // The left hand's balanceClub decides for both sides.
    return throwObject && throwObject->type == JugglerObject::Type::CLUB && leftHand &&
           leftHand->balanceClub && !isBalancingClub && !doPirouette;
}

void Juggler::balanceClub(bool left) {
    if (!canBalanceClub()) return;
    JuggleHand* hand = getHand(left);
    // The hand may refuse, and then nothing has changed yet. Only after it agrees are the flags
    // set and the trick counted.
    if (!hand || !hand->balance()) return;
    isBalancingClub = true;
    setBool(hashes().IN_AIR, true);
    if (ui) ui->onRelease();
    pregame = false;
    if (gameState != GameManager::GameState::SHOW_PATTERNS) {
        if (GameManager::trickHandler) GameManager::trickHandler->balance(numberOfObjects);
        evaluateTrick(TrickHandler::ThrowType::BALANCE, left);
    }
}

void Juggler::setLookAtClub(bool look) {
    lookAtClub_ = look;
    if (!look) isBalancingClub = false;
}

void Juggler::setInAir() {
    setBool(hashes().IN_AIR, true);
}

// --- animation events ---

void Juggler::land() {
    AudioManager::playOneShot(AudioManager::FALL, audioSource.get());
}

void Juggler::laugh() {
    // The clip's event can arrive after a new act has begun, and then it is ignored; cry has the
    // same guard.
    if (isJuggling()) return;
    setTrigger(hashes().LAUGH);
    AudioManager::playOneShot(AudioManager::LAUGH, audioSource.get());
}

void Juggler::cry() {
    if (!isJuggling()) raise(onCry);
}

// --- queries ---

ThrowConfig* Juggler::getThrowConfig() const {
    return throwConfig.get();
}
JugglerObject* Juggler::getItem() const {
    return throwObject.get();
}

bool Juggler::isJuggling() const {
    return getBool(hashes().JUGGLE) && animatorLive();
}

bool Juggler::inAir() const {
    return getBool(hashes().IN_AIR) && animatorLive();
}

// Demonstrations never count as playing. A balanced club does, even with IN_AIR down.
bool Juggler::isPlaying() const {
    if (gameState == GameManager::GameState::SHOW_PATTERNS) return false;
    return isBalancingClub || getBool(hashes().IN_AIR);
}

bool Juggler::hasFallen() const {
    return getBool(hashes().FALL_BWD) || getBool(hashes().FALL_FWD);
}

bool Juggler::isClapping() const {
    return getBool(hashes().CLAP);
}

int Juggler::getNumberOfObjectsInHands() const {
    int n = 0;
    for (const JuggleHand* hand : {rightHand.get(), leftHand.get()})
        if (hand) n += hand->getObjectCount();
    return n;
}

// With a count of zero and empty hands this is true.
bool Juggler::isHoldingAll() const {
    return getNumberOfObjectsInHands() == numberOfObjects;
}

bool Juggler::handsEmpty() const {
    return (!rightHand || rightHand->isEmpty()) && (!leftHand || leftHand->isEmpty());
}

JugglerObject* Juggler::getObject(int i) const {
    // Checked against the array size, not the current count, so a surplus slot can still be read.
    if (i < 0 || i >= MAX_OBJECTS) return nullptr;
    return objects[i].get();
}

// Considers only props in free flight towards this hand that are already falling. With one rising
// at 1.0 and two falling at 1.5 and 1.2, it returns the slot of the one at 1.2. Equal heights go
// to the lower slot.
int Juggler::getMinY(bool left) const {
    int best = -1;
    float bestY = std::numeric_limits<float>::infinity();
    for (int i = 0; i < numberOfObjects; ++i) {
        const JugglerObject* jo = objects[i].get();
        if (!jo || !jo->isInAir() || !jo->rb || jo->rb->isKinematic() || jo->low) continue;
        if (jo->catchWithLeft != left || jo->rb->velocity().y >= 0.0f) continue;
        const float y = jo->rb->worldCenterOfMass().y;
        if (y < bestY) {
            bestY = y;
            best = i;
        }
    }
    return best;
}

bool Juggler::anyItems(bool left) const {
    if (!isJuggling() || !getBool(hashes().IN_AIR)) return false;
    for (int i = 0; i < numberOfObjects; ++i) {
        const JugglerObject* jo = objects[i].get();
        // Unlike getMinY, rising and low props count here as well.
        if (jo && jo->isInAir() && jo->catchWithLeft == left) return true;
    }
    return false;
}

// A rising prop counts with its apex, so the gaze goes ahead to where it will turn; a falling one
// counts with its present height. The highest result wins and never falls below 1.6.
float Juggler::getLookAtHeight() const {
    float height = 1.6f;
    const float base = node().position().y;
    for (int i = 0; i < numberOfObjects; ++i) {
        const JugglerObject* jo = objects[i].get();
        if (!jo || !jo->rb || jo->rb->isKinematic()) continue;
        const float apex = jo->height;
        const float y =
            jo->rb->velocity().y > 0.0f ? apex : std::min(jo->node().position().y, apex);
        height = std::max(height, 0.9f * y - base);
    }
    // Small differences are ignored so that low patterns do not make the head nod. From a base of
    // 0, an apex of 1.9 gives 1.71 and snaps back to 1.6, while 2.5 gives 2.25 and is kept.
    if (std::abs(height - 1.6f) < 0.2f) height = 1.6f;
    return height;
}

float Juggler::followThrough(bool left) const {
    const double since = time().time() - releasedAt_[left ? 1 : 0];
    // A negative stamp means the hand has not released anything yet, and a negative difference
    // that the clock stands before the stamp; both give no lift.
    if (releasedAt_[left ? 1 : 0] < 0.0 || since < 0.0 || since >= FOLLOW_SECONDS) return 0.0f;
    // Half a sine wave: zero at the release, the full 0.05 at 0.11 seconds, and back to zero at
    // 0.22, so the hand leaves and rejoins its path without a jump.
    return FOLLOW_LIFT * std::sin(3.14159265f * static_cast<float>(since) / FOLLOW_SECONDS);
}

float Juggler::getLookAtSide() const {
    // The prop the gaze rises to (the highest by the same measure), sideways from the
    // character along the stage's lateral axis; none above the resting gaze: straight ahead.
    const engine::Node* ref = GameManager::referenceTransform.get();
    const glm::vec3 right = ref ? ref->right() : glm::vec3(1.0f, 0.0f, 0.0f);
    const float base = node().position().y;
    // Matches getLookAtHeight, whose resting 1.6 plus the ignored 0.2 makes 1.8. The gaze
    // therefore turns sideways only for a prop that also lifts it.
    float highest = 1.8f, side = 0.0f;
    for (int i = 0; i < numberOfObjects; ++i) {
        const JugglerObject* jo = objects[i].get();
        if (!jo || !jo->rb || jo->rb->isKinematic()) continue;
        const float apex = jo->height;
        const float y =
            jo->rb->velocity().y > 0.0f ? apex : std::min(jo->node().position().y, apex);
        if (0.9f * y - base <= highest) continue;
        highest = 0.9f * y - base;
        side = glm::dot(jo->node().position() - node().position(), right);
    }
    // Limits the turn for wide throws: a prop 0.9 to the side counts as 0.6.
    return std::clamp(side, -0.6f, 0.6f);
}

}  // namespace game
