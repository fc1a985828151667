#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/ConfigSelect.h"
#include "editor/CustomThrow.h"
#include "editor/DynamicRotation.h"
#include "editor/ThrowConfig.h"
#include "editor/ThrowPreview.h"
#include "editor/TrickEditor.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "game/GameManager.h"
#include "scene/GameScene.h"
#include "scene/PropTemplates.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"
#include "simulation/JugglerObject.h"
#include "simulation/Util.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using Slot = ThrowConfig::Slot;

// The game scene with its editor loaded on an empty data folder, and the practice
// settings' configuration list.
class CustomThrowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "jscustomXXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        engine::DataFolder::setPath(dir);
        engine::Prefs::deleteAll();
        scene.input().setScreenSize(200, 100);
        gs = buildGameScene(scene);
        engine::Node& list = scene.createNode("ConfigList");
        list.addComponent<engine::Dropdown>();
        select = &list.addComponent<ConfigSelect>();
        select->configParent = gs.editor->throwConfigs;
        select->editor = gs.editor;
        gs.gameManager->configSelect = select;
        frames(1);
        editor = gs.editor;
        editor->load();
        juggler = gs.juggler;
    }
    void TearDown() override {
        GameManager::resetStatics();
        engine::Prefs::deleteAll();
        fs::remove_all(dir);
        engine::DataFolder::setPath(previousFolder);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) scene.frame(1.0 / 60.0);
    }
    // A one-slot configuration holding the throw, chosen in the list as a player would.
    void practiseWith(int throwId, Slot slot, int props) {
        int ids[] = {ThrowConfig::SAME, ThrowConfig::CROSS, ThrowConfig::LOW};
        ids[static_cast<int>(slot)] = throwId;
        editor->createConfig({"Test", ids[0], ids[1], ids[2]});
        select->refresh();
        engine::Dropdown& d = *select->configDropdown;
        for (std::size_t i = 0; i < d.options.size(); ++i)
            if (d.options[i].text == "Test") d.setValue(static_cast<int>(i));
        ASSERT_EQ(select->getConfig(), editor->getConfig("Test"));
        ASSERT_TRUE(startPractice(gs, props, JugglerObject::Type::BALL));
        frames(30);
        ASSERT_EQ(juggler->getThrowConfig(), editor->getConfig("Test"));
    }
    static ThrowData_v3 member(bool same, float height, float endX) {
        return {false, same, height, endX, props::WORK_Y, false, 0.0f};
    }
    PositionData_v1 record(const std::string& name, std::vector<ThrowData_v3> members) {
        return {editor->getAvailableThrowId(),
                name,
                -0.12f,
                0.0f,
                -0.26f,
                -0.05f,
                -0.22f,
                0.0f,
                std::move(members)};
    }

    // The data folder before this test, put back after it.
    const std::string previousFolder = engine::DataFolder::path();
    std::string dir;
    engine::Scene scene;
    GameScene gs;
    ConfigSelect* select = nullptr;
    TrickEditor* editor = nullptr;
    Juggler* juggler = nullptr;
};

