/*
 * Builds the trick editor's interface and hands its widgets to the TrickEditor, which does the
 * actual editing. Five pages share one parent with a full-screen drag surface behind them; beside
 * them come a dialog on a canvas of its own and, on the stage, the preview line and the hand ring.
 * Input flows from a widget's listener into an editor method, through a Ref that is tested first,
 * so a late event after the editor is gone does nothing. The build order matters: the drag surface
 * precedes the pages, and the preview line precedes the framing that follows it. Everything ends
 * up switched off until the game manager or the editor shows it.
 */
#include "scene/EditorScreen.h"

#include <string>
#include <utility>

#include <glm/glm.hpp>

#include "customization/SelectObject.h"
#include "editor/TrickEditor.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/GameManager.h"
#include "input/DragHandler.h"
#include "presentation/PopupDialog.h"
#include "presentation/Rename.h"
#include "presentation/SliderText.h"
#include "scene/EditorFraming.h"
#include "scene/EditorHandMarker.h"
#include "scene/GameScene.h"
#include "scene/GameScreen.h"
#include "scene/MainMenu.h"
#include "scene/ScreenBuilder.h"

namespace game {
namespace {

using engine::Node;
using Placement = OrientationLayout::Placement;

constexpr glm::vec4 PANEL{0.07f, 0.08f, 0.10f, 0.94f};
constexpr glm::vec4 FIELD{0.93f, 0.93f, 0.95f, 1.0f};
constexpr glm::vec4 CONTROL{0.22f, 0.24f, 0.28f, 1.0f};
constexpr glm::vec4 DIM_TEXT{0.72f, 0.74f, 0.80f, 1.0f};
constexpr glm::vec4 SHADE{0.0f, 0.0f, 0.0f, 0.55f};
// The preview arc: a cyan that stands out from the warm studio floor and the dark backdrop.
constexpr glm::vec4 LINE_COLOUR{0.25f, 0.95f, 1.0f, 1.0f};
constexpr ButtonStyle PLAIN{.fill = CONTROL, .ink = palette::TEXT, .radius = 16.0f};
// Row heights, gaps and insets are in the units of the 720 by 1280 canvas, not in screen pixels.
constexpr float ROW = 64.0f;
constexpr float GAP = 10.0f;
constexpr float INSET = 22.0f;
constexpr float SIDE_WIDTH = 460.0f;  // the panel down the side of a wide window
// Forty points give the open arc 39 straight pieces.
constexpr int LINE_POINTS = 40;

// Rows stacked down a page, top first.
class Rows {
  public:
    // Both references are kept, so a Rows must not outlive the builder or the page; here each one
    // lives on the stack of the function that fills the page.
    Rows(ScreenBuilder& make, Node& page) : make_(make), page_(page) {}
    // Places the row at the running offset, then moves the offset past it and one gap, so the
    // order of the calls is the order on the page.
    Node& next(const std::string& name, float height = ROW) {
        Node& r = make_.row(page_, name, top_, height, INSET);
        top_ += height + GAP;
        return r;
    }
    // The offset already includes a gap after the last row, which is swapped here for the bottom
    // inset. A hand page has rows of 48, 30, 64 and 64: the offset ends at 268 and the height is
    // 268 + 22 - 10 = 280.
    float height() const { return top_ + INSET - GAP; }

