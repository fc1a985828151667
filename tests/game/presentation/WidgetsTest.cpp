/*
 * Drives the game's small interface components through a test scene: dialogs with callbacks, the
 * back action, a slider's label, a two-image toggle and renaming by a long press. Widgets are
 * built in code, a frame is run so that the components can start and find their neighbours, and
 * then input or direct calls are followed by checks on texts, active nodes and callbacks.
 * DialogScene and RenameScene hold the larger set-ups. Static game state, exit listeners and
 * locale variables outlive a single scene, so the tests that touch them put them back.
 */
#include <stdlib.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../engine/ui/UiTestScene.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/GameUIHandler.h"
#include "presentation/BackAction.h"
#include "presentation/MyToggle.h"
#include "presentation/PopupDialog.h"
#include "presentation/Rename.h"
#include "presentation/SliderText.h"

namespace game {
namespace {

using uitest::UiScene;

// A game screen with its two dialogs and a practice settings panel, as the game manager
// sees them.
struct DialogScene {
    UiScene ui;
    GameUIHandler* handler = nullptr;
    PopupDialog* popup = nullptr;
    PopupDialog* info = nullptr;
    engine::Node* settings = nullptr;

    // The handler gets its panels before GameManager is added and the first frame runs, so they
    // are in place when the manager starts. The statics are cleared first, so nothing from an
    // earlier scene is found.
    DialogScene() {
        GameManager::resetStatics();
        engine::Node& manager = ui.scene.createNode("GameManager");
        handler = &manager.addComponent<GameUIHandler>();
        popup = &dialog("Popup");
        info = &dialog("Info");
        settings = &ui.widget("Settings", {0.5f, 0.5f}, {0, 0}, {100, 100});
        // Closed by default, because an open settings panel makes a dialog drop its callback.
        settings->setActive(false);
        handler->popupPanel = popup;
        handler->infoPanel = info;
        handler->gameSettingsUI = settings;
        manager.addComponent<GameManager>();
        ui.frame();
    }
    // The body runs before ui is destroyed, so the statics are cleared while the nodes still
    // exist.
    ~DialogScene() { GameManager::resetStatics(); }

