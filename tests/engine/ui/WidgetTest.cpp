/*
 * Puts the interactive widgets through simulated taps, drags, typing and direct setter calls, and
 * checks the value, the linked graphics and the recorded change events. A recurring rule is that
 * an event is sent once per real change: repeated values, values clamped back to the current one
 * and the silent setters send nothing. Fixtures build a control with its child parts and run a
 * frame before the test touches it. Positions are pixels on a 720 by 1280 screen, where the canvas
 * scale is 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace {

using engine::Node;
using uitest::UiScene;

TEST(Slider, ChangeEventFiresOncePerActualChange) {
    UiScene ui;
    auto& slider =
        ui.widget("Slider", {0.5f, 0.5f}, {0, 0}, {400, 40}).addComponent<engine::Slider>();
    std::vector<float> changes;
    slider.onValueChanged().addListener([&](float v) { changes.push_back(v); });
    // The starting value stays within the wider range, so no event comes from this.
    slider.setMaxValue(10.0f);
    slider.setValue(4.0f);
    slider.setValue(4.0f);
    slider.setValue(25.0f);  // clamps to 10
    slider.setValue(12.0f);  // clamps to 10 again: no change
    // The value is 10 by now, already whole, so rounding changes nothing and sends nothing.
    slider.setWholeNumbers(true);
    slider.setValue(3.4f);  // 3
    slider.setValue(3.2f);  // 3 again
    // The listener never hears of 7, yet the value is stored; that is why lowering the maximum
    // next counts as a change to 5.
    slider.setValueWithoutNotify(7.0f);
    slider.setMaxValue(5.0f);  // clamps 7 to 5
    EXPECT_EQ(changes, (std::vector<float>{4.0f, 10.0f, 3.0f, 5.0f}));
    EXPECT_FLOAT_EQ(slider.value(), 5.0f);
}

TEST(Slider, PointerPressAndDragSetTheValueAlongTheSlider) {
    UiScene ui;
    // 400 px wide, from x = 160 to 560.
    auto& slider =
        ui.widget("Slider", {0.5f, 0.5f}, {0, 0}, {400, 40}).addComponent<engine::Slider>();
    slider.setMaxValue(4.0f);
    slider.setWholeNumbers(true);
    std::vector<float> changes;
    slider.onValueChanged().addListener([&](float v) { changes.push_back(v); });
    ui.frame();

    // The press at 260 is 100 of 400 pixels along, a quarter of the maximum 4. Each of the 6 steps
    // adds 50 pixels, or 0.5, and rounding to whole numbers makes neighbouring steps repeat a
    // value, so four events remain out of seven positions.
    ui.drag({260, 640}, {560, 640}, 6);  // press at 1, then 1.5 .. 4 in halves
    EXPECT_EQ(changes, (std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f}));
    // A drag that began on the slider keeps following the pointer once it leaves it.
    changes.clear();
    // Ends to the left of the slider and well above it. The horizontal position alone counts, and
    // it is clamped to the start of the range.
    ui.drag({550, 640}, {100, 900}, 4);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), 0.0f);

    // The fill and the handle follow the value.
    engine::Node& fill = ui.widget("Fill", {0, 0}, {0, 0}, {0, 0}, &slider.node());
    // The fill was created with no size, so whatever extent it has below comes from the slider.
    slider.fillRect = fill.getComponent<engine::RectTransform>();
    slider.setValue(1.0f);
    const engine::Rect filled = fill.getComponent<engine::RectTransform>()->screenRect();
    EXPECT_FLOAT_EQ(filled.min.x, 160.0f);
    // Value 1 of 4 is a quarter of the 400 pixel width; the height is taken over in full.
    EXPECT_FLOAT_EQ(filled.width(), 100.0f);
    EXPECT_FLOAT_EQ(filled.height(), 40.0f);

    slider.setInteractable(false);
    // Drops the event sent by setValue above, so that a disabled slider can be shown to send none.
    changes.clear();
    ui.drag({160, 640}, {560, 640});
    EXPECT_TRUE(changes.empty());
}

TEST(Toggle, ClicksFlipItAndEventsFireOncePerChange) {
    UiScene ui;
    auto& toggle =
        ui.widget("Toggle", {0.5f, 0.5f}, {0, 0}, {80, 80}).addComponent<engine::Toggle>();
    Node& check = ui.widget("Check", {0.5f, 0.5f}, {0, 0}, {40, 40}, &toggle.node());
    toggle.graphic = check.getComponent<engine::Image>();
    std::vector<bool> changes;
    toggle.onValueChanged().addListener([&](bool on) { changes.push_back(on); });
    ui.frame();

    ui.tap({360, 640});  // the check mark is a child: the click reaches the toggle
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(check.getComponent<engine::Image>()->enabled());
    // Already on from the tap, so no event.
    toggle.setIsOn(true);
    ui.tap({360, 640});
    EXPECT_FALSE(check.getComponent<engine::Image>()->enabled());
    toggle.setIsOn(false);
    toggle.setIsOnWithoutNotify(true);
    // The two taps account for both entries; the three setter calls add nothing, two for lack of a
    // change and one because it is silent.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST(Toggle, GroupKeepsOneOn) {
    UiScene ui;
    auto& group = ui.canvas->addComponent<engine::ToggleGroup>();
    std::vector<std::string> changes;
    std::vector<engine::Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        auto& t = ui.widget("T" + std::to_string(i), {0.5f, 0.5f},
                            {static_cast<float>(i) * 100.0f, 0}, {80, 80})
                      .addComponent<engine::Toggle>();
        t.setGroup(&group);
        // The index is copied, since each listener outlives its round of the loop.
        t.onValueChanged().addListener(
            [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(&t);
    }
    toggles[0]->setIsOn(true);
    toggles[2]->setIsOn(true);
    // The one switched off hears of it before the one switched on.
    EXPECT_EQ(changes, (std::vector<std::string>{"0+", "0-", "2+"}));
    EXPECT_EQ(group.activeToggle(), toggles[2]);

    // The last one on stays on unless the group allows none.
    changes.clear();
    // Refused without an event: the list compared below holds just the later, permitted switch.
    toggles[2]->setIsOn(false);
    EXPECT_TRUE(toggles[2]->isOn());
    group.allowSwitchOff = true;
    toggles[2]->setIsOn(false);
    EXPECT_EQ(changes, (std::vector<std::string>{"2-"}));
    EXPECT_EQ(group.activeToggle(), nullptr);
}

struct DropdownFixture : ::testing::Test {
    UiScene ui;
    engine::Dropdown* dropdown = nullptr;
    engine::Text* caption = nullptr;
    std::vector<int> changes;

    void SetUp() override {
        Node& n = ui.widget("Dropdown", {0.5f, 0.5f}, {0, 200}, {300, 60});
        dropdown = &n.addComponent<engine::Dropdown>();
        Node& label = ui.widget("Label", {0.5f, 0.5f}, {0, 0}, {280, 60}, &n);
        caption = &label.addComponent<engine::Text>();
        // Linked before the options are added, so the first option already shows as the caption
        // when the tests begin.
        dropdown->captionText = caption;
        dropdown->addOptions({"Ball", "Ring", "Club"});
        dropdown->onValueChanged().addListener([this](int v) { changes.push_back(v); });
        ui.frame();
    }
    // Looks the item up by name under the open list, so the tests expand the dropdown before
    // calling this.
    glm::vec2 itemCenter(int i) {
        Node* item = dropdown->list()->find("Content/Item " + std::to_string(i));
        EXPECT_NE(item, nullptr);
        return ui.centerOf(*item);
    }
};

TEST_F(DropdownFixture, ValueChangesFireOnceAndRefreshTheCaption) {
    EXPECT_EQ(caption->text, "Ball");
    dropdown->setValue(2);
    dropdown->setValue(2);
    dropdown->setValue(9);  // clamps to 2: no change
    // Clamps to 0, which is a real change from 2.
    dropdown->setValue(-3);
    dropdown->setValueWithoutNotify(1);
    EXPECT_EQ(changes, (std::vector<int>{2, 0}));
    // The silent setter skips the event but still updates the caption.
    EXPECT_EQ(caption->text, "Ring");
    // Editing an option's text in place goes unnoticed by the dropdown, so the caption has to be
    // refreshed by hand.
    dropdown->options[1].text = "Hoop";
    dropdown->refreshShownValue();
    EXPECT_EQ(caption->text, "Hoop");
}

TEST_F(DropdownFixture, PointerOpensTheListAndChoosesAnOption) {
    ui.tap(ui.centerOf(dropdown->node()));
    ASSERT_TRUE(dropdown->isExpanded());
    // The list hangs below the control, one item per option.
    const float listTop =
        dropdown->list()->getComponent<engine::RectTransform>()->screenRect().max().y;
    EXPECT_NEAR(listTop, dropdown->node().getComponent<engine::RectTransform>()->screenRect().min.y,
                1e-3f);

    ui.tap(itemCenter(2));
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(caption->text, "Club");

    // Choosing the option already chosen changes nothing; a tap beside the list closes it.
    ui.tap(ui.centerOf(dropdown->node()));
    // The list closes here too, or the next tap on the control would not find it closed and open
    // it again.
    ui.tap(itemCenter(2));
    ui.tap(ui.centerOf(dropdown->node()));
    ASSERT_TRUE(dropdown->isExpanded());
    ui.tap({10, 10});
    EXPECT_FALSE(dropdown->isExpanded());
    // One entry for three openings: the repeated choice and the tap beside the list left the value
    // alone.
    EXPECT_EQ(changes, (std::vector<int>{2}));

    dropdown->setInteractable(false);
    ui.tap(ui.centerOf(dropdown->node()));
    EXPECT_FALSE(dropdown->isExpanded());
}

TEST_F(DropdownFixture, ListFlipsAboveWhenThereIsNoRoomBelowAndClosesWhenDisabled) {
    // Moves the control's centre to y = 640 - 600 = 40. At 60 high it spans 10 to 70, which leaves
    // 10 pixels below it, so the list has to start at its top edge.
    dropdown->node().getComponent<engine::RectTransform>()->anchoredPosition = {0, -600};
    dropdown->show();
    ASSERT_TRUE(dropdown->isExpanded());
    const auto list = dropdown->list()->getComponent<engine::RectTransform>()->screenRect();
    EXPECT_NEAR(list.min.y,
                dropdown->node().getComponent<engine::RectTransform>()->screenRect().max().y,
                1e-3f);
    // The list must not stay open once its control has disappeared.
    dropdown->node().setActive(false);
    EXPECT_FALSE(dropdown->isExpanded());
}

struct InputFieldFixture : ::testing::Test {
    UiScene ui;
    engine::InputField* field = nullptr;
    engine::Text* shown = nullptr;
    std::vector<std::string> ended;

    void SetUp() override {
        Node& n = ui.widget("Name", {0.5f, 0.5f}, {0, 0}, {300, 60});
        field = &n.addComponent<engine::InputField>();
        shown =
            &ui.widget("Text", {0.5f, 0.5f}, {0, 0}, {300, 60}, &n).addComponent<engine::Text>();
        field->textComponent = shown;
        field->characterLimit = 5;
        field->onEndEdit().addListener([this](const std::string& s) { ended.push_back(s); });
        ui.frame();
    }
    // The text is queued in the input and reaches a focused field during the frame.
    void type(const std::string& s) {
        ui.scene.input().addText(s);
        ui.frame();
    }
    // Press and release get a frame each, so a later press of the same key counts as a new one.
    void key(engine::Key k) {
        ui.scene.input().pressKey(k);
        ui.frame();
        ui.scene.input().releaseKey(k);
        ui.frame();
    }
};

TEST_F(InputFieldFixture, TypingIsCutAtTheLimitAndReturnEndsTheEdit) {
    type("ignored");  // not focused yet
    ui.tap({360, 640});
    ASSERT_TRUE(field->isFocused());
    EXPECT_TRUE(ui.events->wantsTextInput());
    type("Jü");
    // Two characters are there already, so three of these five fit under the limit of 5. Counting
    // bytes would stop one letter earlier, as the umlaut takes two in UTF-8.
    type("ggler");
    EXPECT_EQ(field->text(), "Jüggl");  // five characters, the umlaut is one
    key(engine::Key::Backspace);
    EXPECT_EQ(shown->text, "Jügg");
    // Editing alone, Backspace included, does not report an end.
    EXPECT_TRUE(ended.empty());
    key(engine::Key::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Jügg"}));
    type("x");
    EXPECT_EQ(field->text(), "Jügg");
}

TEST_F(InputFieldFixture, PressingElsewhereEndsTheEditOnce) {
    ui.tap({360, 640});
    type("ab");
    ui.tap({10, 10});
    ui.tap({20, 20});
    // The first tap outside ends the edit; the second finds no edit in progress and must not
    // report it again.
    EXPECT_EQ(ended, (std::vector<std::string>{"ab"}));
}

struct ScrollFixture : ::testing::Test {
    UiScene ui;
    engine::ScrollRect* scroll = nullptr;
    engine::RectTransform* content = nullptr;
    int clicks = 0;

    // A 400 x 400 view at the middle of the screen over a 400 x 1000 column of buttons.
    void SetUp() override {
        Node& view = ui.widget("View", {0.5f, 0.5f}, {0, 0}, {400, 400});
        scroll = &view.addComponent<engine::ScrollRect>();
        Node& c = ui.scene.createNode("Content", &view);
        content = &c.addComponent<engine::RectTransform>();
        // Anchored along the view's top edge with the pivot there as well, so an offset of 0 shows
        // the top of the column and a growing y moves it up to reveal what lies below.
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 1000};
        scroll->content = content;
        for (int i = 0; i < 10; ++i) {
            // Button i hangs 100 * i below the top of the content. The view spans y from 440 to
            // 840, so B0 starts out between 740 and 840.
            auto& b = ui.button("B" + std::to_string(i), {0.5f, 1},
                                {0, -100.0f * static_cast<float>(i)}, {400, 100}, &c);
            b.onClick().addListener([this] { ++clicks; });
        }
        ui.frame();
    }
};

TEST_F(ScrollFixture, DragMovesTheContentWithinBoundsAndDoesNotClick) {
    // 1 stands for the top of the content and 0 for its bottom.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    ui.drag({360, 500}, {360, 700});
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 200.0f);
    // The button under the press moves along with the pointer and is still under it at the
    // release, yet a drag must not count as a click.
    EXPECT_EQ(clicks, 0);
    ui.drag({360, 500}, {360, 2500});
    // The pointer travels 2000 pixels, but the content can move no further than 1000 - 400 = 600,
    // where its bottom meets the view's.
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 600.0f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
    ui.drag({360, 700}, {360, -2000});
    // Dragging 2700 pixels down from 600 would go far below 0; the top edge stops it.
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0.0f);
}

TEST_F(ScrollFixture, ButtonsOutsideTheViewAreNotHitAndTheWheelScrolls) {
    // B5 lies below the view: a tap where it would be goes nowhere.
    ui.tap({360, 640 + 200 - 550});
    EXPECT_EQ(clicks, 0);
    ui.tap({360, 790});  // B0 in view
    EXPECT_EQ(clicks, 1);

    // The pointer is placed over the view first, since the wheel is meant for what lies under it.
    ui.scene.input().setMousePosition({360, 640});
    ui.scene.input().addMouseScroll({0, -2});  // wheel down shows what lies below
    ui.frame();
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 2 * scroll->scrollSensitivity);
}

}  // namespace