// The number of props held limits which members take part, and only then are those members put in
// order of speed.
TEST_F(CustomThrowTest, GroupsSortByLaunchSpeedForTheNumberOfPropsHeld) {
    const PositionData_v1 p = record(
        "Five", {member(false, 1.0f, 0.3f), member(true, 2.5f, -0.3f), member(false, 1.5f, 0.3f),
                 member(true, 3.0f, -0.3f), member(false, 0.5f, 0.3f)});
    const std::vector<CustomThrow*> group = CustomThrow::fetchCustomThrows(editor->createThrow(p));
    ASSERT_EQ(group.size(), 5u);
    CustomThrow& first = *group.front();
    EXPECT_TRUE(first.isMultiplex());
    EXPECT_EQ(first.getThrowCount(), 5);
    for (CustomThrow* m : group) m->velocityLeft = glm::vec3(0, m->height, 0);  // speed by height
    // The speeds were changed from outside, so the flag is cleared to make the group sort again.
    first.isSorted = false;
    // Three props: the first three members, fastest first.
    const std::vector<CustomThrow*> three = first.getSortedThrows(3);
    // The first three heights are 1.0, 2.5 and 1.5, which gives the order 1, 2, 0. Member 3 would
    // be the fastest with 3.0, but it lies beyond the three props held.
    EXPECT_EQ(three, (std::vector<CustomThrow*>{group[1], group[2], group[0]}));
    // A repeated call must choose the same members: picking the first three from an already sorted
    // group would give others.
    const auto again = first.getSortedThrows(3);
    EXPECT_EQ(again, three);
    EXPECT_EQ(first.getSortedThrows(7).size(), 5u);
    // With seven props all five members take part, so the one with height 3.0 now leads.
    EXPECT_EQ(first.getSortedThrows(7).front(), group[3]);

    const std::vector<CustomThrow*> single =
        CustomThrow::fetchCustomThrows(editor->createThrow(record("One", {member(true, 1, 0)})));
    ASSERT_EQ(single.size(), 1u);
    EXPECT_FALSE(single[0]->isMultiplex());
    EXPECT_EQ(single[0]->getThrowCount(), 1);
}

// Where a member's flight ends, for each hand and each way of measuring the catch point.
TEST_F(CustomThrowTest, CatchPointsSideTurnsAndHeights) {
    ASSERT_TRUE(startPractice(gs, 1, JugglerObject::Type::BALL));
    frames(10);
    CustomThrow& m = *CustomThrow::fetchCustomThrows(
        editor->createThrow(record("Flight", {member(false, 1.5f, 0.3f)})))[0];
    JugglerObject& jo = *juggler->getObject(0);
    const float releaseX = jo.transform().position().x;
    // The speed gained in one second of falling is the gravitational acceleration in number, which
    // the apex check below needs.
    const float g = Util::getVelocityAtTime(1.0f);
    struct Case {
        bool useDx, left;
        float expectedEndX;  // world
    };
    // With useDx the catch point lies 0.8 from the release, to the right hand's positive or the
    // left hand's negative side. Without it the end is the fixed x of 0.3, mirrored for the left
    // hand.
    const Case cases[] = {{true, false, releaseX + 0.8f},
                          {true, true, releaseX - 0.8f},
                          {false, false, 0.3f},
                          {false, true, -0.3f}};
    for (const Case& c : cases) {
        m.useDx = c.useDx;
        m.dx = 0.8f;
        // Called again after the fields change, so that the calculation uses this case's catch
        // point and not the previous one.
        m.initPosition();
        m.calculateThrow(m.getHeight(), 2, jo, c.left);
        const glm::vec3 v = m.getVelocity(c.left);
        const glm::vec3 start = jo.transform().position();
        // WORK_Y is measured from the juggler's base, so the base height is added to get a world
        // height.
        const float endY = props::WORK_Y + juggler->node().position().y;
        const float t = Util::getAirTime(start.y, endY, m.getHeight());
        // Sideways speed is constant in flight, so the landing x is the start plus speed times air
        // time.
        EXPECT_NEAR(start.x + v.x * t, c.expectedEndX, 1e-3f) << c.useDx << c.left;
        // The apex is the member's own height above the base.
        EXPECT_NEAR(start.y + v.y * v.y / (2.0f * g), m.getHeight(1.5f), 1e-3f);
    }
    // Idle and release at the same pitch: one turn fewer than the rule; a quarter fewer
    // with the rest pose 90 degrees ahead.
    m.release->node().setEulerAngles({0.0f, 0.0f, 0.0f});
    m.idle->node().setEulerAngles({0.0f, 0.0f, 0.0f});
    m.calculateThrow(m.getHeight(), 3, jo, false);
    const float threeMinusOne = glm::length(m.torque);
    m.calculateThrow(m.getHeight(), 2, jo, false);
    // With equal pitches three props give 3 - 1 = 2 turns and two props give 2 - 1 = 1, hence the
    // ratio of 2.
    EXPECT_NEAR(threeMinusOne / glm::length(m.torque), 2.0f, 1e-3f);
    m.idle->node().setEulerAngles({90.0f, 0.0f, 0.0f});
    m.calculateThrow(m.getHeight(), 2, jo, false);
    // With the rest pose 90 degrees ahead, two props give 2 - 0.25 = 1.75 turns, compared with the
    // 2 turns measured above.
    EXPECT_NEAR(glm::length(m.torque) / threeMinusOne, 1.75f / 2.0f, 1e-3f);

    // A dynamic height is the built-in throws' height; the stored height is ignored.
    m.dynamicHeight = true;
    // The qualified call goes straight to the base class version, past any override, so the two
    // heights can be compared.
    EXPECT_FLOAT_EQ(m.getHeight(), m.DefaultThrow::getHeight());
    m.dynamicHeight = false;
    EXPECT_FLOAT_EQ(m.getHeight(), m.getHeight(1.5f));
}