    PopupDialog& dialog(const std::string& name) {
        engine::Node& n = ui.widget(name, {0.5f, 0.5f}, {0, 0}, {400, 300});
        auto& d = n.addComponent<PopupDialog>();
        d.headline = &ui.widget(name + "Head", {0.5f, 1}, {0, 0}, {400, 50}, &n)
                          .addComponent<engine::Text>();
        d.infoText = &ui.widget(name + "Text", {0.5f, 0.5f}, {0, 0}, {400, 200}, &n)
                          .addComponent<engine::Text>();
        // Dialogs start hidden, and show brings them up.
        n.setActive(false);
        return d;
    }
};

TEST(PopupDialog, ShowsTextsAndAnswersTheLatestCallbackOnce) {
    DialogScene s;
    std::vector<std::string> answers;
    s.popup->show("First", "one",
                  [&](bool r) { answers.push_back(std::string("1:") + (r ? "y" : "n")); });
    // Showing again while the first dialog is open replaces its texts and its callback; the first
    // callback is dropped without an answer.
    s.popup->show("Second", "two",
                  [&](bool r) { answers.push_back(std::string("2:") + (r ? "y" : "n")); });
    EXPECT_TRUE(s.popup->isShowing());
    EXPECT_EQ(s.popup->headline->text, "Second");
    EXPECT_EQ(s.popup->infoText->text, "two");

    s.popup->onResult(true);
    EXPECT_FALSE(s.popup->isShowing());
    EXPECT_EQ(answers, (std::vector<std::string>{"2:y"}));
    // The callback stays until the next show.
    s.popup->showPanel();
    s.popup->onResult(false);
    EXPECT_EQ(answers, (std::vector<std::string>{"2:y", "2:n"}));

    // A dialog without a callback just closes.
    s.info->show("Info", "text", nullptr);
    s.info->onResult(true);
    EXPECT_FALSE(s.info->isShowing());
}

// With the practice settings open an answer still closes the dialog, but its callback is not run.
TEST(PopupDialog, AnswerWhilePracticeSettingsAreOpenIgnoresTheCallback) {
    DialogScene s;
    bool called = false;
    s.settings->setActive(true);
    s.popup->show("Won", "text", [&](bool) { called = true; });
    s.popup->onResult(true);
    EXPECT_FALSE(called);
    EXPECT_FALSE(s.popup->isShowing());
}

// Each show puts an undo step on a stack and reveals the back button. Going back runs the latest
// step, and once the stack is empty each further back runs the exit handlers instead.
TEST(BackAction, UnwindsLastInFirstOutThenRunsTheExitHandlers) {
    DialogScene s;
    engine::Node& bar = s.ui.widget("Bar", {0, 1}, {0, 0}, {100, 100});
    engine::Node& backButton = s.ui.widget("Back", {0, 1}, {0, 0}, {80, 80}, &bar);
    backButton.addComponent<engine::Button>();
    auto& back = bar.addComponent<BackAction>();
    s.ui.frame();
    // Nobody assigned the button: the component found it among its children by the first frame.
    ASSERT_EQ(back.button.get(), &backButton);
    // Hidden by hand, so that the check below proves that show reveals it.
    backButton.setActive(false);

    std::vector<std::string> ran;
    int exits = 0;
    // The listener refers to the local exits and the event is reached statically, so it has to be
    // removed before this test ends.
    const auto id = BackAction::onExit().addListener([&] { ++exits; });
    back.show([&] { ran.push_back("levels"); });
    back.show([&] { ran.push_back("level 1"); });
    EXPECT_TRUE(backButton.activeSelf());
    s.popup->show("Won", "x", nullptr);
    s.info->show("Level", "y", nullptr);

    // The back key closes the dialogs and the latest screen.
    s.ui.scene.input().pressKey(engine::Key::Escape);
    s.ui.frame();
    s.ui.scene.input().releaseKey(engine::Key::Escape);
    s.ui.frame();
    // One key press closes both dialogs but takes just one step off the stack, so "levels" is
    // still waiting.
    EXPECT_EQ(ran, (std::vector<std::string>{"level 1"}));
    EXPECT_FALSE(s.popup->isShowing());
    EXPECT_FALSE(s.info->isShowing());

    // This runs the last step, "levels", without an exit. The two calls after it find the stack
    // empty and each count one exit, whichever argument they pass.
    back.back(false);
    EXPECT_EQ(ran, (std::vector<std::string>{"level 1", "levels"}));
    EXPECT_EQ(exits, 0);
    back.back(false);
    back.back(true);
    EXPECT_EQ(exits, 2);
    EXPECT_EQ(back.depth(), 0u);
    BackAction::onExit().removeListener(id);
}

TEST(SliderText, ShowsTheValueToATenthWithoutTrailingZero) {
    struct Case {
        float value;
        const char* shown;
    };
    // A value midway between two tenths goes to the even one: 0.25 gives 0.2 and 0.75 gives 0.8,
    // both being exact as floats. A tenth of zero is left out, so 1.04 rounds to 1.0 and shows
    // "1".
    const Case cases[] = {{2.0f, "2"},     {1.5f, "1.5"}, {0.25f, "0.2"}, {0.75f, "0.8"},
                          {1.04f, "1"},    {1.96f, "2"},  {0.0f, "0"},    {-0.5f, "-0.5"},
                          {-1.5f, "-1.5"}, {6.0f, "6"},   {0.1f, "0.1"}};
    for (const Case& c : cases) EXPECT_EQ(SliderText::format(c.value, '.'), c.shown) << c.value;
}

// The device's number format decides the separator: a German device shows "1,5".
TEST(SliderText, WritesTheDevicesDecimalSeparator) {
    struct Saved {
        std::string name, value;
        bool set;
    };
    // The environment belongs to the whole process, so the old values are kept and restored at the
    // end. All three are cleared first, as a leftover LC_ALL would override the variable a case
    // sets.
    std::vector<Saved> saved;
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* v = std::getenv(name);
        saved.push_back({name, v ? v : "", v != nullptr});
        ::unsetenv(name);
    }
    UiScene ui;
    engine::Node& sliderNode = ui.widget("Slider", {0.5f, 0.5f}, {0, 0}, {300, 40});
    auto& slider = sliderNode.addComponent<engine::Slider>();
    slider.setMaxValue(6.0f);
    engine::Node& label = ui.widget("Label", {0.5f, 0.5f}, {0, 0}, {60, 40}, &sliderNode);
    auto& text = label.addComponent<engine::Text>();
    label.addComponent<SliderText>();
    ui.frame();
    const struct {
        const char* name;
        const char* value;
        const char* shown;
    } cases[] = {{"LANG", "de_DE.UTF-8", "1,5"},
                 {"LANG", "en_GB.UTF-8", "1.5"},
                 {"LC_NUMERIC", "fr_FR.UTF-8", "1,5"},
                 {"LANG", "C", "1.5"},
                 {"LC_ALL", "hu_HU.UTF-8", "1,5"}};
    for (const auto& c : cases) {
        ::setenv(c.name, c.value, 1);
        // Moved away first, so that 1.5 is a change again and the label is rewritten under the new
        // locale.
        slider.setValue(0.0f);
        slider.setValue(1.5f);
        EXPECT_EQ(text.text, c.shown) << c.name << "=" << c.value;
        ::unsetenv(c.name);
    }
    for (const Saved& s : saved)
        if (s.set) ::setenv(s.name.c_str(), s.value.c_str(), 1);
}

// The label's direct parent is a plain group without a slider, so the component has to look
// further up. It shows the slider's value from the start, not just after the first change.
TEST(SliderText, FollowsTheSliderAmongItsParents) {
    UiScene ui;
    engine::Node& sliderNode = ui.widget("Slider", {0.5f, 0.5f}, {0, 0}, {300, 40});
    auto& slider = sliderNode.addComponent<engine::Slider>();
    slider.setMaxValue(6.0f);
    slider.setValue(1.5f);
    engine::Node& group = ui.scene.createNode("Group", &sliderNode);
    engine::Node& label = ui.widget("Label", {0.5f, 0.5f}, {0, 0}, {60, 40}, &group);
    auto& text = label.addComponent<engine::Text>();
    label.addComponent<SliderText>();
    ui.frame();
    EXPECT_EQ(text.text, "1.5");
    slider.setValue(3.0f);
    EXPECT_EQ(text.text, "3");
}

TEST(MyToggle, ShowsExactlyOneImageAndStartsOff) {
    UiScene ui;
    engine::Node& n = ui.widget("Flats", {0.5f, 0.5f}, {0, 0}, {60, 60});
    engine::Node& on = ui.widget("On", {0.5f, 0.5f}, {0, 0}, {60, 60}, &n);
    engine::Node& off = ui.widget("Off", {0.5f, 0.5f}, {0, 0}, {60, 60}, &n);
    auto& t = n.addComponent<MyToggle>();
    t.onImage = &on;
    t.offImage = &off;
    // Switched on before the first frame, so that the off state afterwards must come from starting
    // and not from the default.
    t.setOn(true);
    ui.frame();  // start switches it off
    EXPECT_FALSE(t.isOn());
    EXPECT_FALSE(on.activeSelf());
    EXPECT_TRUE(off.activeSelf());
    t.toggle();
    EXPECT_TRUE(t.isOn());
    EXPECT_TRUE(on.activeSelf());
    EXPECT_FALSE(off.activeSelf());
}

// A name list with its rename field beside it, as the trick editor has them.
struct RenameScene {
    UiScene ui;
    engine::Dropdown* list = nullptr;
    engine::InputField* field = nullptr;
    Rename* rename = nullptr;

