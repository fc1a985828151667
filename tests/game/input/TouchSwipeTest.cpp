/*
 * Feeds touches or a mouse into the swipe recogniser frame by frame and records what it hands to
 * its three callbacks. Movement adds up from the press; a drag that reaches the swipe distance
 * becomes a swipe with a direction, and a shorter touch becomes a tap when it lifts. Some
 * directions are reported while the finger still moves, but a single-distance drag down waits for
 * the lift, since it may yet grow into a double one. The mouse tests reuse the same fixture with
 * touch switched off.
 */
#include "input/TouchSwipe.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/ui/Slider.h"

namespace game {
namespace {

using Type = TouchSwipe::Type;
using engine::Touch;
using engine::TouchPhase;

// A swipe recogniser on a 1000 px wide screen with a swipe distance of 250 px.
class TouchSwipeTest : public ::testing::Test {
  protected:
    // The node stays inactive until the slider and the callbacks are in place, so the recogniser
    // first becomes active with everything it needs. Screen size and input capabilities are set
    // before that for the same reason.
    void SetUp() override {
        scene.input().setScreenSize(1000, 600);
        scene.input().setCapabilities(touch, false, false);
        engine::Node& n = scene.createNode("GameUI");
        n.setActive(false);
        swipe = &n.addComponent<TouchSwipe>();
        auto& slider = scene.createNode("Sensitivity").addComponent<engine::Slider>();
        slider.setValue(0.75f);
        swipe->dragSensitivity = &slider;
        swipe->handleInput = [this](glm::vec2 p) {
            taps.push_back(p);
            return consumeTaps;
        };
        swipe->handleSwipe = [this](Type t) { swipes.push_back(t); };
        swipe->clearInput = [this] { ++clears; };
        n.setActive(true);
    }

    // Runs one frame with a single touch and then empties the touch list, so a later plain
    // scene.frame sees no finger. The finger id stays at its default, which makes successive calls
    // one continuing touch.
    void touchFrame(TouchPhase phase, glm::vec2 delta, glm::vec2 position = {500, 300}) {
        Touch t;
        t.phase = phase;
        t.deltaPosition = delta;
        t.position = position;
        scene.input().setTouches({t});
        scene.frame(1.0 / 60.0);
        scene.input().setTouches({});
    }