// A two-prop multiplex from the right hand: both leave on one step, the crossing member is
// caught by the left hand (which gathers it, its own multiplex pressed) and the same-hand
// member by the right.
TEST_F(CustomThrowTest, AMultiplexIsReleasedTogetherAndCaughtByTheHandsItsMembersName) {
    const PositionData_v1 p =
        record("Pair", {member(false, 1.4f, 0.3f), member(true, 0.9f, -0.3f)});
    editor->createThrow(p);
    practiseWith(p.id, Slot::Center, 3);
    JuggleHand& right = *juggler->getHand(false);
    JuggleHand& left = *juggler->getHand(true);
    const glm::vec3 chest = gs.camera->worldToScreenPoint({0.0f, 1.0f, 0.0f});
    ASSERT_TRUE(juggler->handleInput(chest.x, chest.y));  // the left's first prop goes over
    frames(30);
    // The left hand began with two props and the right with one; the crossing throw turns that
    // round and gives the right hand the pair it needs.
    ASSERT_EQ(right.getObjectCount(), 2);
    ASSERT_EQ(left.getObjectCount(), 1);
    // Both pointers are taken before the throw, since the hand's list changes as props leave it.
    JugglerObject* a = right.jugglerObjects[0].get();
    JugglerObject* b = right.jugglerObjects[1].get();
    left.throwObject(TrickHandler::ThrowType::CROSS, 1.0f);
    right.throwObject(TrickHandler::ThrowType::CROSS, 1.0f);
    right.touchUp();
    int aLeft = -1, bLeft = -1;
    for (int step = 0; step < 200 && (aLeft < 0 || bLeft < 0); ++step) {
        scene.frame(0.02);
        // A carried prop is kinematic, so the first step on which it no longer is marks its
        // release. -1 stands for not released yet.
        if (aLeft < 0 && !a->isKinematic()) aLeft = step;
        if (bLeft < 0 && !b->isKinematic()) bLeft = step;
    }
    ASSERT_GE(aLeft, 0);
    EXPECT_EQ(aLeft, bLeft);
    EXPECT_NE(a->catchWithLeft, b->catchWithLeft);
    frames(150);
    for (JugglerObject* jo : {a, b}) {
        EXPECT_FALSE(jo->dropped);
        EXPECT_TRUE(juggler->getHand(jo->catchWithLeft)->holds(*jo));
    }
    // The two members are held by different hands, so the left hand's two props are the crossing
    // member and its own, and the right hand has just the same-hand member.
    EXPECT_EQ(left.getObjectCount(), 2);
    EXPECT_EQ(right.getObjectCount(), 1);
}

