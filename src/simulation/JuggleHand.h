#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "simulation/JugglerObject.h"
#include "tricks/TrickHandler.h"

namespace engine {
class Node;
class Animator;
class AudioSource;
}  // namespace engine

namespace game {

class DefaultThrow;
class DynamicRotation;
class MirrorTransform;
class ThrowConfig;
class Juggler;
class AnimatorReference;

// One of the character's hands: a state machine that moves the hand target between poses,
// holds props, throws them with the throw chosen for the command and catches what comes
// down to it. Every state names a target pose; entering it starts an interpolation there,
// and reaching it decides what happens next.
class JuggleHand : public engine::Component {
  public:
    enum class State {
        IDLE = 0,
        HOLDING = 1,
        CATCHING = 2,
        CATCHING_LOW = 3,
        THROWING_LOW = 4,
        FOLLOW = 5,
        THROWING = 6,
        BALANCING_1 = 7,
        BALANCING_2 = 8,
        SPINNING = 9,
        LERP = 10
    };

    // One prop of a multiplex: its kind of throw and its seconds in the air (0: the throw's
    // own height).
    struct Member {
        TrickHandler::ThrowType type = TrickHandler::ThrowType::CROSS;
        float flightSeconds = 0.0f;
    };
    // Indices into throwActions.
    static constexpr int LOW = 0;
    static constexpr int CROSS = 1;
    static constexpr int SAME = 2;

    State state = State::HOLDING;
    std::vector<engine::Ref<engine::Node>> grips;  // grip slots; slot 0 is the catching point
    bool left = false;
    bool catchingLow = false;
    engine::Ref<MirrorTransform> followTransform;
    engine::Ref<MirrorTransform> spinTransform;
    engine::Ref<MirrorTransform> startBalanceTransform;
    engine::Ref<MirrorTransform> balanceTransform;
    engine::Ref<MirrorTransform> holdTransform;
    engine::Ref<MirrorTransform> idleTransform;
    engine::Ref<engine::Node> balancePivot;
    engine::Ref<DynamicRotation> catchDynamic;
    engine::Ref<AnimatorReference> animatorRef;
    engine::Ref<Juggler> juggler;
    float lerpSpeed = 0.0f;     // fractions of the move per second
    float handSpeed = 3.0f;     // metres per second
    float lerpPosition = 1.0f;  // 0..1
    engine::Ref<engine::Node> lerpStart;
    engine::Ref<engine::Node> lerpEnd;
    bool isReleasing = false;
    std::vector<engine::Ref<JugglerObject>> jugglerObjects;  // in the order caught
    bool doRelease = false;
    bool doBalance = false;
    bool touchPressed = false;
    bool emptied = false;
    engine::Ref<JugglerObject> catchingObject;
    std::array<engine::Ref<DefaultThrow>, 3> throwActions;
    engine::Ref<MirrorTransform> flatThrow;
    bool doFlats = false;
    engine::Ref<DefaultThrow> currentThrow;
    engine::Ref<DefaultThrow> nextThrow;
    bool low = false;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::Node> handTransform;
    bool catchAll = false;
    bool catchMultiplex = false;
    JugglerObject::Type itemType = JugglerObject::Type::UNDEFINED;
    int HOLD = 0;  // id of "LeftHold" or "RightHold"
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Component> balanceClub;  // this hand's BalanceClub, if it can balance
    glm::vec3 rotationOffset{0.0f};              // Euler degrees
    float catchingSpeed = 0.0f;                  // m/s
    float throwFlight = 0.0f;  // seconds in the air asked of the pending throw; 0 = its height
    std::vector<Member> multiplexMembers;  // the pending multiplex of throwMultiplex

    // --- set-up ---
    void init();
    void initObject(JugglerObject& jo);
    void initPositions(ThrowConfig* config);
    void initThrows(ThrowConfig* config);
    void initMirrorTransforms();
    void resetPosition();
    void clear();

    // --- commands ---
    // `flightSeconds` above 0 asks this throw to stay that long in the air instead of flying
    // to the height setting (a siteswap's throw); low passes keep their own flight.
    void throwObject(TrickHandler::ThrowType type, float pressure, float flightSeconds = 0.0f);
    // Lets go of the held props together, each as its member says (a siteswap's [43]), from
    // the first member's pose; ignored while the hand is busy.
    void throwMultiplex(const std::vector<Member>& members);
    // The hand takes props while it holds others, for the multiplex it is gathering.
    void gather() { catchMultiplex = true; }
    void touchUp();
    void setCatchAll();
    bool balance();
    void catchLow();
    void Hold();
    void setState(State state);
    void setHold(bool enable);
    void setSpeed(float speed) { handSpeed = speed; }
    bool catchObject(JugglerObject& jo, engine::Node& parent);
    void takeObject(JugglerObject& jo, engine::Node& parent);
    JugglerObject* getFirstItem();

    // --- queries ---
    bool isEmpty() const { return jugglerObjects.empty(); }
    int getObjectCount() const { return static_cast<int>(jugglerObjects.size()); }
    bool holds(const JugglerObject& jo) const;
    bool canCatch() const { return catchAll || catchMultiplex || isEmpty(); }
    bool willCatch(const JugglerObject& jo) const;
    bool isCatching() const { return state == State::CATCHING || state == State::CATCHING_LOW; }
    bool isCatchingLow() const { return catchingLow || state == State::CATCHING_LOW; }
    bool isThrowing() const;
    bool isReady() const { return state == State::HOLDING && lerpPosition >= 1.0f; }
    bool hasEmptied() const { return emptied; }
    bool getCatchAll() const { return catchAll; }
    bool getFlats() const { return doFlats; }
    DefaultThrow* getCurrentThrow() const;
    bool isJuggling() const;
    static float getLerpSpeed(float speed, const glm::vec3& from, const glm::vec3& to);
    float getLerpSpeed(float speed) const;
    // Seconds until a falling prop comes down to this hand's catching height, and where
    // along the stage it is then: a prop is followed by its centre of mass.
    float calcTimeToImpact(const JugglerObject& jo) const;
    float calcTargetPosition(const JugglerObject& jo, float t) const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

  private:
    void setTransition(const MirrorTransform& pose);
    void setNextTransform(const glm::vec3& position, const glm::quat& rotation);
    void lerp();
    void updateLerpPosition();
    void onStateReady();
    void onHoldReady();
    void prepareForNext();
    void prepareThrow(DefaultThrow* model);
    bool shouldRelease() const;
    bool shouldOpenHand() const;
    bool willEmpty() const;
    bool isReadyToCatch() const;
    JugglerObject* findObjectToCatch(bool left) const;
    void initiateCatch(JugglerObject& jo);
    void holdObjects(bool immediate);
    void waitAndRelease(DefaultThrow* next);
    void releaseObject(DefaultThrow& model);
    void releaseMembers(bool shouldRotate);
    DefaultThrow* modelFor(TrickHandler::ThrowType type) const;
    void inititateBalance();
    void startBalance();
    void enterPose(const MirrorTransform* pose);
    // What entering the catching and throwing states does beyond taking up a pose.
    void enterCatching(DefaultThrow* current);
    void enterThrowing(DefaultThrow& current);
    void finishRelease();
    void switchCollidersOff(JugglerObject& jo) const;
    glm::vec3 gripLocalPosition(int slot) const;
    float jugglerY() const;
};

}  // namespace game