    // Read by SetUp, so a derived fixture has to change it in its constructor.
    bool touch = true;
    engine::Scene scene;
    TouchSwipe* swipe = nullptr;
    std::vector<glm::vec2> taps;
    std::vector<Type> swipes;
    int clears = 0;
    // The answer handleInput gives: true means the press was used up and must not begin a drag.
    bool consumeTaps = false;
};

TEST_F(TouchSwipeTest, SwipeDistanceFollowsScreenWidthAndSlider) {
    // Distances are compared squared: 250 px gives 62500, and twice the distance gives four times
    // that, 250000.
    EXPECT_FLOAT_EQ(swipe->sqrDistance, 250.0f * 250.0f);
    EXPECT_FLOAT_EQ(swipe->doubleSqrDistance, 4.0f * 250.0f * 250.0f);
}

TEST_F(TouchSwipeTest, ClassifiesDragsAtTheBordersAndTheDistance) {
    struct Case {
        glm::vec2 drag;
        bool gesture;
        std::vector<Type> whileMoving;
        std::vector<Type> atLift;
    };
    // On the diagonals the side band wins; the left band needs strictly less than 45° from left.
    const std::vector<Case> cases = {
        {{0, 250}, true, {Type::UP}, {Type::UP}},            // exactly the distance counts
        {{0, 249.9f}, false, {}, {}},                        // just short: a tap
        {{200, 200}, true, {Type::RIGHT}, {Type::RIGHT}},    // 45° from up
        {{-200, 200}, true, {Type::RIGHT}, {Type::RIGHT}},   // 45° from up and from left
        {{-200, 190}, true, {Type::LEFT}, {Type::LEFT}},     //
        {{-200, -200}, true, {Type::RIGHT}, {Type::RIGHT}},  // 135° from up: not down
        {{-200, -210}, true, {}, {Type::DOWN}},              // just past 135°
        {{10, -400}, true, {}, {Type::DOWN}},                // one to two distances: at lift
        {{0, -500}, true, {Type::DOUBLE}, {Type::DOUBLE}},   // two distances: at once
        {{-400, 50}, true, {Type::LEFT}, {Type::LEFT}},
    };
    // Each case is a complete gesture of press, one movement and lift. The swipe list is emptied
    // before the lift, so reports made while moving and reports made at the lift are checked
    // apart.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.drag.x << "," << c.drag.y);
        swipes.clear();
        taps.clear();
        touchFrame(TouchPhase::Began, {0, 0});
        touchFrame(TouchPhase::Moved, c.drag);
        EXPECT_EQ(swipes, c.whileMoving);
        swipes.clear();
        // The lift happens away from the press at (500, 300), which shows that a tap carries the
        // position of the lift.
        touchFrame(TouchPhase::Ended, {0, 0}, {321, 123});
        EXPECT_EQ(swipes, c.atLift);
        if (c.gesture) {
            EXPECT_TRUE(taps.empty());
        } else {
            ASSERT_EQ(taps.size(), 1u);
            EXPECT_EQ(taps[0], glm::vec2(321, 123));
        }
    }
}

TEST_F(TouchSwipeTest, RecognisedDragIsReportedAgainInEveryFrameOfTheMovement) {
    touchFrame(TouchPhase::Began, {0, 0});
    // 300 px down lies between one and two distances, so nothing is reported yet. The next frame
    // brings the total to 500 and the one after to 510, and both report DOUBLE.
    touchFrame(TouchPhase::Moved, {0, -300});
    EXPECT_TRUE(swipes.empty());
    touchFrame(TouchPhase::Moved, {0, -200});
    touchFrame(TouchPhase::Moved, {0, -10});
    EXPECT_EQ(swipes, (std::vector<Type>{Type::DOUBLE, Type::DOUBLE}));
}

TEST_F(TouchSwipeTest, EveryFrameWithoutTouchesClearsInput) {
    // Only the difference is checked, so clears made earlier do not matter.
    const int before = clears;
    scene.frame(1.0 / 60.0);
    scene.frame(1.0 / 60.0);
    EXPECT_EQ(clears, before + 2);
}

TEST_F(TouchSwipeTest, OnlyTheFirstFiveTouchesAreFollowed) {
    // None of the six touches moves, so each one that is followed ends as a tap. Five taps mean
    // that the sixth was left out.
    std::vector<Touch> touches(6);
    for (auto& t : touches) t.phase = TouchPhase::Began;
    scene.input().setTouches(touches);
    scene.frame(1.0 / 60.0);
    for (auto& t : touches) t.phase = TouchPhase::Ended;
    scene.input().setTouches(touches);
    scene.frame(1.0 / 60.0);
    EXPECT_EQ(taps.size(), 5u);
}

class MouseSwipeTest : public TouchSwipeTest {
  protected:
    // The constructor runs before SetUp, which is where the flag is read.
    MouseSwipeTest() { touch = false; }
};

TEST_F(MouseSwipeTest, ConsumedPressStartsNoDragAndReleaseOnlyClears) {
    consumeTaps = true;
    scene.input().setMousePosition({500, 300});
    scene.input().pressMouse();
    scene.frame(1.0 / 60.0);
    // With the mouse the input callback is asked at the press, not at the release.
    EXPECT_EQ(taps.size(), 1u);
    scene.input().setMousePosition({500, 100});
    scene.frame(1.0 / 60.0);
    const int before = clears;
    scene.input().releaseMouse();
    scene.frame(1.0 / 60.0);
    EXPECT_TRUE(swipes.empty());
    EXPECT_EQ(clears, before + 1);
}

TEST_F(MouseSwipeTest, DragIsMeasuredFromThePressAndClassifiedAtRelease) {
    scene.input().setMousePosition({500, 300});
    scene.input().pressMouse();
    scene.frame(1.0 / 60.0);
    // From y = 300 to y = -50 is 350 px down: more than one distance of 250 and less than two.
    scene.input().setMousePosition({500, -50});
    scene.frame(1.0 / 60.0);
    EXPECT_TRUE(swipes.empty());  // a single-distance drag down waits for the release
    scene.input().releaseMouse();
    scene.frame(1.0 / 60.0);
    EXPECT_EQ(swipes, (std::vector<Type>{Type::DOWN}));
}

}  // namespace
}  // namespace game
