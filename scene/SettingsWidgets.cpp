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
#include "scene/GameScreen.h"

namespace game {
namespace {

using engine::Node;
using engine::TextAnchor;

constexpr glm::vec4 ACCENT{1.0f, 0.66f, 0.22f, 1.0f};
constexpr glm::vec4 ON_ACCENT{0.07f, 0.07f, 0.09f, 1.0f};
constexpr glm::vec4 TEXT{0.97f, 0.97f, 0.98f, 1.0f};
constexpr glm::vec4 PANEL{0.11f, 0.10f, 0.18f, 0.97f};
constexpr glm::vec4 CONTROL{0.22f, 0.20f, 0.33f, 1.0f};
constexpr glm::vec4 DIM{0.0f, 0.0f, 0.0f, 0.55f};

constexpr float ROW = 92.0f;
constexpr float LABEL_END = 0.50f;  // labels take the row's left half, controls the right

engine::RectTransform& rect(Node& n) {
    if (auto* rt = n.getComponent<engine::RectTransform>()) return *rt;
    return n.addComponent<engine::RectTransform>();
}

Node& area(engine::Scene& scene, const char* name, Node& parent, glm::vec2 min, glm::vec2 max,
           float inset = 0.0f) {
    Node& n = scene.createNode(name, &parent);
    auto& rt = rect(n);
    rt.setAnchors(min, max);
    rt.sizeDelta = glm::vec2(-2.0f * inset);
    return n;
}

engine::Image& image(Node& n, glm::vec4 color, float radius) {
    auto& img = n.addComponent<engine::Image>();
    img.color = color;
    img.cornerRadius = radius;
    return img;
}

// A label that shows `key` in the interface language and follows every change of it.
engine::Text& keyed(engine::Scene& scene, Node& parent, const char* key, float size,
                    glm::vec4 color, TextAnchor align, bool bold = false) {
    Node& n = area(scene, "Text", parent, {0, 0}, {1, 1});
    auto& t = n.addComponent<engine::Text>();
    t.fontSize = size;
    t.color = color;
    t.alignment = align;
    t.bold = bold;
    t.text = Localization::Translate(key);
    n.addComponent<LocalizationUI>().key = key;
    return t;
}

// A row `ROW` units tall, the `index`th below the header, with its label on the left.
Node& row(engine::Scene& scene, Node& panel, const char* name, int index, const char* key) {
    Node& r = scene.createNode(name, &panel);
    auto& rt = rect(r);
    rt.setAnchors({0, 1}, {1, 1});
    rt.pivot = {0.5f, 1.0f};
    rt.sizeDelta = {-64.0f, ROW - 12.0f};
    rt.anchoredPosition = {0.0f, -110.0f - static_cast<float>(index) * ROW};
    Node& caption = area(scene, "Caption", r, {0, 0}, {LABEL_END, 1});
    keyed(scene, caption, key, 28.0f, TEXT, TextAnchor::MiddleLeft);
    return r;
}

engine::Toggle& switchRow(engine::Scene& scene, Node& panel, const char* name, int index,
                          const char* key, bool on) {
    Node& r = row(scene, panel, name, index, key);
    Node& box = area(scene, "Switch", r, {0.78f, 0.15f}, {1.0f, 0.85f});
    image(box, CONTROL, 30.0f);
    Node& knob = area(scene, "On", box, {0, 0}, {1, 1}, 4.0f);
    auto& toggle = box.addComponent<engine::Toggle>();
    toggle.graphic = &image(knob, ACCENT, 26.0f);
    knob.getComponent<engine::Image>()->raycastTarget = false;
    toggle.setIsOnWithoutNotify(on);
    return toggle;
}

void languageRow(engine::Scene& scene, Node& panel, int index) {
    Node& r = row(scene, panel, "Language", index, "LANGUAGE");
    Node& box = area(scene, "Dropdown", r, {LABEL_END, 0.1f}, {1.0f, 0.9f});
    image(box, CONTROL, 16.0f);
    Node& caption = area(scene, "Label", box, {0, 0}, {1, 1}, 8.0f);
    auto& captionText = caption.addComponent<engine::Text>();
    captionText.fontSize = 26.0f;
    captionText.color = TEXT;
    captionText.alignment = TextAnchor::MiddleCenter;
    auto& dropdown = box.addComponent<engine::Dropdown>();
    dropdown.captionText = &captionText;
    dropdown.listColor = PANEL;
    dropdown.itemTextColor = TEXT;
    dropdown.selectedItemColor = CONTROL;
    auto& select = box.addComponent<LanguageSelect>();
    // Each language by its own name, so a player lost in a foreign one still finds theirs.
    for (SystemLanguage l : Localization::languageList()) {
        select.supportedLanguages.push_back(l);
        dropdown.options.push_back({languageName(l), ""});
    }
    engine::Ref<LanguageSelect> ref(&select);
    dropdown.onValueChanged().addListener([ref](int) {
        if (ref) ref->OnDropdownChanged();
    });
}

engine::Slider& sensitivityRow(engine::Scene& scene, Node& panel, int index) {
    Node& r = row(scene, panel, "SwipeSensitivity", index, "SWIPE_SENSITIVITY");
    Node& track = area(scene, "Slider", r, {LABEL_END, 0.42f}, {1.0f, 0.58f});
    image(track, CONTROL, 6.0f);
    auto& slider = track.addComponent<engine::Slider>();
    slider.setMinValue(0.0f);
    slider.setMaxValue(0.95f);  // 1 would make every touch a swipe
    slider.setValueWithoutNotify(TouchSwipe::DEFAULT_SENSITIVITY);
    Node& fillArea = area(scene, "Fill", track, {0, 0}, {1, 1});
    image(fillArea, ACCENT, 6.0f).raycastTarget = false;
    Node& handle = scene.createNode("Handle", &track);
    auto& hrt = rect(handle);
    hrt.sizeDelta = {40.0f, 40.0f};
    image(handle, TEXT, 20.0f).raycastTarget = false;
    slider.fillRect = &rect(fillArea);
    slider.handleRect = &hrt;
    slider.updateVisuals();
    return slider;
}

}  // namespace

SettingsScreen& buildSettingsScreen(engine::Scene& scene, const GameScreen& screen,
                                    Node* menuButtons) {
    Node& root = scene.createNode("SettingsScreen");
    // Closed while it is built, so its labels and list first show themselves on opening,
    // with their keys and languages in place.
    root.setActive(false);
    auto& canvas = rect(root).node().addComponent<engine::Canvas>();
    canvas.referenceResolution = {720.0f, 1280.0f};
    canvas.matchWidthOrHeight = 0.5f;
    canvas.sortingOrder = 15;  // over the menu, under the dialogs and the back button
    Node& dim = area(scene, "Dim", root, {0, 0}, {1, 1});
    image(dim, DIM, 0.0f);  // the menu behind takes no presses
    Node& panel = scene.createNode("Panel", &root);
    auto& prt = rect(panel);
    prt.anchorMin = prt.anchorMax = prt.pivot = {0.5f, 0.5f};
    prt.sizeDelta = {640.0f, 110.0f + 5.0f * ROW + 30.0f};
    image(panel, PANEL, 32.0f);
    Node& header = area(scene, "Header", panel, {0, 1}, {1, 1});
    rect(header).pivot = {0.5f, 1.0f};
    rect(header).sizeDelta = {-64.0f, 90.0f};
    rect(header).anchoredPosition = {0.0f, -16.0f};
    keyed(scene, header, "SETTINGS", 40.0f, ACCENT, TextAnchor::MiddleCenter, true);

    auto& settings = root.addComponent<SettingsScreen>();
    settings.menuButtons = menuButtons;
    settings.calibration = screen.calibration;
    engine::Ref<SettingsScreen> ref(&settings);
    settings.soundToggle =
        &switchRow(scene, panel, "Sound", 0, "SOUND", GameManager::soundEnabled());
    settings.soundToggle->onValueChanged().addListener([ref](bool on) {
        if (ref) ref->onSoundChanged(on);
    });
    settings.gpgsToggle = &switchRow(scene, panel, "GameServices", 1, "GOOGLE_SERVICES", false);
    settings.gpgsToggle->onValueChanged().addListener([ref](bool on) {
        if (ref) ref->onGpgsChanged(on);
    });
    languageRow(scene, panel, 2);
    engine::Slider& sensitivity = sensitivityRow(scene, panel, 3);
    if (auto* swipe = scene.findComponent<TouchSwipe>(true)) swipe->dragSensitivity = &sensitivity;
    Node& calibrate = area(scene, "Calibrate", panel, {0, 1}, {1, 1});
    auto& crt = rect(calibrate);
    crt.pivot = {0.5f, 1.0f};
    crt.sizeDelta = {-200.0f, ROW - 12.0f};
    crt.anchoredPosition = {0.0f, -110.0f - 4.0f * ROW};
    image(calibrate, ACCENT, 24.0f);
    keyed(scene, calibrate, "CALIBRATE", 30.0f, ON_ACCENT, TextAnchor::MiddleCenter, true);
    calibrate.addComponent<engine::Button>().onClick().addListener([ref] {
        if (ref) ref->calibrate();
    });
    return settings;
}

}  // namespace game
