#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/AnimatorIKReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "game/GameManager.h"
#include "input/TouchSwipe.h"
#include "simulation/PropCount.h"
#include "tricks/TrickHandler.h"

namespace engine {
class Animator;
class AudioSource;
class AudioClip;
}  // namespace engine

namespace game {

class BalancingObject;
class JuggleHand;
class JugglerObject;
class ThrowConfig;
class GameUIHandler;

// The juggling character: owns the act. Builds the props from the chosen template,
// deals them to the hands, turns taps and swipes into special moves, wires the grip
// volumes to the catch logic and reports releases, catches and drops to the game.
class Juggler : public engine::Component, public engine::AnimatorIKReceiver {
  public:
    // Identifiers of the animation parameters and states the controller must provide.
    struct AnimatorHashes {
        int WIN, RETRY, CRY, JUGGLE, RESET, POSE, FALL_BWD, FALL_FWD, CLAP, LAUGH, IN_AIR;
        int IDLE, WIN_STATE, JUMP;
        AnimatorHashes();
    };

    static constexpr float BALL_HEIGHT = 0.9774806f;  // metres: the ball's top above the floor
    static constexpr int MAX_OBJECTS = MAX_PROPS;

    // --- static events and registry ---
    static std::vector<std::function<void()>> onCry;    // raised by the cry animation event
    static std::vector<std::function<void()>> onClear;  // raised at the end of clear
    static std::array<engine::Ref<JugglerObject>, MAX_OBJECTS> objects;
    static int numberOfObjects;
    static engine::Ref<JugglerObject> throwObject;
    static const AnimatorHashes& hashes();

    // --- scene content and state ---
    float lookUpInPirouette = 0.0f;  // gaze height (m) during a pirouette; <= 0 follows the props
    bool doPirouette = false;
    bool isDoublePirouette = false;
    float spinSpeed = 2.75f;        // turns per second of game time (single pirouette)
    float spinLerpPosition = 1.0f;  // 0..1
    float adjustedHeight = 1.0f;    // metres: the character's reference height
    bool isBalancingClub = false;
    engine::AnimationCurve throwSpeed;  // 0..1 → factor of the wind-up speed
    engine::AnimationCurve catchSpeed;  // 0..1 → factor of the move to the hold pose
    engine::Ref<engine::Animator> animator;
    bool hasCustomThrowSupport = true;
    std::shared_ptr<const engine::AudioClip> ohSound;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<JuggleHand> rightHand, leftHand;
    engine::Ref<engine::Node> ikPositions;
    engine::Ref<engine::Node> ikBase;
    engine::Ref<engine::Node> rightElbow, leftElbow;
    engine::Ref<engine::Node> rightGrip, leftGrip;
    engine::Ref<engine::Node> rightFoot, leftFoot, spinRightFoot;
    float ikWeightSpeed = 4.0f;  // per second
    float ikWeightsFeet = 1.0f;  // 0..1
    engine::Ref<engine::Node> leftFootBalance, rightFootBalance;
    glm::quat startRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Ref<BalancingObject> balancingObject;
    // On the ball the body sinks this far (metres) into bent knees, so that the feet can
    // reach down the ball's curve; scene content, with the node that sinks.
    float balanceCrouch = 0.0f;
    engine::Ref<engine::Node> balanceBody;
    engine::Ref<engine::Node> ballTransform;
    bool isBalancing = false;
    bool lerpBall = false;
    bool isStanding = true;
    glm::vec3 balancePositionRight{0.0f}, balancePositionLeft{0.0f};
    glm::quat balanceRotationRight{1, 0, 0, 0}, balanceRotationLeft{1, 0, 0, 0};
    GameManager::GameState gameState = GameManager::GameState::PRACTICE;
    engine::Ref<engine::Collider> clap;  // the body collider that taps must hit
    engine::Ref<engine::Node> jugglerTransform;
    bool newObjects = false;
    bool pregame = true;
    bool startLeft = true;
    engine::Ref<ThrowConfig> throwConfig;
    engine::Ref<GameUIHandler> ui;
    glm::vec3 rightPosition{0.0f}, leftPosition{0.0f};
    glm::quat rightRotation{1, 0, 0, 0}, leftRotation{1, 0, 0, 0};
    glm::vec3 rightStartPosition{0.0f}, leftStartPosition{0.0f};
    glm::quat rightStartRotation{1, 0, 0, 0}, leftStartRotation{1, 0, 0, 0};
    float handLerpPosition = 1.0f;
    engine::Ref<TouchSwipe> touchSwipe;

    // --- lifecycle ---
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onAnimatorIK(int layerIndex) override;

