#include "scene/JugglerRig.h"

#include <string>

#include <glm/glm.hpp>

#include "balance/BalancingObject.h"
#include "editor/DynamicRotation.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/HumanSkeleton.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Euler.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "scene/BalanceBall.h"
#include "scene/Character.h"
#include "scene/CharacterController.h"
#include "scene/CharacterLooks.h"
#include "scene/ClubBalanceRig.h"
#include "scene/GameScene.h"
#include "scene/PropTemplates.h"
#include "simulation/AnimatorReference.h"
#include "simulation/Grip.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"
#include "simulation/JugglingState.h"
#include "simulation/MirrorTransform.h"

namespace game {
namespace {

// Everything below is in the character's frame: it faces -z, its right hand works on the
// -x side, hands at the navel (props::WORK_Y) and 30 cm in front of the body (props::WORK_Z).
constexpr float ADJUSTED_HEIGHT = props::WORK_Y;  // the hands' height: throw heights start here
// The balancing and pirouette poses were laid out for hands a metre up; they move with them.
constexpr float LIFT = props::WORK_Y - 1.0f;

engine::Node& child(engine::Scene& scene, engine::Node& parent, const std::string& name,
                    const glm::vec3& position, const glm::vec3& euler = glm::vec3(0.0f)) {
    engine::Node& n = scene.createNode(name, &parent);
    n.setLocalPosition(position);
    n.setLocalEulerAngles(euler);
    return n;
}

MirrorTransform& pose(engine::Scene& scene, engine::Node& parent, const std::string& name,
                      const glm::vec3& position, const glm::vec3& euler = glm::vec3(0.0f)) {
    return child(scene, parent, name, position, euler).addComponent<MirrorTransform>();
}

// Grip points under a hand bone, one per prop kind, each with the trigger volume that
// offers falling props to the catch logic. The volume is 10 cm in radius: with a ball's
// own 6 cm volume the two overlap over 32 cm of fall, three physics steps at catch speed.
//
// The two hands hold their props 9 cm apart in depth: throws have no depth, so everything
// the right hand throws flies in one plane and everything the left hand throws in another,
// and crossing props (rings and clubs especially) pass each other instead of colliding.
constexpr float GRIP_DEPTH = 0.045f;

void buildGripPoints(engine::Scene& scene, engine::Node& handBone, bool left) {
    struct Spec {
        const char* name;
        glm::vec3 position;
        glm::vec3 euler;
    };
    // Clubs point straight up and rings stand facing the audience: both then spin in the
    // plane of their hand, about the axis the throws give them.
    const float z = left ? GRIP_DEPTH : -GRIP_DEPTH;
    const Spec specs[] = {{props::BALL_GRIP, {0.0f, -0.03f, z}, {0, 0, 0}},
                          {props::RING_GRIP, {0.0f, -0.02f, z}, {0, 0, 0}},
                          {props::CLUB_GRIP, {0.0f, -0.02f, z}, {0, 0, 0}}};
    for (const Spec& s : specs) {
        engine::Node& g = child(scene, handBone, s.name, s.position, s.euler);
        g.setTag(props::HAND_TAG);
        auto& grip = g.addComponent<Grip>();
        grip.colliderTag = props::PROP_TAG;
        auto& volume = g.addComponent<engine::SphereCollider>();
        volume.setRadius(0.1f);
        volume.setTrigger(true);
    }
    child(scene, handBone, "BalancePivot", {0.0f, 0.02f, -0.02f});
}

// Where held balls sit under the grip point: a small cluster in the palm.
std::vector<engine::Ref<engine::Node>> gripSlots(engine::Scene& scene, engine::Node& parent) {
    const glm::vec3 slots[] = {{0.0f, 0.0f, 0.0f},
                               {0.04f, -0.012f, 0.015f},
                               {-0.04f, -0.012f, 0.015f},
                               {0.0f, -0.02f, 0.05f}};
    std::vector<engine::Ref<engine::Node>> out;
    for (int i = 0; i < 4; ++i)
        out.emplace_back(&child(scene, parent, "Slot" + std::to_string(i), slots[i]));
    return out;
}

// The catch rig: a pivot placed in front of the body where a falling prop will arrive,
// carrying the catching hand pose.
DynamicRotation& buildCatchRig(engine::Scene& scene, engine::Node& ikPositions) {
    engine::Node& rig = child(scene, ikPositions, "CatchRig", {0.0f, ADJUSTED_HEIGHT, 0.0f});
    engine::Node& pivot =
        child(scene, rig, DynamicRotation::HAND_PIVOT, {0.0f, 0.0f, props::WORK_Z});
    pose(scene, pivot, DynamicRotation::HAND, glm::vec3(0.0f));
    return rig.addComponent<DynamicRotation>();
}

AnimatorReference& buildAnimator(engine::Scene& scene, engine::Node& root,
                                 const Skeleton& skeleton) {
    engine::AnimationSystem::install(scene);
    auto& animator = root.addComponent<engine::Animator>();
    animator.setSkeleton(engine::HumanSkeleton::fromNames(*skeleton.root));
    animator.setController(buildCharacterController());
    animator.setFaceDirection({0.0f, 0.0f, -1.0f});
    auto& animatorRef = root.addComponent<AnimatorReference>();
    animatorRef.animator = &animator;
    animatorRef.modelRoot = skeleton.root;
    return animatorRef;
}

// The IK rig: targets, hints and every pose the hands move between.
struct IkRig {
    engine::Node* base;
    engine::Node* positions;
    engine::Node* rightFoot;
    engine::Node* leftFoot;
    engine::Node* spinRightFoot;
    MirrorTransform* spin;
    MirrorTransform* startBalance;
    MirrorTransform* balance;
    DynamicRotation* catchRig;
};

IkRig buildIkRig(engine::Scene& scene, engine::Node& root) {
    IkRig rig{};
    rig.base = &scene.createNode("IK Base", &root);
    engine::Node& ikPositions = scene.createNode("IK Positions", &root);
    rig.positions = &ikPositions;
    engine::Node& ik = scene.createNode("IK", &ikPositions);
    // The elbows bend back and down towards the hips, so that the upper arms hang by the
    // sides and the forearms reach forward to the hands.
    child(scene, ik, "RightElbow", {-0.32f, 0.9f, 0.3f});
    child(scene, ik, "LeftElbow", {0.32f, 0.9f, 0.3f});
    // The feet on the ball: close together on its top, the ankles 3 cm above the soles and
    // the soles on the curve 6 cm from the top. When the ball rolls out from under one
    // foot, that foot reaches out and down its side.
    // The targets are turned as the feet are, towards the audience.
    const glm::vec3 facing(0.0f, 180.0f, 0.0f);
    child(scene, ik, "RightFootBalance", {-0.14f, -0.14f, 0.0f}, facing);
    child(scene, ik, "LeftFootBalance", {0.14f, -0.14f, 0.0f}, facing);
    rig.rightFoot = &child(scene, ikPositions, "RightFoot", {-0.06f, 0.02f, 0.0f}, facing);
    rig.leftFoot = &child(scene, ikPositions, "LeftFoot", {0.06f, 0.02f, 0.0f}, facing);
    rig.spinRightFoot = &child(scene, ikPositions, "SpinRightFoot", {-0.06f, 0.35f, -0.08f});
    engine::Node& handPoses = scene.createNode("HandPoses", &ikPositions);
    rig.spin = &pose(scene, handPoses, "Spin", {-0.13f, 1.12f + LIFT, -0.2f});
    rig.startBalance = &pose(scene, handPoses, "StartBalance", {-0.2f, 1.05f + LIFT, -0.35f});
    rig.balance = &pose(scene, handPoses, "Balance", {-0.18f, 1.3f + LIFT, -0.3f});
    rig.catchRig = &buildCatchRig(scene, ikPositions);
    return rig;
}

// A hand object under `hands`, holding its grips and the poses it moves between.
JuggleHand& buildHand(engine::Scene& scene, engine::Node& hands, bool left,
                      const Skeleton& skeleton, const IkRig& rig, AnimatorReference& animatorRef) {
    engine::Node& n = child(scene, hands, left ? "LeftHandTarget" : "RightHandTarget",
                            {-props::WORK_Z, ADJUSTED_HEIGHT, left ? 0.22f : -0.22f});
    n.addComponent<engine::AudioSource>();
    auto& hand = n.addComponent<JuggleHand>();
    engine::Node* bone = skeleton.bone(left ? "LeftHand" : "RightHand");
    hand.grips = gripSlots(scene, *bone->find(props::BALL_GRIP));
    hand.spinTransform = rig.spin;
    hand.startBalanceTransform = rig.startBalance;
    hand.balanceTransform = rig.balance;
    hand.balancePivot = bone->find("BalancePivot");
    hand.catchDynamic = rig.catchRig;
    hand.animatorRef = &animatorRef;
    return hand;
}

void setUpJuggler(Juggler& juggler, const IkRig& rig, engine::Animator& animator) {
    juggler.adjustedHeight = ADJUSTED_HEIGHT;
    juggler.lookUpInPirouette = 0.0f;
    // The wind-up starts gently and whips through the release; the hand settles into its
    // hold pose quickly and eases in at the end.
    juggler.throwSpeed =
        engine::AnimationCurve({{0.0f, 0.7f, 0.0f, 0.0f}, {1.0f, 1.3f, 1.2f, 0.0f}});
    juggler.catchSpeed =
        engine::AnimationCurve({{0.0f, 1.3f, 0.0f, 0.0f}, {1.0f, 0.8f, 0.0f, 0.0f}});
    juggler.animator = &animator;
    juggler.ikPositions = rig.positions;
    juggler.ikBase = rig.base;
    juggler.rightFoot = rig.rightFoot;
    juggler.leftFoot = rig.leftFoot;
    juggler.spinRightFoot = rig.spinRightFoot;
    juggler.balanceCrouch = 0.12f;
}

}  // namespace

Juggler& buildJuggler(engine::Scene& scene, engine::Node& parent, GameScene& out, int character) {
    // The pirouette turns this pivot; the character itself stays on its mark.
    engine::Node& pivot = scene.createNode("JugglerPivot", &parent);
    engine::Node& root = scene.createNode("Juggler", &pivot);
    root.setActive(false);

    // The mannequin is built facing +z; turned round it faces the audience.
    engine::Node& body = scene.createNode("Body", &root);
    body.setLocalRotation(engine::fromEuler(0.0f, 180.0f, 0.0f));
    const Skeleton skeleton = buildMannequin(scene, body);
    AnimatorReference& animatorRef = buildAnimator(scene, root, skeleton);
    root.addComponent<engine::AudioSource>();
    dressCharacter(scene, skeleton, root, character);

    // The body collider for taps: solid, so that the camera's ray finds it, and slim
    // enough that props passing in front of the chest never touch it.
    engine::Node& tapNode = child(scene, root, "TapCollider", {0.0f, 1.0f, 0.0f});
    auto& tap = tapNode.addComponent<engine::CapsuleCollider>();
    tap.setRadius(0.16f);
    tap.setHeight(1.7f);
    const IkRig rig = buildIkRig(scene, root);

    // The prop templates and their default throws. The templates stay inactive.
    engine::Node& templates = scene.createNode("PropTemplates", &parent);
    templates.setActive(false);
    engine::Node& configs = scene.createNode("ThrowConfigs", &root);
    buildPropTemplates(scene, templates, configs, *rig.positions);
    out.propTemplates = &templates;

    // Grip points under the hand bones.
    buildGripPoints(scene, *skeleton.bone("RightHand"), false);
    buildGripPoints(scene, *skeleton.bone("LeftHand"), true);

    // The hand objects. A hand knows its side from its local z, so they hang under a
    // node turned a quarter round: +z there is the character's left.
    engine::Node& hands = child(scene, root, "Hands", glm::vec3(0.0f), {0.0f, 90.0f, 0.0f});
    JuggleHand& rightHand = buildHand(scene, hands, false, skeleton, rig, animatorRef);
    JuggleHand& leftHand = buildHand(scene, hands, true, skeleton, rig, animatorRef);

    auto& juggler = root.addComponent<Juggler>();
    setUpJuggler(juggler, rig, *animatorRef.animator);
    juggler.clap = &tap;
    juggler.rightHand = &rightHand;
    juggler.leftHand = &leftHand;
    juggler.balancingObject = &buildBalanceBall(scene, parent);
    juggler.balanceBody = &body;
    buildClubBalance(scene, rightHand, juggler);
    buildClubBalance(scene, leftHand, juggler);

    // Left inactive: it wakes once the game manager it reports to is up.
    return juggler;
}

}  // namespace game
