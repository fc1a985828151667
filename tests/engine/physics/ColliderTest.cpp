/*
 * Checks how colliders and bodies behave once a scene drives them: trigger and contact events, the
 * effect of switching parts on and off, ray queries, and shapes under scaled or rotated nodes.
 * Most tests build nodes in the fixture's scene, advance it with steps, and read a string journal
 * or the collisions that EventLog keeps. Events are awaited over steps, whereas ray queries must
 * see a moved or switched node at once, without a step in between.
 */
#include <algorithm>
#include <limits>

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/math/Euler.h"
#include "engine/physics/CapsuleCollider.h"

namespace physics_test {
namespace {

using engine::BoxCollider;
using engine::Node;
using engine::RigidBody;
using engine::SphereCollider;

std::vector<std::string> withPrefix(const std::vector<std::string>& journal,
                                    const std::string& prefix) {
    std::vector<std::string> out;
    // With position 0, rfind can match only at the start of the line, which makes this a prefix
    // test. Passing the colon along keeps one name from matching a longer one.
    for (const auto& line : journal)
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

// The lines with consecutive repeats folded: enter, stay × n, exit reads enter, stay, exit.
std::vector<std::string> folded(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    // Only neighbours are compared, so a second enter after an exit would still show up as a line
    // of its own.
    for (const auto& line : lines)
        if (out.empty() || out.back() != line) out.push_back(line);
    return out;
}

TEST_F(PhysicsTest, TriggerReportsEnterStayAndExitToBothSidesInOrder) {
    std::vector<std::string> journal;
    Node& volume = scene.createNode("Volume");
    auto& box = volume.addComponent<BoxCollider>();
    box.setSize({1.0f, 1.0f, 1.0f});
    box.setTrigger(true);
    volume.addComponent<EventLog>(&journal, "volume");

    // The body's collider sits on a child node: both nodes hear of it.
    Node& prop = scene.createNode("Prop");
    prop.setPosition({-2.0f, 0.0f, 0.0f});
    auto& body = prop.addComponent<RigidBody>();
    // Without gravity the set velocity alone moves the prop, which keeps its path on the x axis.
    body.setUseGravity(false);
    Node& shape = scene.createNode("Shape", &prop);
    shape.addComponent<SphereCollider>().setRadius(0.1f);
    prop.addComponent<EventLog>(&journal, "prop");
    shape.addComponent<EventLog>(&journal, "shape");
    body.setVelocity({2.0f, 0.0f, 0.0f});

    // The box reaches 0.5 from the origin and the ball adds its radius of 0.1, hence 0.6. At 2
    // m/s, 100 steps of 0.02 s carry the prop from x = -2 to x = 2.
    steps(100);  // 4 m: in at x = -0.6, out at x = 0.6
    const std::vector<std::string> expectedProp = {"prop:enter:Volume", "prop:stay:Volume",
                                                   "prop:exit:Volume"};
    EXPECT_EQ(folded(withPrefix(journal, "prop:")), expectedProp);
    const std::vector<std::string> expectedShape = {"shape:enter:Volume", "shape:stay:Volume",
                                                    "shape:exit:Volume"};
    EXPECT_EQ(folded(withPrefix(journal, "shape:")), expectedShape);
    // The volume is told the node of the collider, Shape, rather than the node of the body that
    // carries it.
    const std::vector<std::string> expectedVolume = {"volume:enter:Shape", "volume:stay:Shape",
                                                     "volume:exit:Shape"};
    EXPECT_EQ(folded(withPrefix(journal, "volume:")), expectedVolume);
    // 1.2 m of overlap at 4 cm a step.
    const auto stays = std::count(journal.begin(), journal.end(), "volume:stay:Shape");
    // 1.2 / 0.04 gives 30 steps of overlap, and the first of them reports enter instead of stay.
    // The band allows for where the edges fall between two steps.
    EXPECT_GE(stays, 28);
    EXPECT_LE(stays, 31);
    EXPECT_TRUE(std::none_of(journal.begin(), journal.end(), [](const std::string& l) {
        return l.find("collide") != std::string::npos;
    }));
}

TEST_F(PhysicsTest, EventsOfOneStepComeInTheOrderTheCollidersEnteredTheWorld) {
    std::vector<std::string> journal;
    Node& volume = scene.createNode("Volume");
    auto& box = volume.addComponent<BoxCollider>();
    box.setSize({4.0f, 1.0f, 1.0f});
    box.setTrigger(true);
    volume.addComponent<EventLog>(&journal, "volume");
    // Created right to left, they all arrive in the same step.
    for (const char* name : {"C", "A", "B"}) {
        // The creation order C, A, B matches neither the names nor the positions along x (A, B,
        // C), so events sorted by either would fail the check.
        const float x = name[0] == 'C' ? 1.5f : name[0] == 'A' ? -1.5f : 0.0f;
        RigidBody& ball = addBall(name, {x, 1.0f, 0.0f});
        ball.setUseGravity(false);
        ball.setVelocity({0.0f, -2.0f, 0.0f});
    }
    // 15 steps at 2 m/s lower the balls by 0.6 m, from 1.0 to 0.4, which is below the volume's top
    // at 0.5.
    steps(15);
    const std::vector<std::string> expected = {"volume:enter:C", "volume:enter:A",
                                               "volume:enter:B"};
    ASSERT_GE(journal.size(), 3u);
    // Only the first three lines are compared, since stay lines may follow in later steps.
    EXPECT_EQ(std::vector<std::string>(journal.begin(), journal.begin() + 3), expected);
}

TEST_F(PhysicsTest, ABodyThatLeavesTheWorldInsideAVolumeIsSimplyNoLongerReported) {
    std::vector<std::string> journal;
    Node& volume = scene.createNode("Volume");
    volume.addComponent<BoxCollider>().setTrigger(true);
    volume.addComponent<EventLog>(&journal, "volume");
    RigidBody& ball = addBall("Ball", {0.0f, 0.0f, 0.0f});
    ball.setUseGravity(false);
    RigidBody& other = addBall("Other", {0.2f, 0.0f, 0.0f});
    other.setUseGravity(false);
    steps(2);
    // One body leaves by destruction and the other by deactivation; neither may be followed by
    // stay or exit lines in the steps below.
    scene.destroy(ball.node());
    other.node().setActive(false);
    journal.clear();
    steps(3);
    EXPECT_TRUE(journal.empty());
    // Back in the world, it enters afresh.
    other.node().setActive(true);
    steps(1);
    const std::vector<std::string> expected = {"volume:enter:Other"};
    EXPECT_EQ(journal, expected);
}

TEST_F(PhysicsTest, StaticCollidersNeverReportToEachOther) {
    std::vector<std::string> journal;
    Node& floor = addFloor();
    floor.addComponent<EventLog>(&journal, "floor");
    Node& volume = scene.createNode("Volume");
    // The floor's surface is at y = 0 and this volume is centred on the origin, so the two overlap
    // all the time. The silence comes from neither having a body, not from distance.
    volume.addComponent<BoxCollider>().setTrigger(true);
    volume.addComponent<EventLog>(&journal, "volume");
    steps(5);
    EXPECT_TRUE(journal.empty());
}

TEST_F(PhysicsTest, LandingReportsTheFloorAsTheFirstContact) {
    std::vector<std::string> journal;
    Node& floor = addFloor("Ground");
    auto& floorLog = floor.addComponent<EventLog>(&journal, "floor");
    RigidBody& ball = addBall("Ball", {0.0f, 1.0f, 0.0f});
    auto& ballLog = ball.node().addComponent<EventLog>(&journal, "ball");
    // Falling 0.9 m takes about 0.43 s and 40 steps last 0.8 s, so the ball has landed and lies on
    // the floor by the end.
    steps(40);

    // The ball stays in touch for many steps, yet the landing is recorded once.
    ASSERT_EQ(ballLog.collisions.size(), 1u);
    const engine::Collision& c = ballLog.collisions.front();
    EXPECT_EQ(c.tag, "Ground");
    EXPECT_EQ(c.node, &floor);
    // Null because the floor has no body. Seen from the floor, further down, the same field names
    // the ball.
    EXPECT_EQ(c.rigidBody, nullptr);
    EXPECT_EQ(c.thisCollider, ball.node().getComponent<SphereCollider>());
    EXPECT_NEAR(c.point.y, 0.0f, 0.02f);
    // The normal points from the other collider towards the listener: up for the ball, down for
    // the floor.
    EXPECT_NEAR(c.normal.y, 1.0f, 1e-3f);
    // Falling 0.9 m in 20 ms steps meets the floor at about 4 m/s (the closed form says 4.2);
    // the floor's view is the mirror image.
    EXPECT_NEAR(c.relativeVelocity.y, 4.0f, 0.2f);
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_EQ(c.contacts.front().otherCollider, floor.getComponent<BoxCollider>());
    ASSERT_EQ(floorLog.collisions.size(), 1u);
    EXPECT_EQ(floorLog.collisions.front().rigidBody, &ball);
    EXPECT_NEAR(floorLog.collisions.front().relativeVelocity.y, -4.0f, 0.2f);
    EXPECT_NEAR(floorLog.collisions.front().normal.y, -1.0f, 1e-3f);
}

TEST_F(PhysicsTest, SwitchingSolidCollidersOffStopsContactsButKeepsTriggers) {
    struct Case {
        bool solidOn;
        bool landsOnFloor;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        // Each case gets a scene of its own, separate from the fixture's, so the first prop cannot
        // disturb the second.
        engine::Scene s;
        std::vector<std::string> journal;
        Node& floor = s.createNode("Floor");
        floor.setTag("Ground");
        floor.setPosition({0.0f, -0.5f, 0.0f});
        floor.addComponent<BoxCollider>().setSize({20.0f, 1.0f, 20.0f});
        Node& groundVolume = s.createNode("GroundVolume");
        groundVolume.setTag("Ground");
        groundVolume.setPosition({0.0f, 0.1f, 0.0f});
        auto& volumeBox = groundVolume.addComponent<BoxCollider>();
        // Centred at y = 0.1 and 0.4 high, the volume spans -0.1 to 0.3. A prop resting on the
        // floor stays inside it, while one that falls through enters and then leaves.
        volumeBox.setSize({20.0f, 0.4f, 20.0f});
        volumeBox.setTrigger(true);

        // A prop: a solid ball and a larger trigger volume around it, on child nodes.
        Node& prop = s.createNode("Prop");
        prop.setPosition({0.0f, 1.0f, 0.0f});
        auto& body = prop.addComponent<RigidBody>();
        Node& solidNode = s.createNode("Solid", &prop);
        auto& solid = solidNode.addComponent<SphereCollider>();
        solid.setRadius(0.1f);
        Node& triggerNode = s.createNode("Trigger", &prop);
        auto& trigger = triggerNode.addComponent<SphereCollider>();
        // This trigger stays on in both cases, so with the solid ball switched off it alone can
        // still meet the ground volume.
        trigger.setRadius(0.15f);
        trigger.setTrigger(true);
        auto& log = prop.addComponent<EventLog>(&journal, "prop");
        solid.setEnabled(c.solidOn);

        // 50 frames make one second. Free fall covers about 4.9 m in that time, so a prop that
        // nothing stops ends far below the floor.
        for (int i = 0; i < 50; ++i) s.frame(0.02);
        // A resting prop has its centre one solid radius, 0.1, above the floor.
        const bool onFloor = std::abs(prop.position().y - 0.1f) < 0.01f;
        EXPECT_EQ(onFloor, c.landsOnFloor) << "solid " << c.solidOn << " y " << prop.position().y;
        EXPECT_EQ(!log.collisions.empty(), c.solidOn);
        EXPECT_NE(std::find(journal.begin(), journal.end(), "prop:enter:GroundVolume"),
                  journal.end())
            << "solid " << c.solidOn;
        if (!c.solidOn) {
            EXPECT_LT(prop.position().y, -1.0f);
            EXPECT_NE(std::find(journal.begin(), journal.end(), "prop:exit:GroundVolume"),
                      journal.end());
        }
        // Losing its solid collider leaves the body dynamic; it goes on falling under gravity.
        EXPECT_EQ(body.isKinematic(), false);
    }
}

TEST_F(PhysicsTest, ASwitchedOnColliderCatchesAFallingPropAgain) {
    addFloor();
    RigidBody& ball = addBall("Ball", {0.0f, 0.5f, 0.0f});
    auto* solid = ball.node().getComponent<SphereCollider>();
    solid->setEnabled(false);
    steps(10);  // falls about 20 cm, still above the floor
    EXPECT_GT(ball.node().position().y, 0.2f);
    // The centre is above 0.2 and the radius is 0.1, so the ball is clear of the floor when its
    // collider returns and lands normally instead of starting out sunk in.
    solid->setEnabled(true);
    steps(50);
    EXPECT_NEAR(ball.node().position().y, 0.1f, 0.01f);
}

TEST_F(PhysicsTest, AKinematicBodyMeetsTriggersButCollidesWithNothing) {
    std::vector<std::string> journal;
    addFloor().addComponent<EventLog>(&journal, "floor");
    Node& volume = scene.createNode("Volume");
    volume.setPosition({0.0f, 1.0f, 0.0f});
    volume.addComponent<BoxCollider>().setTrigger(true);
    RigidBody& held = addBall("Held", {0.0f, 0.05f, 0.0f});  // sunk into the floor
    held.setKinematic(true);
    held.node().addComponent<EventLog>(&journal, "held");
    steps(3);
    // The overlap with the solid floor yields no event for either side, and the volume around y =
    // 1 is still out of reach.
    EXPECT_TRUE(journal.empty());
    // Placing the node is enough: the kinematic body follows it into the volume by the next step.
    held.node().setPosition({0.0f, 1.0f, 0.0f});
    steps(1);
    // The volume carries no EventLog, so only the ball's side appears here.
    const std::vector<std::string> expected = {"held:enter:Volume"};
    EXPECT_EQ(journal, expected);
}

TEST_F(PhysicsTest, RaysHitWithinTheirReachAndPassTriggersUnlessAsked) {
    Node& target = scene.createNode("Target");
    target.setPosition({0.0f, 0.0f, 5.0f});
    target.addComponent<BoxCollider>().setSize({1.0f, 1.0f, 1.0f});
    Node& far = scene.createNode("Far");
    far.setPosition({3.0f, 0.0f, 12.0f});
    far.addComponent<engine::CapsuleCollider>();
    Node& volume = scene.createNode("Volume");
    volume.setPosition({0.0f, 0.0f, 2.0f});
    auto& trigger = volume.addComponent<SphereCollider>();
    trigger.setTrigger(true);

    engine::RaycastHit hit;
    const engine::Ray ahead{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    // The trigger sphere at z = 2 is nearer but is skipped by default. The box's front face lies
    // at 5 - 0.5 = 4.5.
    ASSERT_TRUE(world.raycast(ahead, 10.0f, hit));
    EXPECT_EQ(hit.node, &target);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

    ASSERT_TRUE(world.raycast(ahead, 10.0f, hit, engine::QueryTriggers::Collide));
    EXPECT_EQ(hit.collider, &trigger);
    // The sphere's near side is 0.5 before its centre at z = 2.
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);

    const engine::Ray aside{{3.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    EXPECT_FALSE(world.raycast(aside, 10.0f, hit));  // the capsule is 11.5 m away
    ASSERT_TRUE(world.raycast(aside, 20.0f, hit));
    EXPECT_EQ(hit.node, &far);
    EXPECT_NEAR(hit.distance, 11.5f, 1e-3f);

    // Any reach beyond the stage will do; a ray without a direction meets nothing.
    ASSERT_TRUE(world.raycast(aside, std::numeric_limits<float>::infinity(), hit));
    EXPECT_NEAR(hit.distance, 11.5f, 1e-2f);
    EXPECT_FALSE(world.raycast({{0.0f, 0.0f, 0.0f}, glm::vec3(0.0f)}, 10.0f, hit));

    // A static collider that the game moves is found where it is now; a switched-off one
    // is not found at all.
    target.setPosition({0.0f, 0.0f, 8.0f});
    trigger.setEnabled(false);
    // The query still asks for triggers, so reaching the box shows that the switched-off sphere is
    // gone from it. The box now begins at 8 - 0.5 = 7.5, and no step has run since the move.
    ASSERT_TRUE(world.raycast(ahead, 10.0f, hit, engine::QueryTriggers::Collide));
    EXPECT_EQ(hit.node, &target);
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}

TEST_F(PhysicsTest, AColliderCanBeAskedAloneWhateverStandsInFront) {
    Node& screen = scene.createNode("Screen");
    screen.setPosition({0.0f, 0.0f, 2.0f});
    // A ray through the whole world would stop here, at z = 1.95. Asking a single collider must
    // ignore this screen.
    screen.addComponent<BoxCollider>().setSize({4.0f, 4.0f, 0.1f});
    // The character's tap collider on its body, a trigger drag surface behind it.
    RigidBody& body = addBall("Character", {0.0f, 0.0f, 5.0f}, 0.5f);
    body.setKinematic(true);
    auto* character = body.node().getComponent<SphereCollider>();
    Node& surface = scene.createNode("Surface");
    surface.setPosition({0.0f, 0.0f, 9.0f});
    auto& plane = surface.addComponent<BoxCollider>();
    plane.setSize({10.0f, 10.0f, 0.01f});
    plane.setTrigger(true);

    const engine::Ray ray{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    engine::RaycastHit hit;
    ASSERT_TRUE(character->raycast(ray, 10.0f, hit));
    EXPECT_EQ(hit.collider, character);
    EXPECT_EQ(hit.rigidBody, &body);
    EXPECT_NEAR(hit.distance, 4.5f, 5e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // Asked directly, a trigger answers without any query flag, even with both the screen and the
    // character in front of it.
    ASSERT_TRUE(plane.raycast(ray, 10.0f, hit));
    // The surface is 0.01 thick, so its front lies at 9 - 0.005 = 8.995. A reach of 8.9 therefore
    // falls short, and a ray at x = 20 passes well outside the half width of 5.
    EXPECT_NEAR(hit.point.z, 8.995f, 1e-3f);
    EXPECT_FALSE(plane.raycast(ray, 8.9f, hit));
    EXPECT_FALSE(plane.raycast({{20.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}, 10.0f, hit));

    // Where the node is now, not where the last step left it.
    body.node().setPosition({0.0f, 0.0f, 7.0f});
    ASSERT_TRUE(character->raycast(ray, 10.0f, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 5e-3f);
    body.setEnabled(false);  // the collider stays, now static
    EXPECT_TRUE(character->raycast(ray, 10.0f, hit));
    character->setEnabled(false);
    EXPECT_FALSE(character->raycast(ray, 10.0f, hit));
}

TEST_F(PhysicsTest, ScaledAndRotatedShapesTakeTheirNodesForm) {
    Node& parent = scene.createNode("Parent");
    // The parent's scale applies to the child's offset as well as to its shape: local z = 2
    // becomes 4 and a radius of 0.25 becomes 0.5.
    parent.setLocalScale(glm::vec3(2.0f));
    Node& pillar = scene.createNode("Pillar", &parent);
    pillar.setLocalPosition({0.0f, 0.0f, 2.0f});
    pillar.setLocalRotation(engine::fromEuler(0.0f, 0.0f, 90.0f));  // capsule axis along x
    auto& capsule = pillar.addComponent<engine::CapsuleCollider>();
    capsule.setRadius(0.25f);
    // The height includes the round caps: 2 * 2 = 4 m from tip to tip, so a ray at x = 2.2 has to
    // miss.
    capsule.setHeight(2.0f);

    engine::RaycastHit hit;
    // Radius 0.5 after scaling, centred at z = 4; reaches 2 m to either side along x.
    ASSERT_TRUE(world.raycast({{1.8f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}, 10.0f, hit));
    // At x = 1.8 the ray meets a rounded cap, which begins at x = 1.5, so only an upper bound is
    // checked here.
    EXPECT_LT(hit.distance, 4.0f);
    EXPECT_FALSE(world.raycast({{2.2f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}, 10.0f, hit));
    ASSERT_TRUE(world.raycast({{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}, 10.0f, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 5e-3f);
}

TEST_F(PhysicsTest, FastSmallPropDoesNotPassThroughAThinFloor) {
    Node& floor = scene.createNode("Floor");
    floor.setPosition({0.0f, -0.01f, 0.0f});
    // The slab is centred at y = -0.01 and 0.02 thick, which puts its top at y = 0.
    floor.addComponent<BoxCollider>().setSize({4.0f, 0.02f, 4.0f});
    RigidBody& ball = addBall("Ball", {0.0f, 1.0f, 0.0f}, 0.03f);
    ball.setVelocity({0.0f, -30.0f, 0.0f});  // 60 cm a step, twenty times its size
    steps(30);
    // Moved by whole steps alone, the ball would go from 1.0 to 0.4 and then to -0.2, without ever
    // overlapping the 2 cm slab. Resting one radius above the surface shows that the path between
    // the steps counts too.
    EXPECT_NEAR(ball.node().position().y, 0.03f, 0.01f);
}

TEST_F(PhysicsTest, InstantiatedTemplatesEnterTheWorldWithTheirSettings) {
    Node& prototype = scene.createNode("Template");
    auto& body = prototype.addComponent<RigidBody>();
    body.setMass(0.2f);
    body.setMaxAngularVelocity(200.0f);
    body.setUseGravity(false);
    prototype.addComponent<SphereCollider>().setRadius(0.2f);
    // Switched off only after it is set up, so the copy has to take over settings from a body that
    // is no longer in the world, and itself starts out inactive.
    prototype.setActive(false);

    Node& copy = scene.instantiate(prototype);
    copy.setActive(true);
    // Moved after activation, so the ray below must find the copy here rather than where it
    // entered the world.
    copy.setPosition({0.0f, 0.0f, 3.0f});
    auto* copied = copy.getComponent<RigidBody>();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->inWorld());
    EXPECT_FALSE(body.inWorld());
    EXPECT_FLOAT_EQ(copied->mass(), 0.2f);
    EXPECT_FLOAT_EQ(copied->maxAngularVelocity(), 200.0f);
    engine::RaycastHit hit;
    ASSERT_TRUE(world.raycast({{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}, 10.0f, hit));
    EXPECT_EQ(hit.rigidBody, copied);
    // The centre at z = 3 less the copied radius of 0.2 gives 2.8, so the collider's settings came
    // along as well.
    EXPECT_NEAR(hit.distance, 2.8f, 1e-3f);

    copy.setActive(false);
    EXPECT_FALSE(copied->inWorld());
    EXPECT_FALSE(world.raycast({{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}, 10.0f, hit));
}

TEST_F(PhysicsTest, ADisabledBodyLeavesItsCollidersStaticUntilItReturns) {
    RigidBody& ball = addBall("Ball", {0.0f, 2.0f, 0.0f});
    auto* collider = ball.node().getComponent<SphereCollider>();
    EXPECT_EQ(collider->attachedRigidBody(), &ball);
    // Only the body is disabled. Its collider stays on but is attached to nothing, so it counts as
    // static and the node stays where it is.
    ball.setEnabled(false);
    EXPECT_EQ(collider->attachedRigidBody(), nullptr);
    steps(10);
    EXPECT_FLOAT_EQ(ball.node().position().y, 2.0f);
    ball.setEnabled(true);
    // The same collider attaches again as soon as the body is enabled, before any step, and the
    // ball then falls as usual.
    EXPECT_EQ(collider->attachedRigidBody(), &ball);
    steps(10);
    EXPECT_LT(ball.node().position().y, 2.0f);
}

}  // namespace
}  // namespace physics_test
