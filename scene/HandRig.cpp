#include "scene/HandRig.h"

#include "editor/DynamicRotation.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/SphereCollider.h"
#include "scene/PropTemplates.h"
#include "simulation/Grip.h"
#include "simulation/JuggleHand.h"
#include "simulation/MirrorTransform.h"

namespace game {
namespace {

constexpr float Z = props::WORK_Z;

// A grip volume 9 cm in radius: a prop at catch speed falls up to 12 cm per physics step,
// and together with the prop's own volume this leaves no step in which it can pass unseen.
engine::Node& gripPoint(engine::Scene& scene, engine::Node& bone, const char* name) {
    engine::Node& n = scene.createNode(name, &bone);
    n.setTag(props::HAND_TAG);
    auto& volume = n.addComponent<engine::SphereCollider>();
    volume.setRadius(0.09f);
    volume.setTrigger(true);
    n.addComponent<Grip>().colliderTag = props::PROP_TAG;
    return n;
}

MirrorTransform& pose(engine::Scene& scene, engine::Node& parent, const char* name,
                      const glm::vec3& world) {
    engine::Node& n = scene.createNode(name, &parent);
    n.setPositionAndRotation(world, glm::quat(1, 0, 0, 0));
    return n.addComponent<MirrorTransform>();
}

void gripsFor(engine::Scene& scene, engine::Node& bone, JuggleHand& hand) {
    engine::Node& ballGrip = gripPoint(scene, bone, props::BALL_GRIP);
    gripPoint(scene, bone, props::RING_GRIP);
    gripPoint(scene, bone, props::CLUB_GRIP);
    // Three balls sit side by side in the palm; the first is where a catch lands.
    const glm::vec3 slots[] = {{0, 0, 0}, {0.05f, 0.03f, 0}, {-0.05f, 0.03f, 0}};
    hand.grips.clear();
    int i = 0;
    for (const glm::vec3& p : slots) {
        engine::Node& slot = scene.createNode("Slot" + std::to_string(i++), &ballGrip);
        slot.setLocalPosition(p);
        hand.grips.emplace_back(&slot);
    }
    engine::Node& pivot = scene.createNode("BalancePivot", &bone);
    pivot.setLocalPosition({0.0f, 0.06f, 0.0f});
    hand.balancePivot = &pivot;
}

}  // namespace

void buildHandRig(engine::Scene& scene, engine::Node& ikPositions, engine::Node& rightHandBone,
                  engine::Node& leftHandBone, JuggleHand& rightHand, JuggleHand& leftHand) {
    gripsFor(scene, rightHandBone, rightHand);
    gripsFor(scene, leftHandBone, leftHand);

    engine::Node* root = ikPositions.find("Hands");
    if (!root) root = &scene.createNode("Hands", &ikPositions);
    MirrorTransform& spin = pose(scene, *root, "Spin", {-0.16f, 1.12f, -0.18f});
    MirrorTransform& start = pose(scene, *root, "StartBalance", {-0.2f, 1.15f, Z});
    MirrorTransform& balance = pose(scene, *root, "Balance", {-0.2f, 1.45f, Z});

    // The catch rig stands at catching height on the hands' work plane less the pivot's
    // 30 cm reach, aligned with the world so that its reach points at the audience.
    engine::Node& rig = scene.createNode("Catch", root);
    rig.setPositionAndRotation({-0.22f, 1.05f, Z + 0.3f}, glm::quat(1, 0, 0, 0));
    engine::Node& pivot = scene.createNode(DynamicRotation::HAND_PIVOT, &rig);
    engine::Node& hand = scene.createNode(DynamicRotation::HAND, &pivot);
    hand.addComponent<MirrorTransform>();
    engine::Node& grab = scene.createNode(DynamicRotation::GRAB, &hand);
    grab.addComponent<MirrorTransform>();
    auto& catchRig = rig.addComponent<DynamicRotation>();
    catchRig.bind();
    catchRig.setPosition(rig.position().x, 0.0f, false);

    for (JuggleHand* h : {&rightHand, &leftHand}) {
        h->spinTransform = &spin;
        h->startBalanceTransform = &start;
        h->balanceTransform = &balance;
        h->catchDynamic = &catchRig;
    }
}

}  // namespace game
