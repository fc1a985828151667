/*
 * Checks the node tree: lookup by path, name and component type, poses under reparenting, Euler
 * conversions, references that empty on destruction, and copying of templates. Each test builds
 * its own scene, so no state passes between them. The copying tests compare the references held by
 * the copy with those of the template.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Scene.h"
#include "engine/math/Euler.h"

namespace {

using engine::Component;
using engine::Node;
using engine::Ref;
using engine::Scene;

// Holds a node reference, a component reference and a vector of references, one for each form that
// instantiate has to remap.
class Holder : public Component {
  public:
    Ref<Node> target;
    Ref<Holder> peer;
    std::vector<Ref<Node>> list;
};

// Compares each component within 1e-4, because rotations bring rounding errors into the positions.
void expectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, 1e-4f))) << a.x << "," << a.y << "," << a.z;
}

TEST(Node, FindsDescendantsByPathAndByName) {
    Scene scene;
    Node& rig = scene.createNode("Character");
    Node& ik = scene.createNode("IK", &rig);
    Node& elbow = scene.createNode("RightElbow", &ik);
    scene.createNode("LeftElbow", &ik).setActive(false);

    EXPECT_EQ(rig.find("IK/RightElbow"), &elbow);
    EXPECT_NE(rig.find("IK/LeftElbow"), nullptr) << "inactive nodes are found by path";
    EXPECT_EQ(rig.find("IK/Nope"), nullptr);
    EXPECT_EQ(rig.find("RightElbow"), nullptr) << "paths are relative, not searches";
    EXPECT_EQ(rig.findInDescendants("RightElbow"), &elbow);
    // A scene path begins with the root node's own name, while a path given to a node leaves that
    // node out.
    EXPECT_EQ(scene.find("Character/IK/RightElbow"), &elbow);
    EXPECT_EQ(elbow.path(), "Character/IK/RightElbow");
}

TEST(Node, ComponentLookupHonoursInactiveFlag) {
    Scene scene;
    Node& root = scene.createNode("root");
    Node& off = scene.createNode("off", &root);
    off.setActive(false);
    auto& h = off.addComponent<Holder>();

    // The only Holder so far sits on the inactive node, which the default lookup skips.
    EXPECT_EQ(root.getComponentInChildren<Holder>(), nullptr);
    EXPECT_EQ(root.getComponentInChildren<Holder>(true), &h);
    // The upward search begins at the node itself, so with the flag it finds the node's own
    // component.
    EXPECT_EQ(off.getComponentInParent<Holder>(true), &h);
    auto& onRoot = root.addComponent<Holder>();
    EXPECT_EQ(off.getComponentInParent<Holder>(), &onRoot) << "inactive self is skipped";
    // One on the root and one on the inactive child: the starting node counts as well.
    EXPECT_EQ(root.getComponentsInChildren<Holder>(true).size(), 2u);
}

TEST(Node, ReparentingKeepsWorldPoseOrLocalPoseOnRequest) {
    Scene scene;
    Node& a = scene.createNode("a");
    a.setLocalPosition({1, 2, 3});
    a.setLocalRotation(engine::fromEuler(0, 90, 0));
    Node& b = scene.createNode("b");
    b.setLocalPosition({0, 1, 0});

    b.setParent(&a, true);
    expectNear(b.position(), {0, 1, 0});
    b.setParent(nullptr, true);
    expectNear(b.position(), {0, 1, 0});

    b.setParent(&a, false);
    expectNear(b.localPosition(), {0, 1, 0});
    // The offset (0, 1, 0) lies along the parent's yaw axis, so the turn leaves it alone: (1, 2,
    // 3) + (0, 1, 0) = (1, 3, 3).
    expectNear(b.position(), {1, 3, 3});
    // yaw 90: local +x points along world -z
    expectNear(a.transformDirection({1, 0, 0}), {0, 0, -1});
}

TEST(Node, EulerAnglesComposeYawPitchRoll) {
    const glm::quat q = engine::fromEuler(30, 40, 50);
    const glm::quat expected = engine::angleAxis(40, {0, 1, 0}) * engine::angleAxis(30, {1, 0, 0}) *
                               engine::angleAxis(50, {0, 0, 1});
    // A quaternion and its negation describe the same rotation, so it is the absolute dot product
    // that must be 1.
    EXPECT_NEAR(std::abs(glm::dot(q, expected)), 1.0f, 1e-6f);
    expectNear(engine::toEuler(q), {30, 40, 50});
    // The signed form maps angles above 180 degrees below zero: 200 - 360 = -160.
    expectNear(engine::toSignedEuler(engine::fromEuler(-20, 200, 10)), {-20, -160, 10});
}

TEST(Ref, ReadsEmptyOnceTargetIsDestroyedAtEndOfFrame) {
    Scene scene;
    Node& n = scene.createNode("n");
    Ref<Node> ref(&n);
    Ref<Holder> comp(&n.addComponent<Holder>());
    scene.destroy(n);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    scene.frame(0.02);
    EXPECT_FALSE(ref);
    // Destroying a node takes its components along, so a component reference empties as well.
    EXPECT_FALSE(comp);
    EXPECT_EQ(scene.find("n"), nullptr);
}

TEST(Instantiate, RemapsReferencesInsideTheCopyAndKeepsOuterOnes) {
    Scene scene;
    Node& outside = scene.createNode("outside");
    Node& tmpl = scene.createNode("Prop");
    Node& grip = scene.createNode("Grip", &tmpl);
    auto& h = tmpl.addComponent<Holder>();
    auto& gripHolder = grip.addComponent<Holder>();
    h.target = &grip;
    h.peer = &gripHolder;
    // One element points inside the template and one outside, so remapping has to be decided
    // element by element.
    h.list = {Ref<Node>(&grip), Ref<Node>(&outside)};
    gripHolder.target = &outside;
    tmpl.setTag("Prop");
    tmpl.setLocalPosition({0, 1, 0});

    Node& parent = scene.createNode("Stage");
    parent.setLocalPosition({5, 0, 0});
    Node& copy = scene.instantiate(tmpl, &parent);

    ASSERT_NE(&copy, &tmpl);
    Node* copyGrip = copy.find("Grip");
    ASSERT_NE(copyGrip, nullptr);
    auto* ch = copy.getComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(ch->target.get(), copyGrip);
    EXPECT_EQ(ch->peer.get(), copyGrip->getComponent<Holder>());
    EXPECT_EQ(ch->list[0].get(), copyGrip);
    EXPECT_EQ(ch->list[1].get(), &outside) << "references outside the template are kept";
    EXPECT_EQ(copyGrip->getComponent<Holder>()->target.get(), &outside);
    EXPECT_EQ(h.target.get(), &grip) << "the template is untouched";
    EXPECT_EQ(copy.tag(), "Prop");
    // The copy keeps the template's local pose under its new parent: (5, 0, 0) + (0, 1, 0) = (5,
    // 1, 0).
    expectNear(copy.position(), {5, 1, 0});
}

TEST(Instantiate, CopyOfInactiveTemplateStaysAsleepUntilActivated) {
    // The copied component carries the same pointer, so template and copy count into one variable.
    // A total of 1 at the end means that only the copy woke.
    struct Counter : Component {
        int* awakes;
        explicit Counter(int* a) : awakes(a) {}
        void awake() override { ++*awakes; }
    };
    int awakes = 0;
    Scene scene;
    Node& tmpl = scene.createNode("tmpl");
    tmpl.setActive(false);
    tmpl.addComponent<Counter>(&awakes);
    Node& copy = scene.instantiate(tmpl);
    EXPECT_EQ(awakes, 0);
    copy.setActive(true);
    EXPECT_EQ(awakes, 1);
}

}  // namespace
