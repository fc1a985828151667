/*
 * Checks where widgets end up on the screen and which of them a pointer reaches. Most tests build
 * a UiScene, place widgets by anchor and offset, feed mouse or touch state into the scene's input
 * and run frames, then compare the names their listeners recorded with an expected list. Input
 * takes effect when a frame runs, so a press and its release need a frame each. Clicks and presses
 * by node path go straight to the event system instead, and one test exercises the listener list
 * of an event without a scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Text.h"

namespace {

using engine::Button;
using engine::Node;
using engine::Rect;
using engine::RectTransform;
using uitest::UiScene;

// Compares the lower left corner and the size, with a tolerance of a thousandth of a pixel because
// the layout is computed in floats.
void expectRect(const Rect& r, glm::vec2 min, glm::vec2 size) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.size.x, size.x, 1e-3f);
    EXPECT_NEAR(r.size.y, size.y, 1e-3f);
}

// Screen coordinates start at the bottom left with y pointing up. The widget helper uses the
// anchor as the pivot too, so TopRight has its own top right corner at (720 - 10, 1280 - 10) =
// (710, 1270), and taking off its size of 100 by 50 gives the expected minimum (610, 1220).
TEST(RectTransform, AnchorsPivotAndNestingInPixels) {
    UiScene ui(720, 1280);  // the reference size: one unit is one pixel
    Node& corner = ui.widget("Corner", {0, 0}, {20, 30}, {200, 100});
    expectRect(corner.getComponent<RectTransform>()->screenRect(), {20, 30}, {200, 100});

    Node& topRight = ui.widget("TopRight", {1, 1}, {-10, -10}, {100, 50});
    expectRect(topRight.getComponent<RectTransform>()->screenRect(), {610, 1220}, {100, 50});

    // A bar stretched across the top, 80 units tall, inset 10 on each side.
    Node& bar = ui.scene.createNode("Bar", ui.canvas);
    auto& barRect = bar.addComponent<RectTransform>();
    barRect.anchorMin = {0, 1};
    barRect.anchorMax = {1, 1};
    barRect.pivot = {0.5f, 1};
    // On a stretched axis sizeDelta is added to the distance between the anchors: 720 - 20 = 700
    // wide. The vertical anchors coincide, so 80 is the height itself.
    barRect.sizeDelta = {-20, 80};
    // Moves the pivot, the middle of the top edge, to (360, 1270); the bar therefore starts at x =
    // 360 - 350 = 10 and y = 1270 - 80 = 1190.
    barRect.anchoredPosition = {0, -10};
    expectRect(barRect.screenRect(), {10, 1190}, {700, 80});

    // Centred inside the bar; a node without a rect in between passes its parent through.
    Node& group = ui.scene.createNode("Group", &bar);
    Node& inner = ui.widget("Inner", {0.5f, 0.5f}, {0, 0}, {40, 40}, &group);
    // The bar's centre is (360, 1230), and half of 40 off each axis gives (340, 1210).
    expectRect(inner.getComponent<RectTransform>()->screenRect(), {340, 1210}, {40, 40});
}

TEST(Canvas, ScaleFollowsScreenAgainstTheReference) {
    UiScene ui;
    auto* canvas = ui.canvas->getComponent<engine::Canvas>();
    EXPECT_FLOAT_EQ(canvas->scaleFactor({720, 1280}), 1.0f);
    EXPECT_FLOAT_EQ(canvas->scaleFactor({1440, 2560}), 2.0f);
    // Landscape: width ×16/9, height ×9/16; the log blend at 0.5 cancels out.
    EXPECT_NEAR(canvas->scaleFactor({1280, 720}), 1.0f, 1e-5f);
    // At 1 the height alone decides, so the wide screen shrinks the layout to 720 / 1280 = 0.5625.
    canvas->matchWidthOrHeight = 1.0f;
    EXPECT_NEAR(canvas->scaleFactor({1280, 720}), 720.0f / 1280.0f, 1e-5f);
    // With no reference size to compare against, the constant factor is used whatever the screen
    // measures.
    canvas->referenceResolution = {0, 0};
    canvas->constantScaleFactor = 1.5f;
    EXPECT_FLOAT_EQ(canvas->scaleFactor({1280, 720}), 1.5f);
}

// The same layout on a portrait and a landscape screen: each tap lands on the widget
// whose rectangle it is in, and nowhere else.
class SameLayoutOnBothOrientations : public ::testing::TestWithParam<glm::ivec2> {};

TEST_P(SameLayoutOnBothOrientations, TapsHitTheWidgetTheyLandOn) {
    const glm::ivec2 screen = GetParam();
    UiScene ui(screen.x, screen.y);
    // Matching the height alone is what makes the scale computed below, height / 1280, the right
    // one for both screens.
    ui.canvas->getComponent<engine::Canvas>()->matchWidthOrHeight = 1.0f;
    std::vector<std::string> clicks;
    auto wire = [&](Button& b, std::string name) {
        // The name is copied into the listener because the parameter is gone by the time a tap
        // arrives; the list is shared by reference and outlives the taps.
        b.onClick().addListener([&clicks, name] { clicks.push_back(name); });
    };
    wire(ui.button("Play", {0.5f, 0.5f}, {0, 0}, {300, 120}), "Play");
    wire(ui.button("Back", {0, 1}, {20, -20}, {120, 120}), "Back");
    wire(ui.button("Settings", {1, 0}, {-20, 20}, {120, 120}), "Settings");
    ui.frame();

    const glm::vec2 size(screen);
    // 1 on the portrait screen and 0.5625 on the landscape one.
    const float scale = size.y / 1280.0f;
    ui.tap(size * 0.5f);
    // Back hangs from the top left corner, and its centre lies half its size, 60 units, further
    // in. In landscape that is (80, -80) * 0.5625 + (0, 720) = (45, 675).
    ui.tap(glm::vec2(20 + 60, -20 - 60) * scale + glm::vec2(0, size.y));
    // The mirror case from the bottom right corner: (1280 - 45, 45) = (1235, 45) in landscape.
    ui.tap(glm::vec2(-20 - 60, 20 + 60) * scale + glm::vec2(size.x, 0));
    // Just outside each button: nothing.
    ui.tap(size * 0.5f + glm::vec2(151, 0) * scale);
    // Back ends 20 + 120 = 140 units from the left, so 141 is one unit past its edge: about 79.3
    // pixels against 78.75 in landscape.
    ui.tap(glm::vec2(20 + 121, -80) * scale + glm::vec2(0, size.y));
    ui.tap(glm::vec2(5, 5));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play", "Back", "Settings"}));

    // Tapping alone would not notice a button that hangs partly off the screen, so the rectangles
    // are checked against its borders as well.
    for (const char* name : {"Play", "Back", "Settings"}) {
        const Rect r = ui.scene.find(std::string("Canvas/") + name)
                           ->getComponent<RectTransform>()
                           ->screenRect();
        EXPECT_GE(r.min.x, 0.0f) << name;
        EXPECT_GE(r.min.y, 0.0f) << name;
        EXPECT_LE(r.max().x, size.x) << name;
        EXPECT_LE(r.max().y, size.y) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, SameLayoutOnBothOrientations,
                         ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(720, 1280)));

// Which of several overlapping widgets a tap in their common area reaches.
struct OverlapFixture : ::testing::Test {
    UiScene ui;
    std::vector<std::string> clicks;
    // Buttons are 200 units square and centred on their parent, so the small offsets used by the
    // tests still leave each one covering the middle of the screen.
    Button& add(const std::string& name, Node* parent = nullptr, glm::vec2 offset = {0, 0}) {
        Button& b = ui.button(name, {0.5f, 0.5f}, offset, {200, 200}, parent);
        b.onClick().addListener([this, name] { clicks.push_back(name); });
        return b;
    }
    // The centre of the default 720 by 1280 scene.
    void tapMiddle() { ui.tap({360, 640}); }
};

TEST_F(OverlapFixture, LaterSiblingAndDeeperChildAreOnTop) {
    Button& first = add("First");
    add("FirstChild", &first.node(), {10, 0});
    add("Second", nullptr, {-10, 0});
    tapMiddle();
    // Second is drawn after First and everything under it.
    EXPECT_EQ(clicks, (std::vector<std::string>{"Second"}));

    // Now Second is drawn before First, which leaves FirstChild on top. First lies under the same
    // point and has a listener, but the click goes to the child alone.
    ui.scene.find("Canvas/Second")->setSiblingIndex(0);
    clicks.clear();
    tapMiddle();
    EXPECT_EQ(clicks, (std::vector<std::string>{"FirstChild"}));
}

// Both buttons cover the middle of the screen but belong to different canvases, and the one under
// the canvas with order 5 must take the tap.
TEST_F(OverlapFixture, HigherSortingOrderCanvasWins) {
    add("Below");
    Node& overlay = ui.scene.createNode("Overlay");
    overlay.addComponent<RectTransform>();
    overlay.addComponent<engine::Canvas>().sortingOrder = 5;
    ui.canvas->setSiblingIndex(1);  // drawn later in the tree, but lower in order
    add("Above", &overlay);
    tapMiddle();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Above"}));
}

TEST_F(OverlapFixture, InactiveAndTransparentWidgetsLetThePointerThrough) {
    add("Bottom");
    Button& top = add("Top");
    // Top would win as the later sibling; switching its node off has to uncover Bottom.
    top.node().setActive(false);
    tapMiddle();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Bottom"}));

    // A caption over the button does not take the tap; an image with raycastTarget off
    // does not either.
    top.node().setActive(true);
    top.node().getComponent<engine::Image>()->raycastTarget = false;
    Node& caption = ui.widget("Caption", {0.5f, 0.5f}, {0, 0}, {300, 300});
    // The helper gives every widget an image, which could take the tap itself; with it disabled,
    // the text is what remains over the buttons.
    caption.getComponent<engine::Image>()->setEnabled(false);
    caption.addComponent<engine::Text>().text = "Hello";
    clicks.clear();
    tapMiddle();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Bottom"}));
}

// Being unable to react is different from being transparent: the button's image still catches the
// pointer, so neither Top nor the button behind it hears anything. A click by path is refused in
// the same way and reports false.
TEST_F(OverlapFixture, NotInteractableOrDisabledWidgetsGetNothing) {
    add("Bottom");
    Button& top = add("Top");
    int downs = 0;
    top.addPointerDownListener([&](const engine::PointerEventData&) { ++downs; });
    top.setInteractable(false);
    tapMiddle();
    // A greyed-out button still covers what is behind it.
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(downs, 0);
    EXPECT_FALSE(ui.events->click("Canvas/Top"));

    // Interactable again, so that the disabled component is the sole reason for the silence that
    // follows.
    top.setInteractable(true);
    top.setEnabled(false);
    tapMiddle();
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(downs, 0);
}

TEST_F(OverlapFixture, PressThenReleaseElsewhereIsNoClick) {
    add("Button");
    ui.scene.input().setMousePosition({360, 640});
    ui.scene.input().pressMouse();
    ui.frame();
    // The button spans 260 to 460 across and 540 to 740 up, so the pointer has left it before the
    // release.
    ui.scene.input().setMousePosition({10, 10});
    ui.frame();
    ui.scene.input().releaseMouse();
    ui.frame();
    EXPECT_TRUE(clicks.empty());
}

TEST_F(OverlapFixture, ClickByPathReachesListenersInOrderAndListenersCanBeReplaced) {
    Button& b = add("Button");
    // Added after the listener from add(), so it must be called second.
    b.onClick().addListener([this] { clicks.push_back("second"); });
    EXPECT_TRUE(ui.events->click("Canvas/Button"));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Button", "second"}));

    b.onClick().removeAllListeners();
    b.onClick().addListener([this] { clicks.push_back("replacement"); });
    clicks.clear();
    EXPECT_TRUE(ui.events->click("Canvas/Button"));
    EXPECT_EQ(clicks, (std::vector<std::string>{"replacement"}));

    // A path that leads to no node and a node that is inactive both report false instead of
    // failing.
    EXPECT_FALSE(ui.events->click("Canvas/Missing"));
    b.node().setActive(false);
    EXPECT_FALSE(ui.events->click("Canvas/Button"));
}

TEST(Event, ListenerRemovedDuringACallIsSkippedAndAddedOneWaits) {
    engine::Event<int> e;
    std::vector<std::string> calls;
    // Declared ahead of the first listener, which holds it by reference: the real id is assigned
    // after that listener is added but before invoke runs it.
    engine::Event<int>::ListenerId second = 0;
    e.addListener([&](int v) {
        calls.push_back("a" + std::to_string(v));
        e.removeListener(second);
        e.addListener([&](int w) { calls.push_back("late" + std::to_string(w)); });
    });
    second = e.addListener([&](int v) { calls.push_back("b" + std::to_string(v)); });
    e.invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1"}));
    // Two listeners, less the removed one, plus the one added during the call. The new one is
    // counted although it has not been called.
    EXPECT_EQ(e.listenerCount(), 2u);
}

// Touch zones: a press reaches its listener in the frame the finger lands, and the touch
// can be read from Input there; two fingers on two zones both press.
TEST(TouchZones, PressReachesTheListenerInTheSameFrameWithTheTouch) {
    // The screen is the reference turned on its side, so the scale stays 1 and units are pixels:
    // Left covers x from 0 to 400 and Right from 880 to 1280.
    UiScene ui(1280, 720);
    Node& left = ui.widget("Left", {0, 0}, {0, 0}, {400, 400});
    Node& right = ui.widget("Right", {1, 0}, {0, 0}, {400, 400});
    std::vector<std::string> presses;
    for (Node* zone : {&left, &right}) {
        auto& trigger = zone->addComponent<engine::EventTrigger>();
        // The zone pointer is captured by value, since the loop variable changes and then
        // disappears before the first touch.
        trigger.addPointerDownListener([&, zone](const engine::PointerEventData& e) {
            const auto& touches = ui.scene.input().touches();
            // Inside a listener this leaves the listener, not the test; the comparison of presses
            // below then fails too.
            ASSERT_FALSE(touches.empty());
            presses.push_back(zone->name() + "@" + std::to_string(e.pointerId) + " p" +
                              std::to_string(touches.back().pressure));
        });
    }
    ui.frame();

    engine::Touch a;
    a.fingerId = 3;
    a.position = {100, 100};
    a.pressure = 0.5f;
    // Copies the pressure and phase, so the two fingers differ in id and position alone.
    engine::Touch b = a;
    b.fingerId = 4;
    b.position = {1180, 100};
    ui.scene.input().setTouches({a, b});
    ui.frame();
    EXPECT_EQ(presses, (std::vector<std::string>{"Left@3 p0.500000", "Right@4 p0.500000"}));

    // Held fingers do not press again.
    ui.frame();
    EXPECT_EQ(presses.size(), 2u);
}

TEST(TouchZones, ExitFiresWhenAFingerSlidesOffOrLifts) {
    UiScene ui;
    Node& zone = ui.widget("Zone", {0, 0}, {0, 0}, {200, 200});
    auto& trigger = zone.addComponent<engine::EventTrigger>();
    std::vector<std::string> events;
    trigger.addPointerDownListener(
        [&](const engine::PointerEventData&) { events.push_back("down"); });
    trigger.addPointerUpListener([&](const engine::PointerEventData&) { events.push_back("up"); });
    trigger.addPointerExitListener(
        [&](const engine::PointerEventData&) { events.push_back("exit"); });
    ui.frame();

    engine::Touch t;
    t.position = {50, 50};
    ui.scene.input().setTouches({t});
    ui.frame();
    t.phase = engine::TouchPhase::Moved;
    // The zone ends at x = 200, so the finger is now outside while still down.
    t.position = {400, 50};
    ui.scene.input().setTouches({t});
    ui.frame();
    t.phase = engine::TouchPhase::Ended;
    ui.scene.input().setTouches({t});
    ui.frame();
    // The release still goes to the zone where the press began, and the exit is not sent a second
    // time.
    EXPECT_EQ(events, (std::vector<std::string>{"down", "exit", "up"}));

    events.clear();
    // The touch was left in its ended phase, so it has to be marked as new before it can press
    // again.
    t.phase = engine::TouchPhase::Began;
    t.position = {50, 50};
    ui.scene.input().setTouches({t});
    ui.frame();
    t.phase = engine::TouchPhase::Ended;
    ui.scene.input().setTouches({t});
    ui.frame();
    // Lifting inside the zone sends the exit too, this time after the release.
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "exit"}));
}

}  // namespace

namespace {

// Long presses (renaming an entry, say) are driven through separate down and up calls.
TEST(PressByPath, DownAndUpReachListenersSeparately) {
    UiScene ui;
    Node& zone = ui.widget("Zone", {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto& trigger = zone.addComponent<engine::EventTrigger>();
    std::vector<std::string> events;
    trigger.addPointerDownListener([&](const engine::PointerEventData& e) {
        // A press by path carries a position, here the zone's centre, which is x = 360 on a screen
        // 720 wide.
        events.push_back("down " + std::to_string(static_cast<int>(e.position.x)));
    });
    trigger.addPointerUpListener([&](const engine::PointerEventData&) { events.push_back("up"); });
    EXPECT_TRUE(ui.events->pointerDown("Canvas/Zone"));
    ui.frame();
    EXPECT_TRUE(ui.events->pointerUp("Canvas/Zone"));
    EXPECT_EQ(events, (std::vector<std::string>{"down 360", "up"}));
    zone.setActive(false);
    EXPECT_FALSE(ui.events->pointerDown("Canvas/Zone"));
}

// A touch and the mouse are separate pointers: lifting the finger does not end the
// mouse's press.
TEST(Pointers, MouseAndTouchPressIndependently) {
    UiScene ui;
    std::vector<std::string> clicks;
    ui.button("A", {0, 0}, {0, 0}, {200, 200}).onClick().addListener([&] {
        clicks.push_back("A");
    });
    ui.button("B", {1, 0}, {0, 0}, {200, 200}).onClick().addListener([&] {
        clicks.push_back("B");
    });
    ui.frame();
    ui.scene.input().setMousePosition({100, 100});
    ui.scene.input().pressMouse();
    engine::Touch t;
    // A negative finger id must still be kept apart from the mouse's pointer.
    t.fingerId = -1;
    t.position = {650, 100};
    ui.scene.input().setTouches({t});
    ui.frame();
    t.phase = engine::TouchPhase::Ended;
    ui.scene.input().setTouches({t});
    ui.frame();
    // The finger was lifted over B, which spans x from 520 to 720, while the mouse button is still
    // held on A. A gets its click once the mouse is released.
    EXPECT_EQ(clicks, (std::vector<std::string>{"B"}));
    ui.scene.input().releaseMouse();
    ui.frame();
    EXPECT_EQ(clicks, (std::vector<std::string>{"B", "A"}));
}

}  // namespace