    // The list and its field share a parent, which lets Rename find the field without being given
    // it. Entry 1, "Mills", is the chosen one.
    RenameScene() {
        engine::Node& panel = ui.widget("Panel", {0.5f, 0.5f}, {0, 0}, {400, 200});
        engine::Node& listNode = ui.widget("Names", {0.5f, 0.5f}, {0, 40}, {300, 60}, &panel);
        list = &listNode.addComponent<engine::Dropdown>();
        list->addOptions({"Default", "Mills", "Tennis"});
        list->setValue(1);
        engine::Node& fieldNode = ui.widget("Field", {0.5f, 0.5f}, {0, 40}, {300, 60}, &panel);
        field = &fieldNode.addComponent<engine::InputField>();
        // Fails the test if it is ever called: Rename has to replace the listeners already on the
        // field, not add its own beside them.
        field->onEndEdit().addListener([](const std::string&) { FAIL() << "replaced"; });
        fieldNode.setActive(false);
        rename = &listNode.addComponent<Rename>();
        ui.frame();
    }

    // Holds the mouse on the list for `seconds` of real time, then lets go.
    void hold(double seconds) {
        ui.scene.input().setMousePosition(ui.centerOf(list->node()));
        ui.scene.input().pressMouse();
        // Each frame is counted as 0.02 s, so holding for 1.2 s runs about 60 frames.
        for (double t = 0.0; t < seconds; t += 0.02) ui.frame();
        ui.scene.input().releaseMouse();
        ui.frame();
    }
};

// The press opens the field while the button is still held; the list gives way to it, and the
// field has the focus and the chosen name ready to edit.
TEST(Rename, ALongPressOpensTheFieldWithTheChosenName) {
    RenameScene s;
    ASSERT_EQ(s.rename->inputField.get(), s.field);
    s.hold(1.2);
    EXPECT_FALSE(s.list->node().activeSelf());
    EXPECT_TRUE(s.field->node().activeSelf());
    EXPECT_TRUE(s.field->isFocused());
    EXPECT_EQ(s.field->text(), "Mills");

    // Ending the edit renames the chosen entry and brings the list back.
    s.field->setText("Cascade 2");
    // Ending the edit is what applies the text; setText alone does not rename the entry.
    s.field->deactivateInputField();
    EXPECT_EQ(s.list->options[1].text, "Cascade 2");
    EXPECT_TRUE(s.list->node().activeSelf());
    EXPECT_FALSE(s.field->node().activeSelf());
}

// Half a second is too short for renaming, so letting go opens the list like an ordinary click,
// while 1.2 s is long enough.
TEST(Rename, AShortPressOpensTheListAndAnEmptyNameChangesNothing) {
    RenameScene s;
    s.hold(0.5);
    EXPECT_TRUE(s.list->node().activeSelf());
    EXPECT_TRUE(s.list->isExpanded());
    EXPECT_FALSE(s.field->node().activeSelf());
    EXPECT_FALSE(s.rename->isDown());

    // Closed again so that the second press starts from a closed list, as the first did.
    s.list->hide();
    s.hold(1.2);
    s.field->setText("");
    s.field->deactivateInputField();
    EXPECT_EQ(s.list->options[1].text, "Mills");
}

}  // namespace
}  // namespace game
