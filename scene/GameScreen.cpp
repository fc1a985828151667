#include "scene/GameScreen.h"

#include <string>

#include <glm/glm.hpp>

#include "customization/ItemSelectArrows.h"
#include "customization/SelectValue.h"
#include "editor/ConfigSelect.h"
#include "editor/TrickEditor.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/BeatMarker.h"
#include "game/GameManager.h"
#include "game/GameUIHandler.h"
#include "game/PracticeScreen.h"
#include "game/ThrowCoach.h"
#include "input/ActInput.h"
#include "input/TouchPress.h"
#include "localization/Localization.h"
#include "presentation/CameraViewport.h"
#include "presentation/MyToggle.h"
#include "presentation/OrientationLayout.h"
#include "scene/BalanceWidgets.h"
#include "scene/GameScene.h"
#include "scene/PropCarousel.h"
#include "scene/ScreenBuilder.h"
#include "simulation/Juggler.h"

namespace game {
namespace {

// The key that does the same, after a caption; a phone has no keyboard to name.
std::string keyHint(char key) {
    if (engine::Device::type() == engine::Device::Type::Handheld) return {};
    return std::string("  ") + key;
}

using engine::Node;
using ThrowType = TrickHandler::ThrowType;
using Placement = OrientationLayout::Placement;

// The layout is drawn for a 720 x 1280 phone; a 1280 x 720 window gets the same scale.
constexpr glm::vec2 REFERENCE_RESOLUTION{720.0f, 1280.0f};

using palette::ACCENT;
using palette::CONTROL;
using palette::TEXT;
using palette::TRACK;

constexpr glm::vec4 DIM_TEXT{0.75f, 0.77f, 0.80f, 1.0f};
constexpr glm::vec4 PANEL = palette::slate(0.84f);
// Touch zones stay see-through so the character's hands show behind them, yet dark
// enough that their arrows and captions read over the busy crowd of the challenge stage.
constexpr glm::vec4 ZONE{0.05f, 0.06f, 0.08f, 0.62f};
constexpr glm::vec4 ZONE_ICON{1.0f, 1.0f, 1.0f, 0.92f};
constexpr glm::vec4 HINT{1.0f, 0.60f, 0.16f, 0.8f};
constexpr ButtonStyle MAIN{};
constexpr ButtonStyle SECONDARY{.fill = CONTROL, .ink = TEXT};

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
void buildHand(ScreenBuilder& make, Node& parent, bool left, GameScreen& out, ThrowCoach* coach) {
    Node& column = make.node(parent, left ? "LeftHand" : "RightHand");
    // The character's left hand is on the screen's right.
    const float side = left ? 1.0f : 0.0f;
    const float sign = left ? -1.0f : 1.0f;
    // Phone: large zones a thumb finds without looking. Desktop: small corner zones.
    Placement portrait{
        {side, 0.0f}, {side, 0.0f}, {side, 0.0f}, {228.0f, 468.0f}, {sign * 12.0f, 20.0f}};
    Placement landscape{
        {side, 0.0f}, {side, 0.0f}, {side, 0.0f}, {172.0f, 312.0f}, {sign * 16.0f, 16.0f}};
    ScreenBuilder::layout(column, portrait, landscape);

    for (int i = 0; i < 3; ++i) {
        const ZoneDef& z = ZONES[i];
        const float top = 1.0f - static_cast<float>(i) / 3.0f;
        Node& zone = make.area(column, z.name, {0.0f, top - 1.0f / 3.0f}, {1.0f, top}, 6.0f);
        ScreenBuilder::image(zone, ZONE, 24.0f);
        // Lit by the coach of the first challenges; under the arrow and the caption, so the
        // zone's name and key read on it.
        Node& hint = make.area(zone, "Hint", {0.0f, 0.0f}, {1.0f, 1.0f});
        if (coach)
            coach->rings[static_cast<std::size_t>((left ? 3 : 0) + i)] =
                &ScreenBuilder::image(hint, HINT, 24.0f, false);
        hint.setActive(false);
        // The button gives the zone its pressed look; the press itself is the zone's.
        zone.addComponent<engine::Button>();
        auto& press = zone.addComponent<TouchPress>();
        press.left = left;
        press.action = z.action;

        Node& icon = make.area(zone, "Icon", {0.0f, 0.28f}, {1.0f, 1.0f});
        auto& glyph = icon.addComponent<engine::Text>();
        glyph.text = left ? z.leftHandIcon : z.rightHandIcon;
        glyph.fontSize = 52.0f;
        glyph.color = ZONE_ICON;
        glyph.alignment = engine::TextAnchor::MiddleCenter;
        glyph.wordWrap = false;
        glyph.bold = true;
        Node& cap = make.area(zone, "Caption", {0.0f, 0.0f}, {1.0f, 0.36f});
        const char key = left ? z.leftHandKey : z.rightHandKey;
        make.text(cap, Keyed{z.captionKey, keyHint(key)}, {.size = 19.0f, .color = TEXT});
        out.zones[static_cast<std::size_t>((left ? 3 : 0) + i)] = &press;
    }
}

// Above each hand's zones, shown only with clubs: stand a club upright on that hand.
void buildClubControls(ScreenBuilder& make, Node& parent, bool left) {
    Node& n = make.node(parent, left ? "BalanceLeft" : "BalanceRight");
    const float side = left ? 1.0f : 0.0f;
    const float sign = left ? -1.0f : 1.0f;
    ScreenBuilder::layout(
        n,
        Placement{
            {side, 0.0f}, {side, 0.0f}, {side, 0.0f}, {216.0f, 72.0f}, {sign * 18.0f, 500.0f}},
        Placement{
            {side, 0.0f}, {side, 0.0f}, {side, 0.0f}, {160.0f, 56.0f}, {sign * 22.0f, 336.0f}});
    auto& b =
        make.button(n, Keyed{"BALANCE_CLUB", keyHint(left ? 'U' : 'E')}, 18.0f, SECONDARY, "Label");
    b.onClick().addListener([left] {
        const GameUIHandler* ui = GameManager::getGameUIHandler();
        if (ui && !ui->inputEnabled()) return;
        if (Juggler* j = GameManager::getJuggler()) j->balanceClub(left);
    });
}

// The flat-throw switch of the club controls: its accent fill shows while clubs leave the
// hands without turning. The hands read it on each throw.
void buildFlatsSwitch(ScreenBuilder& make, Node& parent, GameUIHandler& ui) {
    Node& n = make.node(parent, "Flats");
    ScreenBuilder::layout(
        n, Placement{{1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f}, {216.0f, 72.0f}, {-18.0f, 584.0f}},
        Placement{{1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f}, {160.0f, 56.0f}, {-22.0f, 404.0f}});
    Node& off = make.area(n, "Off");
    ScreenBuilder::image(off, CONTROL, 20.0f, false);
    Node& on = make.area(n, "On");
    ScreenBuilder::image(on, ACCENT, 20.0f, false);
    ScreenBuilder::image(n, glm::vec4(0.0f), 20.0f);  // the whole switch takes the press
    make.keyed(make.area(n, "Caption", {0.0f, 0.0f}, {1.0f, 1.0f}, 6.0f), "FLAT_THROWS",
               {.size = 18.0f, .bold = true});
    auto& toggle = n.addComponent<MyToggle>();
    toggle.onImage = &on;
    toggle.offImage = &off;
    toggle.setOn(false);
    engine::Ref<MyToggle> ref(&toggle);
    n.addComponent<engine::Button>().onClick().addListener([ref] {
        const GameUIHandler* handler = GameManager::getGameUIHandler();
        if (ref && handler && handler->inputEnabled()) ref->toggle();
    });
    ui.flats = &toggle;
}

// --- practice settings ---

// A caption on the left of a settings row; the control takes the rest.
constexpr float LABEL_END = 0.30f;
constexpr float CONTROL_START = 0.32f;
constexpr float ROW_INSET = 24.0f;  // the rows' margin inside the practice panel

void rowLabel(ScreenBuilder& make, Node& r, const Keyed& text) {
    Node& n = make.area(r, "Caption", {0.0f, 0.0f}, {LABEL_END, 1.0f});
    make.text(n, text, {.align = engine::TextAnchor::MiddleLeft});
}

// A slider row. Reuses the game manager's slider where it has one, so the game reads
// what the player sets.
engine::Slider& sliderRow(ScreenBuilder& make, Node& r, engine::Slider* existing, float min,
                          float max, float value, engine::Text*& valueText) {
    engine::Slider* slider = existing;
    if (slider) {
        slider->node().setParent(&r, false);
        slider->node().setName("Slider");
    } else {
        slider = &make.scene().createNode("Slider", &r).addComponent<engine::Slider>();
        slider->setMinValue(min);
        slider->setMaxValue(max);
        slider->setValueWithoutNotify(value);
    }
    auto& rt = ScreenBuilder::rect(slider->node());
    rt.setAnchors({CONTROL_START, 0.0f}, {0.78f, 1.0f});
    rt.sizeDelta = {0.0f, 0.0f};
    rt.anchoredPosition = {0.0f, 0.0f};
    buildSliderLook(make, *slider);
    Node& v = make.area(r, "Value", {0.80f, 0.0f}, {1.0f, 1.0f});
    valueText = &make.text(v, "", {.align = engine::TextAnchor::MiddleRight});
    return *slider;
}

// The carousel's window between its two arrows, in `box`. Every screen that offers the prop
// shows the same carousel, so the choice is one.
void carouselControls(ScreenBuilder& make, Node& box, ItemSelectArrows& carousel,
                      CameraViewport& window) {
    Node& view = make.area(box, "View", {0.30f, 0.0f}, {0.70f, 1.0f}, 4.0f);
    ScreenBuilder::image(view, CONTROL, 18.0f, false);
    window.areas.emplace_back(&ScreenBuilder::rect(view));
    engine::Ref<ItemSelectArrows> ref(&carousel);
    Node& previous = make.area(box, "Previous", {0.0f, 0.16f}, {0.28f, 0.84f}, 4.0f);
    make.button(previous, "\u25C0", 30.0f, SECONDARY, "Label").onClick().addListener([ref] {
        if (ref) ref->previous();
    });
    Node& next = make.area(box, "Next", {0.72f, 0.16f}, {1.0f, 0.84f}, 4.0f);
    make.button(next, "\u25B6", 30.0f, SECONDARY, "Label").onClick().addListener([ref] {
        if (ref) ref->next();
    });
}

// The prop carousel: the chosen prop turning in a window of its own between two arrows.
void buildKindRow(ScreenBuilder& make, Node& r, const GameScene& gs, PracticeScreen& practice,
                  GameScreen& out) {
    rowLabel(make, r, Keyed{"PROP"});
    Node* world = gs.stage ? gs.stage->parent() : nullptr;
    if (!world || !gs.propTemplates) return;
    ItemSelectArrows& carousel = buildPropCarousel(make.scene(), *world, *gs.propTemplates);
    for (JugglerObject* t : gs.propTemplates->getComponentsInChildren<JugglerObject>(true))
        practice.propTemplates.emplace_back(t);
    practice.carousel = &carousel;
    // On the carousel's own stage, which is always awake: the camera stops drawing the moment
    // its window closes.
    auto& window = carousel.node().addComponent<CameraViewport>();
    window.camera = carousel.cam ? carousel.cam->getComponent<engine::Camera>() : nullptr;
    out.propWindow = &window;
    carouselControls(make, make.area(r, "Carousel", {CONTROL_START, 0.0f}, {1.0f, 1.0f}), carousel,
                     window);
}

void buildCountRow(ScreenBuilder& make, Node& r, PracticeScreen& practice) {
    rowLabel(make, r, Keyed{"PROPS"});
    Node& box = make.area(r, "Count", {CONTROL_START, 0.0f}, {1.0f, 1.0f});
    auto& select = box.addComponent<SelectValue>();
    select.min = 1;
    select.max = GameManager::MAX_NUM_ITEMS;
    Node& value = make.area(box, "Value", {0.3f, 0.0f}, {0.7f, 1.0f});
    select.text = &make.label(value, "", 40.0f, TEXT);
    select.setValue(3);
    engine::Ref<SelectValue> ref(&select);
    Node& minus = make.area(box, "Minus", {0.0f, 0.0f}, {0.28f, 1.0f}, 4.0f);
    make.button(minus, "\u2212", 34.0f, SECONDARY, "Label").onClick().addListener([ref] {
        if (ref) ref->previous();
    });
    Node& plus = make.area(box, "Plus", {0.72f, 0.0f}, {1.0f, 1.0f}, 4.0f);
    make.button(plus, "+", 34.0f, SECONDARY, "Label").onClick().addListener([ref] {
        if (ref) ref->next();
    });
    practice.numberItems = &select;
}

// A captioned on/off switch filling `box`: a pill that fills with the accent colour, its
// knob sliding to the right, when on.
engine::Toggle& captionedSwitch(ScreenBuilder& make, Node& box, const Keyed& caption,
                                float captionEnd) {
    Node& text = make.area(box, "Caption", {0.0f, 0.0f}, {captionEnd, 1.0f});
    make.text(text, caption, {.align = engine::TextAnchor::MiddleRight});
    Node& track = make.area(box, "Switch", {captionEnd + 0.06f, 0.12f}, {1.0f, 0.88f});
    ScreenBuilder::image(track, CONTROL, 21.0f);
    Node& fill = make.area(track, "On", {0.0f, 0.0f}, {1.0f, 1.0f});
    auto& fillImage = ScreenBuilder::image(fill, ACCENT, 21.0f, false);
    Node& knob = make.area(track, "Knob", {0.0f, 0.0f}, {0.0f, 0.0f});
    ScreenBuilder::image(knob, TEXT, 16.0f, false);
    auto& toggle = track.addComponent<engine::Toggle>();
    toggle.graphic = &fillImage;
    engine::Ref<engine::RectTransform> knobRt(&ScreenBuilder::rect(knob));
    auto place = [knobRt](bool on) {
        if (!knobRt) return;
        knobRt->setAnchors({on ? 0.56f : 0.06f, 0.12f}, {on ? 0.94f : 0.44f, 0.88f});
    };
    toggle.onValueChanged().addListener(place);
    place(toggle.isOn());
    return toggle;
}

// The sound switch, until the settings screen has one: a first run is silent, so the player
// needs a way to turn the sound on. Sources muted while the sound was off follow it at once.
void buildSoundSwitch(ScreenBuilder& make, Node& title, GameManager* gm) {
    Node& box = make.area(title, "Sound", {0.55f, 0.0f}, {1.0f, 1.0f});
    auto& toggle = captionedSwitch(make, box, Keyed{"SOUND"}, 0.62f);
    toggle.setIsOn(GameManager::soundEnabled());
    if (!gm) return;
    gm->soundToggle = &toggle;
    engine::Ref<GameManager> ref(gm);
    toggle.onValueChanged().addListener([ref, &scene = make.scene()](bool) {
        if (!ref) return;
        ref->toggleSound();
        for (auto* source : scene.findComponents<engine::AudioSource>(true))
            source->setMute(!GameManager::soundEnabled());
    });
}

// The configuration the throw buttons use: "Default", then the trick editor's configurations.
// Each time the panel shows, the list loads the editor's files (once) and is rebuilt.
void buildConfigRow(ScreenBuilder& make, Node& r, const GameScene& gs) {
    rowLabel(make, r, Keyed{"THROWS"});
    Node& box = make.area(r, "Configs", {CONTROL_START, 0.06f}, {1.0f, 0.94f});
    ScreenBuilder::image(box, CONTROL, 16.0f);
    auto& caption = make.text(box, "", {.size = 24.0f}, "Label");
    auto& dropdown = box.addComponent<engine::Dropdown>();
    dropdown.captionText = &caption;
    dropdown.listColor = palette::opaque(PANEL);
    dropdown.itemTextColor = TEXT;
    dropdown.selectedItemColor = CONTROL;
    auto& select = box.addComponent<ConfigSelect>();
    select.configDropdown = &dropdown;
    if (gs.editor) {
        select.editor = gs.editor;
        select.configParent = gs.editor->throwConfigs;
    }
    if (gs.gameManager) gs.gameManager->configSelect = &select;
}

// Height and speed. The game manager keeps the sliders, so that the game reads what the
// player sets.
void buildSliderRows(ScreenBuilder& make, Node& panel, GameManager* gm, PracticeScreen& practice) {
    engine::Text* valueText = nullptr;
    Node& height = make.row(panel, "Height", 206.0f, 46.0f, ROW_INSET);
    rowLabel(make, height, Keyed{"HEIGHT"});
    auto& heightSlider = sliderRow(make, height, gm ? gm->heightUISlider.get() : nullptr, 0.0f,
                                   6.0f, 1.2f, valueText);
    practice.heightSlider = &heightSlider;
    practice.heightText = valueText;

    Node& speed = make.row(panel, "Speed", 254.0f, 46.0f, ROW_INSET);
    rowLabel(make, speed, Keyed{"SPEED"});
    auto& timeSlider =
        sliderRow(make, speed, gm ? gm->timePractice.get() : nullptr, 0.1f, 1.0f, 1.0f, valueText);
    practice.timeSlider = &timeSlider;
    practice.timeText = valueText;
    if (gm) {
        gm->heightUISlider = &heightSlider;
        gm->timePractice = &timeSlider;
    }
}

Node& buildPracticePanel(ScreenBuilder& make, Node& canvas, const GameScene& gs,
                         PracticeScreen& practice, GameScreen& out) {
    Node& panel = make.node(canvas, "Practice");
    // Phone: across the top beside the back arrow in the corner (which ends 108 units in),
    // compact enough to end above the character's head. Desktop: at the right side.
    ScreenBuilder::layout(
        panel,
        Placement{{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {-136.0f, 466.0f}, {52.0f, -16.0f}},
        Placement{{1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f}, {500.0f, 466.0f}, {-16.0f, 0.0f}});
    ScreenBuilder::image(panel, PANEL, 28.0f);

    Node& title = make.row(panel, "Title", 16.0f, 48.0f, ROW_INSET);
    engine::Text& heading =
        make.text(title, Keyed{"PRACTICE"},
                  {.size = 36.0f, .align = engine::TextAnchor::MiddleLeft, .bold = true});
    ScreenBuilder::rect(heading.node()).setAnchors({0.0f, 0.0f}, {0.55f, 1.0f});
    buildSoundSwitch(make, title, gs.gameManager);

    buildKindRow(make, make.row(panel, "Kind", 68.0f, 80.0f, ROW_INSET), gs, practice, out);
    buildCountRow(make, make.row(panel, "Number", 152.0f, 50.0f, ROW_INSET), practice);

    buildSliderRows(make, panel, gs.gameManager, practice);
    Node& config = make.row(panel, "Config", 304.0f, 46.0f, ROW_INSET);
    buildConfigRow(make, config, gs);
    // Only a character with custom-throw support uses the player's configurations.
    out.ui->customConfigUI = &config;

    Node& catches = make.row(panel, "Catches", 354.0f, 38.0f, ROW_INSET);
    rowLabel(make, catches, Keyed{"CATCHES"});
    Node& count = make.area(catches, "Count", {CONTROL_START, 0.0f}, {0.5f, 1.0f});
    out.ui->catchesText = &make.text(
        count, "\u2013",
        {.size = 30.0f, .color = ACCENT, .align = engine::TextAnchor::MiddleLeft, .bold = true});
    Node& beat = make.area(catches, "Beat", {0.5f, 0.0f}, {1.0f, 1.0f});
    auto& marker = canvas.addComponent<BeatMarker>();
    marker.toggle = &captionedSwitch(make, beat, Keyed{"BEAT_MARKER"}, 0.62f);
    marker.source = &canvas.addComponent<engine::AudioSource>();
    out.beatMarker = &marker;

    // Start and Again share the place; the screen shows one of them.
    engine::Ref<PracticeScreen> ref(&practice);
    auto start = [ref] {
        if (ref) ref->startRun();
    };
    Node& play = make.row(panel, "Play", 396.0f, 54.0f, ROW_INSET);
    out.playButton = &make.button(play, Keyed{"START"}, 40.0f, MAIN, "Label");
    out.playButton->onClick().addListener(start);
    Node& again = make.row(panel, "Restart", 396.0f, 54.0f, ROW_INSET);
    out.restartButton = &make.button(again, Keyed{"PLAY_AGAIN"}, 40.0f, MAIN, "Label");
    out.restartButton->onClick().addListener(start);
    out.ui->playButton = &play;
    out.ui->restartButton = &again;
    return panel;
}

// The catch button at the bottom and a clear count of the run's catches at the top centre,
// out of the thumbs' way.
void buildCatchControls(ScreenBuilder& make, Node& game, GameUIHandler& ui, GameScreen& out) {
    Node& catchNode = make.node(game, "CatchButton");
    ScreenBuilder::layout(
        catchNode,
        Placement{{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {208.0f, 100.0f}, {0.0f, 26.0f}},
        Placement{{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {220.0f, 76.0f}, {0.0f, 16.0f}});
    out.catchButton = &make.button(catchNode, Keyed{"CATCH"}, 36.0f, MAIN, "Label");
    engine::Ref<GameUIHandler> uiRef(&ui);
    out.catchButton->onClick().addListener([uiRef] {
        if (uiRef) ActInput::of(uiRef->scene()).catchAll();
    });
    Node& counter = make.node(game, "CatchCounter");
    ScreenBuilder::layout(
        counter,
        Placement{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {236.0f, 104.0f}, {0.0f, -24.0f}},
        Placement{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {212.0f, 92.0f}, {0.0f, -16.0f}});
    ScreenBuilder::image(counter, PANEL, 24.0f, false);
    Node& number = make.area(counter, "Count", {0.0f, 0.30f}, {1.0f, 1.0f});
    auto& counterText = make.label(number, "0", 46.0f, TEXT);
    Node& caption = make.area(counter, "Caption", {0.0f, 0.04f}, {1.0f, 0.36f});
    make.text(caption, Keyed{"CATCHES"}, {.size = 18.0f, .color = DIM_TEXT});
    ui.catchCounter = &counter;
    ui.catchCounterText = &counterText;
    // The beat marker's pulse, under the count where the eye already is.
    Node& pulse = make.node(game, "BeatPulse");
    ScreenBuilder::layout(
        pulse, Placement{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {36.0f, 36.0f}, {0.0f, -140.0f}},
        Placement{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {30.0f, 30.0f}, {0.0f, -118.0f}});
    out.beatPulse = &ScreenBuilder::image(pulse, ACCENT, 18.0f, false);
    pulse.setActive(false);
    ui.catchButton = &catchNode;
}

// The card the first practice opens with: the two rules that surprise a new juggler.
Node& buildHowToCard(ScreenBuilder& make, Node& canvas) {
    Node& card = make.node(canvas, "HowTo");
    // Phone: below the practice panel. Desktop: left of it, over the stage.
    ScreenBuilder::layout(
        card,
        Placement{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {680.0f, 580.0f}, {0.0f, -170.0f}},
        Placement{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {640.0f, 560.0f}, {-270.0f, 0.0f}});
    ScreenBuilder::image(card, PANEL, 28.0f);
    Node& title = make.row(card, "Title", 22.0f, 56.0f, ROW_INSET);
    make.text(title, Keyed{"HOW_TO_TITLE"}, {.size = 36.0f, .color = ACCENT, .bold = true});
    Node& hand = make.area(card, "FullHand", {0.0f, 0.57f}, {1.0f, 0.87f}, ROW_INSET);
    make.text(hand, Keyed{"HOW_TO_FULL_HAND"},
              {.size = 22.0f, .align = engine::TextAnchor::MiddleLeft, .wrap = true});
    Node& beat = make.area(card, "Beat", {0.0f, 0.19f}, {1.0f, 0.56f}, ROW_INSET);
    make.text(beat, Keyed{"HOW_TO_BEAT"},
              {.size = 22.0f, .align = engine::TextAnchor::MiddleLeft, .wrap = true});
    Node& ok = make.node(card, "GotIt");
    auto& rt = ScreenBuilder::rect(ok);
    rt.setAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    rt.sizeDelta = {300.0f, 64.0f};
    rt.anchoredPosition = {0.0f, 56.0f};
    engine::Ref<Node> ref(&card);
    make.button(ok, Keyed{"GOT_IT"}, 30.0f, MAIN, "Label").onClick().addListener([ref] {
        PracticeScreen::closeHowTo(ref.get());
    });
    card.setActive(false);
    return card;
}

}  // namespace

// The slider's look: a thin track, the filled part up to the value and a round handle.
void buildSliderLook(ScreenBuilder& make, engine::Slider& slider) {
    Node& n = slider.node();
    // The whole row height catches the finger; only the track is drawn.
    ScreenBuilder::image(n, glm::vec4(0.0f), 0.0f);
    // The handle's centre travels between the ends of this area, so the handle never
    // pokes out of the slider.
    constexpr float handleSize = 34.0f;
    Node& travel = make.area(n, "Area", {0.0f, 0.0f}, {1.0f, 1.0f});
    ScreenBuilder::rect(travel).sizeDelta = {-handleSize, 0.0f};
    slider.handleArea = &ScreenBuilder::rect(travel);
    Node& track = make.area(travel, "Track", {0.0f, 0.42f}, {1.0f, 0.58f});
    ScreenBuilder::image(track, TRACK, 5.0f, false);
    Node& fill = make.area(travel, "Fill", {0.0f, 0.42f}, {0.0f, 0.58f});
    ScreenBuilder::image(fill, ACCENT, 5.0f, false);
    Node& handle = make.node(travel, "Handle");
    ScreenBuilder::rect(handle).sizeDelta = {handleSize, handleSize};
    ScreenBuilder::image(handle, TEXT, handleSize * 0.5f, false);

    engine::Ref<engine::RectTransform> fillRt(&ScreenBuilder::rect(fill));
    engine::Ref<engine::RectTransform> handleRt(&ScreenBuilder::rect(handle));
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

engine::Node& buildPropChooser(engine::Scene& scene, engine::Node& parent, GameScreen& screen) {
    ScreenBuilder make(scene);
    Node& chooser = make.node(parent, "Props");
    // Beside the dialog: under it on a phone, at its right on a wide screen.
    ScreenBuilder::layout(
        chooser,
        Placement{{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {440.0f, 200.0f}, {0.0f, 80.0f}},
        Placement{{1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f}, {300.0f, 220.0f}, {-20.0f, 0.0f}});
    ScreenBuilder::image(chooser, palette::MENU_PANEL, 28.0f);
    Node& title = make.area(chooser, "Caption", {0.0f, 0.66f}, {1.0f, 1.0f});
    make.keyed(title, "PROP", {.size = 28.0f, .color = ACCENT, .bold = true});
    PracticeScreen* practice = screen.practice;
    if (practice && practice->carousel && screen.propWindow)
        carouselControls(make, make.area(chooser, "Carousel", {0.06f, 0.08f}, {0.94f, 0.66f}),
                         *practice->carousel, *screen.propWindow);
    if (screen.ui) screen.ui->itemsUI = &chooser;
    chooser.setActive(false);
    return chooser;
}

GameScreen buildGameScreen(engine::Scene& scene, const GameScene& gs) {
    GameScreen out;
    if (!scene.findComponent<engine::EventSystem>(true))
        scene.createNode("EventSystem").addComponent<engine::EventSystem>();

    ScreenBuilder make(scene);
    Node& canvasNode = scene.createNode("GameScreen");
    ScreenBuilder::canvas(canvasNode, REFERENCE_RESOLUTION);
    out.canvas = &canvasNode;

    GameUIHandler* ui =
        gs.gameManager ? gs.gameManager->node().getComponent<GameUIHandler>() : nullptr;
    if (!ui) ui = &canvasNode.addComponent<GameUIHandler>();
    out.ui = ui;

    // The act: touch zones and the catch button.
    Node& game = make.area(canvasNode, "GameUI", {0.0f, 0.0f}, {1.0f, 1.0f});
    Node& zones = make.area(game, "Buttons", {0.0f, 0.0f}, {1.0f, 1.0f});
    auto& coach = canvasNode.addComponent<ThrowCoach>();
    ui->coach = &coach;
    buildHand(make, zones, false, out, &coach);
    buildHand(make, zones, true, out, &coach);
    buildCatchControls(make, game, *ui, out);
    Node& clubs = make.area(game, "Modifiers", {0.0f, 0.0f}, {1.0f, 1.0f});
    buildClubControls(make, clubs, false);
    buildClubControls(make, clubs, true);
    buildFlatsSwitch(make, clubs, *ui);
    ui->modifierUI = &clubs;
    clubs.setActive(false);  // a run with clubs shows them
    ui->gameUI = &game;
    ui->buttonsUI = &zones;

    auto& practice = canvasNode.addComponent<PracticeScreen>();
    ui->gameSettingsUI = &buildPracticePanel(make, canvasNode, gs, practice, out);
    practice.refreshLabels();
    practice.howToCard = &buildHowToCard(make, canvasNode);
    if (out.beatMarker) out.beatMarker->pulse = out.beatPulse;
    out.practice = &practice;
    buildTiltIndicator(scene, canvasNode);
    out.calibration = &buildCalibrationScreen(scene, canvasNode);
    ui->clearUI();
    return out;
}

}  // namespace game