    // --- act ---
    void initGame(int count, JugglerObject* templateObject, bool balancing,
                  GameManager::GameState state);
    void play(bool stopClip);
    void quit();
    void clear(bool stopClip);
    void setJugglerObject(JugglerObject* templateObject);
    void setNumberOfObjects(int count);
    void onConfigChanged();
    ThrowConfig* getThrowConfig() const;
    void stopJuggling();
    void winAnimation();
    void failAnimation(bool cry);
    void pose();
    void playFanfare();
    void enableJuggling(bool enable);
    void enableRetry(bool enable);
    void doCatch();
    void Hold();
    JuggleHand* getHand(bool left) const;
    void clearInput();
    void clearInput(bool left);
    bool handleInput(float x, float y);
    bool handleInput(glm::vec2 screenPosition) {
        return handleInput(screenPosition.x, screenPosition.y);
    }
    void handleSwipe(TouchSwipe::Type type);
    void catchLow(bool left);
    void onRelease(TrickHandler::ThrowType type, bool left);
    // A prop leaves or reaches a hand: the siteswap readout hears of it.
    void onPropThrown(const JugglerObject& jo, bool left);
    // The drawn hand follows through after a throw: it rises a little past the hand's own
    // path and settles back, FOLLOW_SECONDS of game time long. Metres above the path for the
    // left or right hand now; 0 outside a follow-through. The hand object, and with it the
    // catch, keeps its path.
    float followThrough(bool left) const;
    static constexpr float FOLLOW_LIFT = 0.05f;
    static constexpr float FOLLOW_SECONDS = 0.22f;
    void onPropCaught(const JugglerObject& jo, bool left);
    void onDropped();
    // A prop reached the floor: whether the hand it flew to was holding something then,
    // so the loss can say that a full hand does not catch. Read before the next act.
    void noteDrop(const JugglerObject& prop);
    bool droppedByFullHand() const { return droppedByFullHand_; }
    void clearHands(float force);
    void resetPosition();
    void switchStartingHand();
    // A tap on the character, as it takes effect: before the first throw it changes the
    // starting hand, after it the character claps.
    void tapCharacter();
    // The ball lost the character (it leans past its fall angle).
    void onFall();
    // The ball home under the character, kinematic or free; the feet follow it fully.
    void resetBallPosition(bool kinematic);
    // Each frame on the ball: the body rides the ball's roll and the feet find its top.
    void updateBalance();
    // The act on the ball ended standing: ball and hands go back to their places.
    void stopBalancing();
    void catchObject(JugglerObject& jo, engine::Node& grip, JuggleHand* hand,
                     JuggleHand* otherHand);

    // --- special moves ---
    bool canDoPirouette() const;
    void pirouette(bool isDouble);
    bool inPirouette() const { return doPirouette; }
    void updatePirouette();
    bool isPirouetteComplete() const { return spinLerpPosition >= 1.0f; }
    void doClap();
    void clapEvent(bool skip);
    bool touchJuggler(float x, float y) const;
    bool canBalanceClub() const;
    void balanceClub(bool left);
    bool lookAtClub() const { return lookAtClub_; }
    void setLookAtClub(bool look);
    // The props are up: the hands may catch again (a balanced club that tipped off, say).
    void setInAir();

    // --- animation events ---
    void land();
    void laugh();
    void cry();
    void stand(bool enable) { isStanding = enable; }

    // --- queries ---
    bool isJuggling() const;
    bool inAir() const;
    bool isPlaying() const;
    bool hasFallen() const;
    bool isClapping() const;
    bool isHoldingAll() const;
    bool handsEmpty() const;
    int getNumberOfObjects() const { return numberOfObjects; }
    int getNumberOfObjectsInHands() const;
    JugglerObject* getItem() const;
    bool hasBall() const { return isBalancing; }
    float getAdjustedHeight() const { return adjustedHeight; }
    JugglerObject* getObject(int i) const;
    // Slot of the lowest falling armed prop meant for that hand, or -1.
    int getMinY(bool left) const;
    bool anyItems(bool left) const;
    float getLookAtHeight() const;
    // How far to the side (metres along the stage's lateral axis) the prop the gaze follows
    // flies; 0 while nothing flies above the resting gaze.
    float getLookAtSide() const;
    float IkWeightsFeet() const { return ikWeightsFeet; }
    // Both feet to their targets on the ball, position and rotation, at `weight`.
    void setFeetGoals(engine::Animator& animator, float weight) const;
    // The character's world rotation on its mark, facing the audience.
    glm::quat uprightRotation() const;

  private:
    bool droppedByFullHand_ = false;
    void initThrowConfig();
    void resetHandPositions();
    void instantiateObjects();
    void evaluateTrick(TrickHandler::ThrowType type, bool left);
    void setBool(int id, bool value);
    bool getBool(int id) const;
    void setTrigger(int id);
    bool animatorLive() const;
    double releasedAt_[2] = {-1.0, -1.0};  // game time of each hand's last release (right, left)
    bool inState(int layer, const char* name) const;
    void bindGrips();

    bool lookAtClub_ = false;
    bool ballReturning_ = false;  // the ball rolls home after a fall
    void ballHome();
    void placeOnBall(float bx);
    void balanceFeet(float bx);
};

}  // namespace game