// The line drawn while the catch is placed follows the flight the prop then really flies.
TEST_F(CustomThrowTest, ThePreviewLiesOnTheRealFlight) {
    ASSERT_TRUE(startPractice(gs, 1, JugglerObject::Type::BALL));
    frames(10);
    engine::Node* root = editor->createThrow(record("Preview", {member(false, 1.6f, 0.3f)}));
    CustomThrow& m = *CustomThrow::fetchCustomThrows(root)[0];
    auto* release = root->find("Release")->getComponent<DynamicRotation>();
    auto* catchRig = root->find("Catch")->getComponent<DynamicRotation>();
    // The cases vary the two pivots, the height and the dynamic flag; the second one ends on the
    // releasing hand's side with a low throw.
    struct Case {
        glm::vec2 release, catchPivot;
        float slider;
        bool dynamic;
    };
    const Case cases[] = {{{-0.12f, 0.0f}, {0.28f, 0.05f}, 1.6f, false},
                          {{-0.2f, 0.1f}, {-0.1f, -0.1f}, 0.4f, false},
                          {{-0.05f, -0.1f}, {0.45f, 0.2f}, 3.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider);
        release->getPivot()->setLocalPosition({c.release.x, c.release.y, TrickEditor::PIVOT_Z});
        catchRig->getPivot()->setLocalPosition(
            {c.catchPivot.x, c.catchPivot.y, TrickEditor::PIVOT_Z});
        // The rigs are updated after their pivots move, so the preview is computed from this
        // case's positions.
        release->doUpdate(false);
        catchRig->doUpdate(false);
        m.dynamicHeight = c.dynamic;
        m.height = c.slider;
        // A dynamic member flies at the game's height; the line shows it at the standard one.
        gs.gameManager->heightUISlider->setValue(ThrowPreview::DYNAMIC_PREVIEW_HEIGHT);
        const ThrowPreview::Line line = ThrowPreview::compute(
            m, *release, *catchRig, true, c.slider, 40, scene.time().fixedDeltaTime());
        ASSERT_EQ(line.points.size(), 40u);
        // The editor's own call for the member it edits draws the same line.
        editor->customThrow = &m;
        editor->takeRigs(*root);
        EXPECT_EQ(editor->throwLinePoints(true, c.slider, 40), line.points);
        EXPECT_NEAR(glm::distance(line.points.front(), line.start), 0.0f, 1e-5f);

        // The prop leaves from the release point with the member's own flight.
        engine::Node& ball = scene.instantiate(*gs.propTemplates->find("Ball Red"));
        ball.setActive(true);
        ball.setPosition(line.start);
        JugglerObject& jo = *ball.getComponent<JugglerObject>();
        frames(1);
        // Clears the flight kept from an earlier calculation, so the release is worked out from
        // this case's pivots and height.
        m.cachedThrow = false;
        m.DefaultThrow::prepareRelease(jo, false);
        m.releaseObject(jo, false, false);
        std::vector<glm::vec3> flight;
        // Each position is stored before the step, so the first sample is the release point. The
        // extra 0.1 s carries the samples past the end of the line, so its last points have flight
        // on both sides.
        for (double t = 0.0; t < line.airTime + 0.1; t += 0.02) {
            flight.push_back(jo.transform().position());
            scene.frame(0.02);
        }
        for (const glm::vec3& p : line.points) {
            float nearest = 1e9f;
            for (std::size_t i = 0; i + 1 < flight.size(); ++i) {
                const glm::vec3 a = flight[i], b = flight[i + 1];
                // Finds the closest point on the segment between two samples: u is the share of
                // the way from a to b, clamped to stay between them. Comparing with the samples
                // alone would be too coarse, as a prop at 5 m/s moves 0.1 m in 0.02 s, more than
                // the 0.03 allowed.
                const float u =
                    std::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
                nearest = std::min(nearest, glm::distance(p, a + u * (b - a)));
            }
            EXPECT_LT(nearest, 0.03f) << p.x << " " << p.y;
        }
        // Removes the ball so that the next case starts without a leftover prop in the scene.
        scene.destroy(ball);
    }
}

}  // namespace
}  // namespace game
