#include "scene/GameScreen.h"

#include <string>

#include <glm/glm.hpp>

#include "customization/SelectValue.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/GameManager.h"
#include "game/GameUIHandler.h"
#include "game/PracticeScreen.h"
#include "input/TouchPress.h"
#include "localization/Localization.h"
#include "presentation/OrientationLayout.h"
#include "scene/BalanceWidgets.h"
#include "scene/GameScene.h"
#include "simulation/Juggler.h"

namespace game {
namespace {

using engine::Node;
using ThrowType = TrickHandler::ThrowType;
using Placement = OrientationLayout::Placement;

// The layout is drawn for a 720 x 1280 phone; a 1280 x 720 window gets the same scale.
constexpr glm::vec2 REFERENCE_RESOLUTION{720.0f, 1280.0f};

// One accent colour (amber) on dark, translucent panels; white text, dark text on the
// accent.
constexpr glm::vec4 ACCENT{1.0f, 0.66f, 0.22f, 1.0f};
constexpr glm::vec4 ON_ACCENT{0.07f, 0.07f, 0.09f, 1.0f};
constexpr glm::vec4 TEXT{0.97f, 0.97f, 0.98f, 1.0f};
constexpr glm::vec4 DIM_TEXT{0.75f, 0.77f, 0.80f, 1.0f};
constexpr glm::vec4 PANEL{0.07f, 0.08f, 0.10f, 0.84f};
constexpr glm::vec4 CONTROL{0.22f, 0.24f, 0.28f, 1.0f};
constexpr glm::vec4 TRACK{0.32f, 0.34f, 0.38f, 1.0f};
// Touch zones stay see-through so the character's hands show behind them.
constexpr glm::vec4 ZONE{0.05f, 0.06f, 0.08f, 0.42f};
constexpr glm::vec4 ZONE_ICON{1.0f, 1.0f, 1.0f, 0.92f};

// The player's language where the table has the text, English otherwise.
std::string tr(const char* key, const char* english) {
    return Localization::HasTranslation(key) ? Localization::Translate(key) : english;
}

// --- widget helpers ---

engine::RectTransform& rect(Node& n) {
    if (auto* rt = n.getComponent<engine::RectTransform>()) return *rt;
    return n.addComponent<engine::RectTransform>();
}

Node& widget(engine::Scene& scene, const char* name, Node& parent) {
    Node& n = scene.createNode(name, &parent);
    rect(n);
    return n;
}

// Stretched over the fractions [min, max] of the parent, inset by `inset` units.
Node& area(engine::Scene& scene, const char* name, Node& parent, glm::vec2 min, glm::vec2 max,
           float inset = 0.0f) {
    Node& n = widget(scene, name, parent);
    auto& rt = rect(n);
    rt.setAnchors(min, max);
    rt.sizeDelta = glm::vec2(-2.0f * inset);
    return n;
}

// A row `height` units tall, `top` units below the parent's top edge, inset sideways.
Node& row(engine::Scene& scene, const char* name, Node& parent, float top, float height,
          float inset) {
    Node& n = widget(scene, name, parent);
    auto& rt = rect(n);
    rt.setAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rt.pivot = {0.5f, 1.0f};
    rt.sizeDelta = {-2.0f * inset, height};
    rt.anchoredPosition = {0.0f, -top};
    return n;
}

engine::Image& image(Node& n, glm::vec4 color, float radius, bool hit = true) {
    auto& img = n.addComponent<engine::Image>();
    img.color = color;
    img.cornerRadius = radius;
    img.raycastTarget = hit;
    return img;
}

engine::Text& label(engine::Scene& scene, Node& parent, const char* name, const std::string& s,
                    float size, glm::vec4 color, engine::TextAnchor align, bool bold = false) {
    Node& n = widget(scene, name, parent);
    rect(n).stretch();
    auto& t = n.addComponent<engine::Text>();
    t.text = s;
    t.fontSize = size;
    t.color = color;
    t.alignment = align;
    t.wordWrap = false;
    t.bold = bold;
    return t;
}

engine::Button& button(engine::Scene& scene, Node& n, const std::string& caption, float size,
                       bool accent) {
    image(n, accent ? ACCENT : CONTROL, 20.0f);
    auto& b = n.addComponent<engine::Button>();
    label(scene, n, "Label", caption, size, accent ? ON_ACCENT : TEXT,
          engine::TextAnchor::MiddleCenter, true);
    return b;
}

void layout(Node& n, const Placement& portrait, const Placement& landscape) {
    auto& l = n.addComponent<OrientationLayout>();
    l.portrait = portrait;
    l.landscape = landscape;
    l.apply();
}

// --- touch zones ---

struct ZoneDef {
    const char* name;
    ThrowType action;
    // Arrows for the throw's path, seen from the player: the character's right hand is
    // on the screen's left, so its cross and low throws go to the right.
    const char* rightHandIcon;
    const char* leftHandIcon;
    const char* captionKey;
    const char* caption;
    char rightHandKey, leftHandKey;
};

// Top to bottom, as the throws are high to low.
constexpr ZoneDef ZONES[] = {
    {"Same", ThrowType::SAME_HAND, "\u2191", "\u2191", "THROW_SAME", "Same", 'A', 'L'},
    {"Cross", ThrowType::CROSS, "\u2197", "\u2196", "THROW_CROSS", "Cross", 'D', 'J'},
    {"Low", ThrowType::LOW, "\u2192", "\u2190", "THROW_LOW", "Low", 'S', 'K'},
};

// A column of three zones for one hand, in the bottom corner on its side of the screen.
void buildHand(engine::Scene& scene, Node& parent, bool left, GameScreen& out) {
    Node& column = widget(scene, left ? "LeftHand" : "RightHand", parent);
    // The character's left hand is on the screen's right.
    const float side = left ? 1.0f : 0.0f;
    const float sign = left ? -1.0f : 1.0f;
    // Phone: large zones a thumb finds without looking. Desktop: small corner zones.
    Placement portrait{
        {side, 0.0f}, {side, 0.0f}, {side, 0.0f}, {228.0f, 468.0f}, {sign * 12.0f, 20.0f}};
    Placement landscape{
        {side, 0.0f}, {side, 0.0f}, {side, 0.0f}, {172.0f, 312.0f}, {sign * 16.0f, 16.0f}};
    layout(column, portrait, landscape);

    for (int i = 0; i < 3; ++i) {
        const ZoneDef& z = ZONES[i];
        const float top = 1.0f - static_cast<float>(i) / 3.0f;
        Node& zone = area(scene, z.name, column, {0.0f, top - 1.0f / 3.0f}, {1.0f, top}, 6.0f);
        image(zone, ZONE, 24.0f);
        // The button gives the zone its pressed look; the press itself is the zone's.
        zone.addComponent<engine::Button>();
        auto& press = zone.addComponent<TouchPress>();
        press.left = left;
        press.action = z.action;

        Node& icon = area(scene, "Icon", zone, {0.0f, 0.28f}, {1.0f, 1.0f});
        auto& glyph = icon.addComponent<engine::Text>();
        glyph.text = left ? z.leftHandIcon : z.rightHandIcon;
        glyph.fontSize = 52.0f;
        glyph.color = ZONE_ICON;
        glyph.alignment = engine::TextAnchor::MiddleCenter;
        glyph.wordWrap = false;
        glyph.bold = true;
        Node& cap = area(scene, "Caption", zone, {0.0f, 0.0f}, {1.0f, 0.36f});
        const char key = left ? z.leftHandKey : z.rightHandKey;
        label(scene, cap, "Text", tr(z.captionKey, z.caption) + "  " + key, 19.0f, DIM_TEXT,
              engine::TextAnchor::MiddleCenter);
        out.zones[static_cast<std::size_t>((left ? 3 : 0) + i)] = &press;
    }
}

// Above each hand's zones, shown only with clubs: stand a club upright on that hand.
void buildClubControls(engine::Scene& scene, Node& parent, bool left) {
    Node& n = widget(scene, left ? "BalanceLeft" : "BalanceRight", parent);
    const float side = left ? 1.0f : 0.0f;
    const float sign = left ? -1.0f : 1.0f;
    layout(n,
           Placement{
               {side, 0.0f}, {side, 0.0f}, {side, 0.0f}, {216.0f, 72.0f}, {sign * 18.0f, 500.0f}},
           Placement{
               {side, 0.0f}, {side, 0.0f}, {side, 0.0f}, {160.0f, 56.0f}, {sign * 22.0f, 336.0f}});
    auto& b = button(scene, n, tr("BALANCE_CLUB", "Club balance") + "  " + (left ? "U" : "E"),
                     18.0f, false);
    b.onClick().addListener([left] {
        const GameUIHandler* ui = GameManager::getGameUIHandler();
        if (ui && !ui->inputEnabled()) return;
        if (Juggler* j = GameManager::getJuggler()) j->balanceClub(left);
    });
}

// --- practice settings ---

// A caption on the left of a settings row; the control takes the rest.
constexpr float LABEL_END = 0.28f;
constexpr float CONTROL_START = 0.30f;

void rowLabel(engine::Scene& scene, Node& r, const std::string& text) {
    Node& n = area(scene, "Caption", r, {0.0f, 0.0f}, {LABEL_END, 1.0f});
    label(scene, n, "Text", text, 24.0f, TEXT, engine::TextAnchor::MiddleLeft);
}

// The slider's look: a thin track, the filled part up to the value and a round handle.
void buildSliderLook(engine::Scene& scene, engine::Slider& slider) {
    Node& n = slider.node();
    // The whole row height catches the finger; only the track is drawn.
    image(n, glm::vec4(0.0f), 0.0f);
    // The handle's centre travels between the ends of this area, so the handle never
    // pokes out of the slider.
    constexpr float handleSize = 34.0f;
    Node& travel = area(scene, "Area", n, {0.0f, 0.0f}, {1.0f, 1.0f});
    rect(travel).sizeDelta = {-handleSize, 0.0f};
    slider.handleArea = &rect(travel);
    Node& track = area(scene, "Track", travel, {0.0f, 0.42f}, {1.0f, 0.58f});
    image(track, TRACK, 5.0f, false);
    Node& fill = area(scene, "Fill", travel, {0.0f, 0.42f}, {0.0f, 0.58f});
    image(fill, ACCENT, 5.0f, false);
    Node& handle = widget(scene, "Handle", travel);
    rect(handle).sizeDelta = {handleSize, handleSize};
    image(handle, TEXT, handleSize * 0.5f, false);

    engine::Ref<engine::RectTransform> fillRt(&rect(fill));
    engine::Ref<engine::RectTransform> handleRt(&rect(handle));
    engine::Ref<engine::Slider> s(&slider);
    auto place = [s, fillRt, handleRt](float) {
        if (!s) return;
        const float t = s->normalizedValue();
        if (fillRt) fillRt->anchorMax.x = t;
        if (handleRt) {
            handleRt->anchorMin = {t, 0.5f};
            handleRt->anchorMax = {t, 0.5f};
        }
    };
    slider.onValueChanged().addListener(place);
    place(0.0f);
}

// A slider row. Reuses the game manager's slider where it has one, so the game reads
// what the player sets.
engine::Slider& sliderRow(engine::Scene& scene, Node& r, engine::Slider* existing, float min,
                          float max, float value, engine::Text*& valueText) {
    engine::Slider* slider = existing;
    if (slider) {
        slider->node().setParent(&r, false);
        slider->node().setName("Slider");
    } else {
        slider = &scene.createNode("Slider", &r).addComponent<engine::Slider>();
        slider->setMinValue(min);
        slider->setMaxValue(max);
        slider->setValueWithoutNotify(value);
    }
    auto& rt = rect(slider->node());
    rt.setAnchors({CONTROL_START, 0.0f}, {0.78f, 1.0f});
    rt.sizeDelta = {0.0f, 0.0f};
    rt.anchoredPosition = {0.0f, 0.0f};
    buildSliderLook(scene, *slider);
    Node& v = area(scene, "Value", r, {0.80f, 0.0f}, {1.0f, 1.0f});
    valueText = &label(scene, v, "Text", "", 24.0f, TEXT, engine::TextAnchor::MiddleRight);
    return *slider;
}

void buildKindRow(engine::Scene& scene, Node& r, PracticeScreen& practice) {
    rowLabel(scene, r, tr("PROP", "Prop"));
    Node& group = area(scene, "Kinds", r, {CONTROL_START, 0.0f}, {1.0f, 1.0f});
    auto& toggles = group.addComponent<engine::ToggleGroup>();
    const std::string names[] = {tr("BALLS", "Balls"), tr("RINGS", "Rings"), tr("CLUBS", "Clubs")};
    const char* nodes[] = {"Ball", "Ring", "Club"};
    for (int i = 0; i < 3; ++i) {
        const float a = static_cast<float>(i) / 3.0f;
        Node& t = area(scene, nodes[i], group, {a, 0.0f}, {a + 1.0f / 3.0f, 1.0f}, 4.0f);
        image(t, CONTROL, 18.0f);
        // The chosen prop is underlined in the accent colour.
        Node& mark = area(scene, "Checkmark", t, {0.12f, 0.0f}, {0.88f, 0.12f});
        auto& markImage = image(mark, ACCENT, 4.0f, false);
        label(scene, t, "Label", names[i], 20.0f, TEXT, engine::TextAnchor::MiddleCenter, true);
        auto& toggle = t.addComponent<engine::Toggle>();
        toggle.graphic = &markImage;
        toggle.setGroup(&toggles);
        toggle.setIsOnWithoutNotify(i == 0);
        practice.kindToggles[static_cast<std::size_t>(i)] = &toggle;
    }
}

void buildCountRow(engine::Scene& scene, Node& r, PracticeScreen& practice) {
    rowLabel(scene, r, tr("PROPS", "Props"));
    Node& box = area(scene, "Count", r, {CONTROL_START, 0.0f}, {1.0f, 1.0f});
    auto& select = box.addComponent<SelectValue>();
    select.min = 1;
    select.max = GameManager::MAX_NUM_ITEMS;
    Node& value = area(scene, "Value", box, {0.3f, 0.0f}, {0.7f, 1.0f});
    select.text =
        &label(scene, value, "Text", "", 40.0f, TEXT, engine::TextAnchor::MiddleCenter, true);
    select.setValue(3);
    engine::Ref<SelectValue> ref(&select);
    Node& minus = area(scene, "Minus", box, {0.0f, 0.0f}, {0.28f, 1.0f}, 4.0f);
    button(scene, minus, "\u2212", 40.0f, false).onClick().addListener([ref] {
        if (ref) ref->previous();
    });
    Node& plus = area(scene, "Plus", box, {0.72f, 0.0f}, {1.0f, 1.0f}, 4.0f);
    button(scene, plus, "+", 40.0f, false).onClick().addListener([ref] {
        if (ref) ref->next();
    });
    practice.numberItems = &select;
}

// The sound switch, until the settings screen has one: a first run is silent, so the player
// needs a way to turn the sound on. Sources muted while the sound was off follow it at once.
void buildSoundSwitch(engine::Scene& scene, Node& title, GameManager* gm) {
    Node& box = area(scene, "Sound", title, {0.55f, 0.0f}, {1.0f, 1.0f});
    Node& caption = area(scene, "Caption", box, {0.0f, 0.0f}, {0.62f, 1.0f});
    label(scene, caption, "Text", tr("SOUND", "Sound"), 24.0f, TEXT,
          engine::TextAnchor::MiddleRight);
    // A pill that fills with the accent colour, its knob sliding to the right, when on.
    Node& track = area(scene, "Switch", box, {0.68f, 0.12f}, {1.0f, 0.88f});
    image(track, CONTROL, 21.0f);
    Node& fill = area(scene, "On", track, {0.0f, 0.0f}, {1.0f, 1.0f});
    auto& fillImage = image(fill, ACCENT, 21.0f, false);
    Node& knob = area(scene, "Knob", track, {0.0f, 0.0f}, {0.0f, 0.0f});
    image(knob, TEXT, 16.0f, false);
    auto& toggle = track.addComponent<engine::Toggle>();
    toggle.graphic = &fillImage;
    engine::Ref<engine::RectTransform> knobRt(&rect(knob));
    auto place = [knobRt](bool on) {
        if (!knobRt) return;
        knobRt->setAnchors({on ? 0.56f : 0.06f, 0.12f}, {on ? 0.94f : 0.44f, 0.88f});
    };
    toggle.onValueChanged().addListener(place);
    toggle.setIsOnWithoutNotify(GameManager::soundEnabled());
    place(GameManager::soundEnabled());
    if (!gm) return;
    gm->soundToggle = &toggle;
    engine::Ref<GameManager> ref(gm);
    toggle.onValueChanged().addListener([ref, &scene](bool) {
        if (!ref) return;
        ref->toggleSound();
        for (auto* source : scene.findComponents<engine::AudioSource>(true))
            source->setMute(!GameManager::soundEnabled());
    });
}

Node& buildPracticePanel(engine::Scene& scene, Node& canvas, const GameScene& gs,
                         PracticeScreen& practice, GameScreen& out) {
    Node& panel = widget(scene, "Practice", canvas);
    // Phone: across the top, compact enough to end above the character's head. Desktop: at
    // the right side.
    layout(panel,
           Placement{{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {-32.0f, 468.0f}, {0.0f, -16.0f}},
           Placement{{1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f}, {500.0f, 468.0f}, {-16.0f, 0.0f}});
    image(panel, PANEL, 28.0f);

    constexpr float inset = 24.0f;
    Node& title = row(scene, "Title", panel, 16.0f, 48.0f, inset);
    label(scene, title, "Text", tr("PRACTICE", "Practice"), 40.0f, TEXT,
          engine::TextAnchor::MiddleLeft, true);
    buildSoundSwitch(scene, title, gs.gameManager);

    buildKindRow(scene, row(scene, "Kind", panel, 72.0f, 64.0f, inset), practice);
    buildCountRow(scene, row(scene, "Number", panel, 144.0f, 64.0f, inset), practice);

    GameManager* gm = gs.gameManager;
    engine::Text* valueText = nullptr;
    Node& height = row(scene, "Height", panel, 216.0f, 56.0f, inset);
    rowLabel(scene, height, tr("HEIGHT", "Height"));
    auto& heightSlider = sliderRow(scene, height, gm ? gm->heightUISlider.get() : nullptr, 0.0f,
                                   6.0f, 1.2f, valueText);
    practice.heightSlider = &heightSlider;
    practice.heightText = valueText;

    Node& speed = row(scene, "Speed", panel, 278.0f, 56.0f, inset);
    rowLabel(scene, speed, tr("SPEED", "Speed"));
    auto& timeSlider =
        sliderRow(scene, speed, gm ? gm->timePractice.get() : nullptr, 0.1f, 1.0f, 1.0f, valueText);
    practice.timeSlider = &timeSlider;
    practice.timeText = valueText;
    if (gm) {
        gm->heightUISlider = &heightSlider;
        gm->timePractice = &timeSlider;
    }

    Node& catches = row(scene, "Catches", panel, 336.0f, 44.0f, inset);
    rowLabel(scene, catches, tr("CATCHES", "Catches"));
    Node& count = area(scene, "Count", catches, {CONTROL_START, 0.0f}, {1.0f, 1.0f});
    out.ui->catchesText =
        &label(scene, count, "Text", "\u2013", 40.0f, ACCENT, engine::TextAnchor::MiddleLeft, true);

    // Start and Again share the place; the screen shows one of them.
    engine::Ref<PracticeScreen> ref(&practice);
    auto start = [ref] {
        if (ref) ref->startRun();
    };
    Node& play = row(scene, "Play", panel, 384.0f, 68.0f, inset);
    out.playButton = &button(scene, play, tr("START", "Start"), 40.0f, true);
    out.playButton->onClick().addListener(start);
    Node& again = row(scene, "Restart", panel, 384.0f, 68.0f, inset);
    out.restartButton = &button(scene, again, tr("PLAY_AGAIN", "Play again"), 40.0f, true);
    out.restartButton->onClick().addListener(start);
    out.ui->playButton = &play;
    out.ui->restartButton = &again;
    return panel;
}

}  // namespace

GameScreen buildGameScreen(engine::Scene& scene, const GameScene& gs) {
    GameScreen out;
    if (!scene.findComponent<engine::EventSystem>(true))
        scene.createNode("EventSystem").addComponent<engine::EventSystem>();

    Node& canvasNode = scene.createNode("GameScreen");
    rect(canvasNode);
    auto& canvas = canvasNode.addComponent<engine::Canvas>();
    canvas.referenceResolution = REFERENCE_RESOLUTION;
    canvas.matchWidthOrHeight = 0.5f;
    out.canvas = &canvasNode;

    GameUIHandler* ui =
        gs.gameManager ? gs.gameManager->node().getComponent<GameUIHandler>() : nullptr;
    if (!ui) ui = &canvasNode.addComponent<GameUIHandler>();
    out.ui = ui;

    // The act: touch zones and the catch button.
    Node& game = area(scene, "GameUI", canvasNode, {0.0f, 0.0f}, {1.0f, 1.0f});
    Node& zones = area(scene, "Buttons", game, {0.0f, 0.0f}, {1.0f, 1.0f});
    buildHand(scene, zones, false, out);
    buildHand(scene, zones, true, out);
    Node& catchNode = widget(scene, "CatchButton", game);
    layout(catchNode,
           Placement{{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {208.0f, 100.0f}, {0.0f, 26.0f}},
           Placement{{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {220.0f, 76.0f}, {0.0f, 16.0f}});
    out.catchButton = &button(scene, catchNode, tr("CATCH", "Catch"), 36.0f, true);
    engine::Ref<GameUIHandler> uiRef(ui);
    out.catchButton->onClick().addListener([uiRef] {
        if (uiRef) uiRef->catchAll();
    });
    // A clear count of the run's catches, top centre, out of the thumbs' way.
    Node& counter = widget(scene, "CatchCounter", game);
    layout(counter,
           Placement{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {176.0f, 104.0f}, {0.0f, -24.0f}},
           Placement{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {156.0f, 92.0f}, {0.0f, -16.0f}});
    image(counter, PANEL, 24.0f, false);
    Node& number = area(scene, "Count", counter, {0.0f, 0.30f}, {1.0f, 1.0f});
    auto& counterText =
        label(scene, number, "Text", "0", 46.0f, TEXT, engine::TextAnchor::MiddleCenter, true);
    Node& caption = area(scene, "Caption", counter, {0.0f, 0.04f}, {1.0f, 0.36f});
    label(scene, caption, "Text", tr("CATCHES", "Catches"), 18.0f, DIM_TEXT,
          engine::TextAnchor::MiddleCenter);
    ui->catchCounter = &counter;
    ui->catchCounterText = &counterText;
    Node& clubs = area(scene, "Modifiers", game, {0.0f, 0.0f}, {1.0f, 1.0f});
    buildClubControls(scene, clubs, false);
    buildClubControls(scene, clubs, true);
    ui->modifierUI = &clubs;
    clubs.setActive(false);  // a run with clubs shows them
    ui->gameUI = &game;
    ui->buttonsUI = &zones;
    ui->catchButton = &catchNode;

    auto& practice = canvasNode.addComponent<PracticeScreen>();
    for (auto type :
         {JugglerObject::Type::BALL, JugglerObject::Type::RING, JugglerObject::Type::CLUB})
        practice.propTemplates[static_cast<std::size_t>(type)] = findPropTemplate(gs, type);
    ui->gameSettingsUI = &buildPracticePanel(scene, canvasNode, gs, practice, out);
    practice.refreshLabels();
    out.practice = &practice;
    buildTiltIndicator(scene, canvasNode);
    out.calibration = &buildCalibrationScreen(scene, canvasNode);
    ui->clearUI();
    return out;
}

}  // namespace game
