/*
 * Builds the settings panel as a stack of equal rows, each made by row() with a label on the left,
 * to which the switch, language and slider helpers add a control on the right.
 * buildSettingsScreen() gives each row its index, hands the switches to SettingsScreen and routes
 * the sound, game services and calibrate events to it. The language list reports to a
 * LanguageSelect on its own node instead, and the slider is linked to the scene's TouchSwipe.
 * Listeners hold an engine::Ref and test it, so an event that comes after its target is gone does
 * nothing.
 */
#include "scene/SettingsWidgets.h"

#include <string>

#include <glm/glm.hpp>

#include "balance/CalibrationScreen.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/GameManager.h"
#include "game/SettingsScreen.h"
#include "input/TouchSwipe.h"
#include "localization/LanguageSelect.h"
#include "localization/Localization.h"
#include "localization/LocalizationUI.h"
#include "presentation/SwitchKnob.h"
#include "scene/GameScreen.h"
#include "scene/ScreenBuilder.h"

namespace game {
namespace {

using engine::Node;
using engine::TextAnchor;

using palette::ACCENT;
using palette::DIM;
using palette::ON_ACCENT;
using palette::TEXT;

constexpr glm::vec4 PANEL = palette::MENU_PANEL;
constexpr glm::vec4 CONTROL = palette::MENU_CONTROL;

// Distance from one row's top to the next. Rows are built 12 shorter, so each is 80 tall with a
// gap of 12.
constexpr float ROW = 92.0f;
constexpr float LABEL_END = 0.50f;  // labels take the row's left half, controls the right

// The `index`th row below the header, with its label on the left.
Node& row(ScreenBuilder& make, Node& panel, const char* name, int index, const char* key) {
    // The first 110 units belong to the header, which ends at 16 + 90 = 106. Row 2 starts at 110 +
    // 2 * 92 = 294.
    Node& r = make.row(panel, name, 110.0f + static_cast<float>(index) * ROW, ROW - 12.0f, 32.0f);
    Node& caption = make.area(r, "Caption", {0, 0}, {LABEL_END, 1});
    make.keyed(caption, key, {.size = 28.0f, .align = TextAnchor::MiddleLeft, .wrap = true});
    return r;
}

// Three layers make the switch: the box is the track and takes the presses, the amber fill is the
// toggle's graphic, and the knob lies on top. Fill and knob are built with hit off so that they
// don't keep a press from the box.
engine::Toggle& switchRow(ScreenBuilder& make, Node& panel, const char* name, int index,
                          const char* key, bool on) {
    Node& r = row(make, panel, name, index, key);
    Node& box = make.area(r, "Switch", {0.78f, 0.15f}, {1.0f, 0.85f});
    ScreenBuilder::image(box, CONTROL, 30.0f);
    // The inset of 4 leaves a rim of the track showing round the fill, and the fill's radius is 4
    // less than the track's to match.
    Node& fill = make.area(box, "On", {0, 0}, {1, 1}, 4.0f);
    auto& toggle = box.addComponent<engine::Toggle>();
    toggle.graphic = &ScreenBuilder::image(fill, ACCENT, 26.0f, false);
    // A white knob that sits left when off and right when on, so either state reads at once.
    Node& knob = make.area(box, "Knob", {0.06f, 0.14f}, {0.44f, 0.86f});
    ScreenBuilder::image(knob, TEXT, 22.0f, false);
    auto& look = knob.addComponent<SwitchKnob>();
    look.toggle = &toggle;
    look.knob = &ScreenBuilder::rect(knob);
    // Set last, once the graphic and knob are linked, and without notifying, as the starting state
    // is not a change made by the player.
    toggle.setIsOnWithoutNotify(on);
    return toggle;
}

void languageRow(ScreenBuilder& make, Node& panel, int index) {
    Node& r = row(make, panel, "Language", index, "LANGUAGE");
    Node& box = make.area(r, "Dropdown", {LABEL_END, 0.1f}, {1.0f, 0.9f});
    ScreenBuilder::image(box, CONTROL, 16.0f);
    Node& caption = make.area(box, "Label", {0, 0}, {1, 1}, 8.0f);
    auto& captionText = caption.addComponent<engine::Text>();
    captionText.fontSize = 26.0f;
    captionText.color = TEXT;
    captionText.alignment = TextAnchor::MiddleCenter;
    auto& dropdown = box.addComponent<engine::Dropdown>();
    dropdown.captionText = &captionText;
    dropdown.listColor = palette::opaque(PANEL);
    dropdown.itemTextColor = TEXT;
    dropdown.selectedItemColor = CONTROL;
    auto& select = box.addComponent<LanguageSelect>();
    // Each language by its own name, so a player lost in a foreign one still finds theirs.
    for (SystemLanguage l : Localization::languageList()) {
        // Languages and options are filled in the same pass, so an option's index is also its
        // language's index. Sorting or filtering one list without the other would break that
        // match.
        select.supportedLanguages.push_back(l);
        dropdown.options.push_back({ownLanguageName(l), ""});
    }
    engine::Ref<LanguageSelect> ref(&select);
    dropdown.onValueChanged().addListener([ref](int) {
        if (ref) ref->OnDropdownChanged();
    });
}

// The track is only 16% of the row's 80 units, about 13 tall, and the 40 unit handle stands out
// above and below it. Fill and handle let presses through to the track.
engine::Slider& sensitivityRow(ScreenBuilder& make, Node& panel, int index) {
    Node& r = row(make, panel, "SwipeSensitivity", index, "SWIPE_SENSITIVITY");
    Node& track = make.area(r, "Slider", {LABEL_END, 0.42f}, {1.0f, 0.58f});
    ScreenBuilder::image(track, CONTROL, 6.0f);
    auto& slider = track.addComponent<engine::Slider>();
    slider.setMinValue(0.0f);
    slider.setMaxValue(0.95f);  // 1 would make every touch a swipe
    slider.setValueWithoutNotify(TouchSwipe::DEFAULT_SENSITIVITY);
    Node& fillArea = make.area(track, "Fill");
    ScreenBuilder::image(fillArea, ACCENT, 6.0f, false);
    Node& handle = make.node(track, "Handle");
    auto& hrt = ScreenBuilder::rect(handle);
    hrt.sizeDelta = {40.0f, 40.0f};
    ScreenBuilder::image(handle, TEXT, 20.0f, false);
    slider.fillRect = &ScreenBuilder::rect(fillArea);
    slider.handleRect = &hrt;
    // The value was set before the fill and handle were linked, so they have to be brought in line
    // with it here.
    slider.updateVisuals();
    return slider;
}

}  // namespace

SettingsScreen& buildSettingsScreen(engine::Scene& scene, const GameScreen& screen,
                                    Node* menuButtons) {
    ScreenBuilder make(scene);
    Node& root = scene.createNode("SettingsScreen");
    // Closed while it is built, so its labels and list first show themselves on opening,
    // with their keys and languages in place.
    root.setActive(false);
    // Over the menu, under the dialogs and the back button.
    ScreenBuilder::canvas(root, {720.0f, 1280.0f}, 15);
    Node& dim = make.area(root, "Dim");
    ScreenBuilder::image(dim, DIM);  // the menu behind takes no presses
    // The height is the header's 110, six rows of 92 and 30 at the bottom, 692 in all. The rows
    // are three switches, the language, the slider and the calibrate button; another row needs the
    // 6 raised.
    Node& panel =
        make.box(root, "Panel", {0.5f, 0.5f}, {0.0f, 0.0f}, {640.0f, 110.0f + 6.0f * ROW + 30.0f});
    ScreenBuilder::image(panel, PANEL, 32.0f);
    Node& header = make.row(panel, "Header", 16.0f, 90.0f, 32.0f);
    make.keyed(header, "SETTINGS", {.size = 40.0f, .color = ACCENT, .bold = true, .wrap = true});

    auto& settings = root.addComponent<SettingsScreen>();
    settings.menuButtons = menuButtons;
    settings.calibration = screen.calibration;
    engine::Ref<SettingsScreen> ref(&settings);
    // This switch starts from the current sound setting, while the other two start from fixed
    // values. Its listener is added after switchRow() has set the state, so building the screen
    // does not call onSoundChanged().
    settings.soundToggle =
        &switchRow(make, panel, "Sound", 0, "SOUND", GameManager::soundEnabled());
    settings.soundToggle->onValueChanged().addListener([ref](bool on) {
        if (ref) ref->onSoundChanged(on);
    });
    settings.gpgsToggle = &switchRow(make, panel, "GameServices", 1, "GOOGLE_SERVICES", false);
    settings.gpgsToggle->onValueChanged().addListener([ref](bool on) {
        if (ref) ref->onGpgsChanged(on);
    });
    // No listener is added for this one; SettingsScreen just gets the pointer.
    settings.catchToggle = &switchRow(make, panel, "AutoCatch", 2, "AUTO_CATCH", true);
    languageRow(make, panel, 3);
    engine::Slider& sensitivity = sensitivityRow(make, panel, 4);
    // The link is made only if a TouchSwipe is already in the scene, so that has to be created
    // before this screen. Without one the slider is still built.
    if (auto* swipe = scene.findComponent<TouchSwipe>(true)) swipe->dragSensitivity = &sensitivity;
    // Row 5 of the same grid, placed without row() because it has no label. The wider inset of 100
    // makes the button 440 wide in the 640 panel.
    Node& calibrate = make.row(panel, "Calibrate", 110.0f + 5.0f * ROW, ROW - 12.0f, 100.0f);
    ScreenBuilder::image(calibrate, ACCENT, 24.0f);
    make.keyed(calibrate, "CALIBRATE",
               {.size = 30.0f, .color = ON_ACCENT, .bold = true, .wrap = true});
    // Put together by hand because ScreenBuilder::button() gives its caption no word wrap, which
    // this one asks for.
    calibrate.addComponent<engine::Button>().onClick().addListener([ref] {
        if (ref) ref->calibrate();
    });
    return settings;
}

}  // namespace game