  private:
    ScreenBuilder& make_;
    Node& page_;
    float top_ = INSET;
};

// A page's panel: across the bottom of an upright screen, at the top right of a wide one.
void placePage(ScreenBuilder& make, Node& page, float height) {
    // The height comes from Rows::height(), so this is called after the page's last row has been
    // added; a row added later would hang out of the panel. Upright, the width follows the canvas
    // less 32; wide, it is fixed at SIDE_WIDTH.
    make.layout(page, Placement{{0, 0}, {1, 0}, {0.5f, 0}, {-32.0f, height}, {0, 16.0f}},
                Placement{{1, 1}, {1, 1}, {1, 1}, {SIDE_WIDTH, height}, {-16.0f, -16.0f}});
    make.image(page, PANEL, 28.0f);
}

engine::Text& caption(ScreenBuilder& make, Node& parent, const char* key, float size = 24.0f,
                      glm::vec4 colour = DIM_TEXT,
                      engine::TextAnchor align = engine::TextAnchor::MiddleLeft) {
    return make.keyed(parent, key, {.size = size, .color = colour, .align = align});
}

// Widgets placed over the part (x0, y0)-(x1, y1) of their parent row.
using Span = glm::vec4;

// The span holds fractions of the parent with y counted from the bottom, so {0, 0, 0.49, 1} is the
// left half at full height. It keeps widgets in proportion when the panel changes its width with
// the orientation.
Node& spanned(ScreenBuilder& make, Node& parent, const char* name, Span s) {
    return make.area(parent, name, {s.x, s.y}, {s.z, s.w}, 3.0f);
}

// The caption type is a template parameter so that both plain signs such as "+" and Keyed captions
// reach ScreenBuilder::button unchanged.
template <class Caption, class F>
engine::Button& button(ScreenBuilder& make, Node& parent, const char* name, Span s,
                       const Caption& text, const ButtonStyle& style, F onClick) {
    engine::Button& b = make.button(spanned(make, parent, name, s), text, 26.0f, style);
    b.onClick().addListener(std::move(onClick));
    return b;
}

engine::Dropdown& dropdown(ScreenBuilder& make, Node& parent, Span s) {
    Node& n = spanned(make, parent, "Dropdown", s);
    make.image(n, FIELD, 16.0f);
    auto& d = n.addComponent<engine::Dropdown>();
    d.captionText = &make.text(n, "", {.size = 24.0f, .color = palette::ON_ACCENT});
    return d;
}

// A list whose entry a long press renames: the field takes the list's place meanwhile.
engine::Dropdown& renamableList(ScreenBuilder& make, Node& parent, Span s,
                                engine::Ref<engine::InputField>& field) {
    engine::Dropdown& list = dropdown(make, parent, s);
    // The field gets the same span as the list, so the two can trade places without anything else
    // in the row moving. It starts inactive, which leaves the list showing.
    Node& n = spanned(make, parent, "Name", s);
    make.image(n, glm::vec4(1.0f), 16.0f);
    auto& f = n.addComponent<engine::InputField>();
    f.textComponent = &make.text(n, "", {.size = 24.0f, .color = palette::ON_ACCENT});
    f.characterLimit = 24;
    n.setActive(false);
    // Fills the caller's reference, which is a member of the editor, so the editor reaches the
    // field directly.
    field = &f;
    // After the field: the rename finds it among the list's siblings when it wakes.
    list.node().addComponent<Rename>();
    return list;
}

// A switch row: the caption, and a pill that fills with the accent colour when on.
engine::Toggle& switchRow(ScreenBuilder& make, Node& r, const char* key) {
    make.image(r, glm::vec4(0.0f));  // the whole row takes the tap
    caption(make, spanned(make, r, "Caption", {0.0f, 0.0f, 0.78f, 1.0f}), key, 20.0f, palette::TEXT)
        .wordWrap = true;
    Node& track = make.area(r, "Switch", {0.81f, 0.16f}, {1.0f, 0.84f});
    make.image(track, CONTROL, 21.0f, false);
    Node& on = make.area(track, "On");
    auto& onImage = make.image(on, palette::ACCENT, 21.0f, false);
    Node& knob = make.area(track, "Knob", {0.06f, 0.12f}, {0.44f, 0.88f});
    make.image(knob, palette::TEXT, 16.0f, false);
    auto& toggle = r.addComponent<engine::Toggle>();
    toggle.graphic = &onImage;
    engine::Ref<engine::RectTransform> knobRt(&ScreenBuilder::rect(knob));
    // The knob moves by its anchors and keeps its width: 0.06 to 0.44 when off and 0.56 to 0.94
    // when on, 0.38 of the track either way.
    toggle.onValueChanged().addListener([knobRt](bool isOn) {
        if (knobRt)
            knobRt->setAnchors({isOn ? 0.56f : 0.06f, 0.12f}, {isOn ? 0.94f : 0.44f, 0.88f});
    });
    // Sets the state without calling the listeners. The knob was already built at its off
    // position, so state and picture agree from the start.
    toggle.setIsOnWithoutNotify(false);
    return toggle;
}

// The height slider: a track filled up to the value, a round handle, the value beside it.
engine::Slider& heightRow(ScreenBuilder& make, Node& r) {
    caption(make, spanned(make, r, "Caption", {0.0f, 0.0f, 0.28f, 1.0f}), "HEIGHT", 22.0f,
            palette::TEXT);
    Node& n = make.area(r, "Slider", {0.30f, 0.0f}, {0.84f, 1.0f});
    make.image(n, glm::vec4(0.0f));
    auto& slider = n.addComponent<engine::Slider>();
    Node& travel = make.area(n, "Area", {0.0f, 0.0f}, {1.0f, 1.0f}, 0.0f);
    // The travel is narrower than the slider by the handle's width of 34, which leaves room for
    // the handle at both ends of the scale.
    ScreenBuilder::rect(travel).sizeDelta = {-34.0f, 0.0f};
    slider.handleArea = &ScreenBuilder::rect(travel);
    make.image(make.area(travel, "Track", {0.0f, 0.42f}, {1.0f, 0.58f}), CONTROL, 5.0f, false);
    // Both x anchors start at 0, so the fill has no width until `place` moves the right one.
    Node& fill = make.area(travel, "Fill", {0.0f, 0.42f}, {0.0f, 0.58f});
    make.image(fill, palette::ACCENT, 5.0f, false);
    Node& handle = make.box(travel, "Handle", {0.0f, 0.5f}, {0.0f, 0.0f}, {34.0f, 34.0f});
    make.image(handle, palette::TEXT, 17.0f, false);
    engine::Ref<engine::RectTransform> fillRt(&ScreenBuilder::rect(fill));
    engine::Ref<engine::RectTransform> handleRt(&ScreenBuilder::rect(handle));
    engine::Ref<engine::Slider> self(&slider);
    // Ignores the value it is passed and reads the normalised one, so it holds for whatever range
    // is set. At 1.2 on a scale of 0 to 4 the fill ends, and the handle sits, at 0.3 of the
    // travel.
    auto place = [self, fillRt, handleRt](float) {
        if (!self || !fillRt || !handleRt) return;
        const float t = self->normalizedValue();
        fillRt->anchorMax.x = t;
        handleRt->anchorMin = handleRt->anchorMax = {t, 0.5f};
    };
    slider.onValueChanged().addListener(place);
    slider.setMinValue(0.0f);
    slider.setMaxValue(4.0f);
    slider.setValueWithoutNotify(1.2f);
    // The start value was set without notifying, so the fill and handle have to be placed once by
    // hand.
    place(0.0f);
    // Anchored beyond the slider's right edge: the slider takes 0.54 of the row, so 0.3 of that
    // more, from 0.84, reaches about the row's end.
    Node& value = make.area(n, "Value", {1.0f, 0.0f}, {1.3f, 1.0f});
    make.text(value, "", {.size = 24.0f, .align = engine::TextAnchor::MiddleRight})
        .node()
        .addComponent<SliderText>()
        .unit = " m";
    return slider;
}

void buildMenuPage(ScreenBuilder& make, Node& page, TrickEditor& editor) {
    engine::Ref<TrickEditor> e(&editor);
    Rows rows(make, page);
    caption(make, rows.next("Title", 48.0f), "WORKSHOP", 34.0f, palette::ACCENT,
            engine::TextAnchor::MiddleCenter);
    caption(make, rows.next("ConfigCaption", 28.0f), "BUTTON_CONFIG");
    Node& configs = rows.next("ConfigSelect");
    editor.throwConfig =
        &renamableList(make, configs, {0.0f, 0.0f, 0.64f, 1.0f}, editor.configName);
    button(make, configs, "Add", {0.66f, 0.0f, 0.82f, 1.0f}, "+", ButtonStyle{}, [e] {
        if (e) e->addConfig();
    });
    editor.removeConfigButton =
        &button(make, configs, "Remove", {0.84f, 0.0f, 1.0f, 1.0f}, "-", PLAIN, [e] {
            if (e) e->removeConfig();
        });
    // Slots and lists are matched by index, so an entry moved in one array must move in the other,
    // or a caption would stand beside the wrong dropdown.
    const std::pair<const char*, const char*> slots[] = {
        {"Top", "THROW_SAME"}, {"Center", "THROW_CROSS"}, {"Bottom", "THROW_LOW"}};
    engine::Ref<engine::Dropdown>* lists[] = {&editor.throwTop, &editor.throwCenter,
                                              &editor.throwBottom};
    for (int i = 0; i < 3; ++i) {
        Node& r = rows.next(slots[i].first);
        caption(make, spanned(make, r, "Caption", {0.0f, 0.0f, 0.3f, 1.0f}), slots[i].second, 22.0f,
                palette::TEXT);
        *lists[i] = &dropdown(make, r, {0.32f, 0.0f, 1.0f, 1.0f});
    }
    caption(make, rows.next("ThrowCaption", 28.0f), "CUSTOM_THROWS");
    // The list on top, its buttons under it: new, edit, delete.
    Node& throws = rows.next("ThrowSelect", 2.0f * ROW + GAP);
    // The double row is 64 + 10 + 64 = 138 high. The list starts at 74 / 138, about 0.54, and the
    // buttons end at 64 / 138, about 0.46, which leaves the usual gap of 10 between them.
    const float split = (ROW + GAP) / (2.0f * ROW + GAP);
    editor.selectedThrow =
        &renamableList(make, throws, {0.0f, split, 1.0f, 1.0f}, editor.throwName);
    const float low = ROW / (2.0f * ROW + GAP);
    button(make, throws, "Add", {0.0f, 0.0f, 0.25f, low}, "+", ButtonStyle{}, [e] {
        if (e) e->addThrow();
    });
    button(make, throws, "Edit", {0.28f, 0.0f, 0.72f, low}, Keyed{"EDIT"}, PLAIN, [e] {
        if (e) e->editThrow();
    });
    editor.removeThrowButton =
        &button(make, throws, "Remove", {0.75f, 0.0f, 1.0f, low}, "-", PLAIN, [e] {
            if (e) e->removeThrow();
        });
    placePage(make, page, rows.height());
}

// The rows every editing page ends with: back and forth through the pages, then discard
// or keep the throw.
void pageFooter(ScreenBuilder& make, Rows& rows, TrickEditor& editor, bool last) {
    // `last` only drops the Next button; Previous, Discard and Store are the same on each editing
    // page.
    engine::Ref<TrickEditor> e(&editor);
    Node& nav = rows.next("Nav");
    // The page switcher wraps round; from the last page the way on is to store the throw.
    // Previous keeps its place there: taps that walk on through the pages must not land
    // on it where Next stood and bounce back a page.
    button(make, nav, "Previous", {0.0f, 0.0f, 0.49f, 1.0f}, Keyed{"PREVIOUS"}, PLAIN, [e] {
        if (e) e->back();
    });
    if (!last)
        button(make, nav, "Next", {0.51f, 0.0f, 1.0f, 1.0f}, Keyed{"NEXT"}, PLAIN, [e] {
            if (e) e->nextPage();
        });
    Node& actions = rows.next("Actions");
    button(make, actions, "Discard", {0.0f, 0.0f, 0.49f, 1.0f}, Keyed{"DISCARD"}, PLAIN, [e] {
        if (e) e->discard();
    });
    button(make, actions, "Store", {0.51f, 0.0f, 1.0f, 1.0f}, Keyed{"CONFIRM"}, ButtonStyle{}, [e] {
        if (e) e->store();
    });
}

Node& pageTitle(ScreenBuilder& make, Node& page, Rows& rows, const char* key) {
    caption(make, rows.next("Title", 48.0f), key, 34.0f, palette::ACCENT,
            engine::TextAnchor::MiddleCenter);
    caption(make, rows.next("Hint", 30.0f), "DRAG_HINT", 21.0f, DIM_TEXT,
            engine::TextAnchor::MiddleCenter);
    return page;
}

// Serves the three pages that have no controls of their own beyond the footer: the pose is set by
// dragging on the stage. Just the final one passes `last`.
void buildHandPage(ScreenBuilder& make, Node& page, TrickEditor& editor, const char* key,
                   bool last = false) {
    Rows rows(make, page);
    pageTitle(make, page, rows, key);
    pageFooter(make, rows, editor, last);
    placePage(make, page, rows.height());
}

void buildMultiplexRow(ScreenBuilder& make, Node& r, TrickEditor& editor) {
    engine::Ref<TrickEditor> e(&editor);
    caption(make, spanned(make, r, "Caption", {0.0f, 0.0f, 0.3f, 1.0f}), "MULTIPLEXES", 20.0f,
            palette::TEXT);
    button(make, r, "Add", {0.3f, 0.0f, 0.44f, 1.0f}, "+", ButtonStyle{}, [e] {
        if (e) e->addMultiplex();
    });
    button(make, r, "Remove", {0.45f, 0.0f, 0.59f, 1.0f}, "-", PLAIN, [e] {
        if (e) e->removeMultiplex();
    });
    // The arrows and the count share one node, so the editor can show or hide the whole chooser
    // with a single switch. It starts hidden.
    Node& choose = make.area(r, "Select", {0.6f, 0.0f}, {1.0f, 1.0f});
    button(make, choose, "Previous", {0.0f, 0.0f, 0.3f, 1.0f}, "<", PLAIN, [e] {
        if (e) e->selectMultiplex(false);
    });
    editor.multiplexText = &make.text(make.area(choose, "Count", {0.3f, 0.0f}, {0.7f, 1.0f}),
                                      "1 / 1", {.size = 24.0f, .bold = true});
    button(make, choose, "Next", {0.7f, 0.0f, 1.0f, 1.0f}, ">", PLAIN, [e] {
        if (e) e->selectMultiplex(true);
    });
    editor.multiplexSelectButtons = &choose;
    choose.setActive(false);
}

void buildCatchPage(ScreenBuilder& make, Node& page, TrickEditor& editor) {
    engine::Ref<TrickEditor> e(&editor);
    Rows rows(make, page);
    pageTitle(make, page, rows, "CATCH");
    editor.same = &switchRow(make, rows.next("Same"), "CATCH_WITH_SAME");
    // A second listener beside the one in switchRow that slides the knob. It is added after the
    // row has set its off state, so building the page does not call the editor.
    editor.same->onValueChanged().addListener([e](bool) {
        if (e) e->onSameChanged();
    });
    editor.dynamicHeight = &switchRow(make, rows.next("Dynamic"), "DYNAMIC_HEIGHT");
    editor.dynamicHeight->onValueChanged().addListener([e](bool) {
        if (e) e->onDynamicChanged();
    });
    editor.heightSlider = &heightRow(make, rows.next("Height"));
    // Attached after heightRow has set the range and the start value, so onHeightChanged first
    // runs for a later change.
    editor.heightSlider->onValueChanged().addListener([e](float) {
        if (e) e->onHeightChanged();
    });
    buildMultiplexRow(make, rows.next("Multiplexes"), editor);
    pageFooter(make, rows, editor, false);
    placePage(make, page, rows.height());
}

// The stage behind the panels takes the drags. The finger's ray meets a plane standing
// between the camera and the hands (so it moves the hands about as far as the finger
// moves), switched on only while the editor shows: no prop ever flies through it.
DragHandler& buildDragSurface(ScreenBuilder& make, Node& ui, GameScene& gs) {
    // The name is part of the contract with EditorFraming, which skips the child called
    // "DragSurface" when it looks for the active page. Under another name this full-screen area
    // could be taken for the panel.
    Node& n = make.area(ui, "DragSurface");
    make.image(n, glm::vec4(0.0f));
    auto& drag = n.addComponent<DragHandler>();
    drag.cam = gs.camera;
    // The plane belongs to the stage, not to the interface, because the finger's ray is cast into
    // the world. It is wide and high but only 0.02 thick, so the hits lie practically at one depth
    // and a drag moves across rather than in and out.
    Node& plane = make.scene().createNode("EditorDragPlane", gs.stage);
    plane.setLocalPosition({0.0f, 1.2f, -0.6f});
    auto& box = plane.addComponent<engine::BoxCollider>();
    box.setSize({8.0f, 6.0f, 0.02f});
    box.setTrigger(true);
    plane.setActive(false);
    drag.coll = &box;
    engine::Ref<DragHandler> d(&drag);
    auto& trigger = n.addComponent<engine::EventTrigger>();
    trigger.addPointerDownListener([d](const engine::PointerEventData&) {
        if (d) d->onPointerDown();
    });
    trigger.addPointerUpListener([d](const engine::PointerEventData&) {
        if (d) d->onPointerUp();
    });
    return drag;
}

PopupDialog& buildDialog(ScreenBuilder& make, Node& root) {
    make.canvas(root, {720.0f, 1280.0f}, 32);
    Node& shade = make.area(root, "Dialog");
    make.image(shade, SHADE);  // takes every press beside the panel
    Node& panel = make.box(shade, "Panel", {0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 460.0f});
    make.image(panel, PANEL, 32.0f);
    // The component sits on the shade, so switching that one node shows or hides the dimming, the
    // panel and the answers together.
    auto& dialog = shade.addComponent<PopupDialog>();
    dialog.headline = &make.text(make.box(panel, "Headline", {0.5f, 1.0f}, {0, -56}, {540, 70}), "",
                                 {.size = 36.0f, .color = palette::ACCENT, .bold = true});
    dialog.infoText = &make.text(make.box(panel, "Body", {0.5f, 0.5f}, {0, 20}, {530, 220}), "",
                                 {.size = 27.0f, .wrap = true});
    engine::Ref<PopupDialog> d(&dialog);
    Node& answers = make.box(panel, "Answers", {0.5f, 0.0f}, {0, 70}, {540, 88});
    button(make, answers, "No", {0.0f, 0.0f, 0.48f, 1.0f}, Keyed{"NO"}, PLAIN, [d] {
        if (d) d->onResult(false);
    });
    button(make, answers, "Yes", {0.52f, 0.0f, 1.0f, 1.0f}, Keyed{"YES"}, ButtonStyle{}, [d] {
        if (d) d->onResult(true);
    });
    shade.setActive(false);
    return dialog;
}

void buildThrowLine(engine::Scene& scene, GameScene& gs, TrickEditor& editor) {
    Node& n = scene.createNode("ThrowLine", gs.stage);
    auto& line = n.addComponent<engine::LineRenderer>();
    line.color = LINE_COLOUR;
    line.width = 0.025f;
    // The full number of points exists from the start, all at the origin; the node stays inactive,
    // so this collapsed line is not seen.
    line.positions.assign(LINE_POINTS, glm::vec3(0.0f));
    n.setActive(false);
    editor.throwLine = &n;
    editor.line = &line;

    Node& marker = scene.createNode("EditorHandMarker", gs.stage);
    auto& ring = marker.addComponent<engine::LineRenderer>();
    ring.color = LINE_COLOUR;
    ring.width = 0.015f;
    ring.loop = true;
    // Hidden by the renderer's flag, not by switching the node off: EditorHandMarker sits on the
    // same node and its lateUpdate has to run to turn the ring on.
    ring.visible = false;
    // The marker spreads its circle over however many points it finds here, so this count sets the
    // smoothness: 24 points are 15 degrees apart. An empty list would draw no ring.
    ring.positions.assign(24, glm::vec3(0.0f));
    auto& m = marker.addComponent<EditorHandMarker>();
    m.editor = &editor;
    m.ring = &ring;
}

// The menu's "Workshop" button, shown with the others once the player has consented.
void addMenuButton(GameManager& gm) {
    engine::Ref<GameManager> ref(&gm);
    MainMenu::find(gm).enable("Editor", [ref] {
        if (ref) ref->toggleEditor();
    });
}

}  // namespace

EditorScreen buildEditorScreen(engine::Scene& scene, GameScene& gs, GameScreen& screen) {
    EditorScreen out;
    TrickEditor* editor = gs.editor;
    // Without an editor no node is created and the result comes back as constructed, so a caller
    // has to allow for an unfilled screen.
    if (!editor) return out;
    ScreenBuilder make(scene);
    Node& root = scene.createNode("EditorScreen");
    make.canvas(root, {720.0f, 1280.0f}, 5);
    Node& ui = make.area(root, "Editor");
    // Made before the pages so that it is the first child and lies behind them: presses on a panel
    // go to the panel, those beside it to the drag.
    out.drag = &buildDragSurface(make, ui, gs);
    const char* names[] = {"Slot", "Release", "End", "Idle", "Hold"};
    auto& pages = ui.addComponent<SelectObject>();
    // The choices keep the order of `names`, and the calls below pick pages by index, so a page
    // inserted or moved has to change in both places.
    for (const char* name : names) pages.choices.emplace_back(&make.node(ui, name));
    buildMenuPage(make, *pages.choices[0], *editor);
    buildHandPage(make, *pages.choices[1], *editor, "AFTER_THROW");
    buildCatchPage(make, *pages.choices[2], *editor);
    buildHandPage(make, *pages.choices[3], *editor, "AFTER_CATCH");
    buildHandPage(make, *pages.choices[4], *editor, "BEFORE_THROW", true);
    // Leaves just the menu page active, which is also what EditorFraming relies on to find the
    // panel.
    for (std::size_t i = 1; i < pages.choices.size(); ++i) pages.choices[i]->setActive(false);
    buildThrowLine(scene, gs, *editor);

    // The dialog gets its own root node, so switching the editor screen off does not switch the
    // dialog with it.
    Node& dialogRoot = scene.createNode("EditorDialog");
    out.dialog = &buildDialog(make, dialogRoot);
    editor->popupPanel = out.dialog;
    editor->editorUI = &ui;
    editor->select = &pages;
    // When the scene has no ball template the editor keeps the one it already has.
    if (JugglerObject* ball = findPropTemplate(gs, JugglerObject::Type::BALL))
        editor->propTemplate = ball;
    auto& framing = root.addComponent<EditorFraming>();
    framing.camera = gs.camera;
    framing.pages = &ui;
    // Copies the reference that buildThrowLine stored in the editor, so that call has to come
    // first; otherwise the preview's height would not be framed.
    framing.line = editor->line;
    ui.setActive(false);
    out.root = &root;
    out.editorUI = &ui;
    out.editor = editor;
    if (GameManager* gm = gs.gameManager) {
        // Two switches are in play: the game manager holds the root, canvas and framing included,
        // while the editor holds the inner node with the pages and the drag surface. Both start
        // off, so both must be on before a page shows.
        gm->editorUI = &root;
        gm->gameUI = screen.canvas;
        addMenuButton(*gm);
    }
    root.setActive(false);
    return out;
}

}  // namespace game
