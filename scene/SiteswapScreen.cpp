/*
 * Builds the screen on which a siteswap is typed on a keypad or picked from a list, then watched
 * or tried. One SiteswapSelect on the canvas is the hub: the helpers fill its field, analysis,
 * recent button and running bar pointers, and their buttons call its methods through a checked
 * engine::Ref. The pattern screen has to be built first, since its pointers are copied into the
 * hub and its menu gets the button that leads here. The canvas starts inactive, and
 * openSiteswapScreen() swaps it in for the pattern menu's canvas.
 */
#include "scene/SiteswapScreen.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/PatternSelect.h"
#include "game/PracticeScreen.h"
#include "game/SiteswapSelect.h"
#include "scene/EditorFraming.h"
#include "scene/GameScene.h"
#include "scene/PatternScreen.h"
#include "scene/ScreenBuilder.h"

namespace game {
namespace {

using engine::Node;

constexpr glm::vec4 PANEL = palette::slate(0.90f);
constexpr glm::vec4 FIELD{0.95f, 0.95f, 0.97f, 1.0f};
constexpr glm::vec4 DARK_TEXT{0.10f, 0.10f, 0.12f, 1.0f};
constexpr glm::vec4 MUTED{0.80f, 0.82f, 0.86f, 1.0f};
// The helpers place everything by hand within this size, measured from the top left corner. The
// keypad reaches lowest: it starts at 440 and its fourth row ends 226 further down, at 666 of 700.
constexpr glm::vec2 PANEL_SIZE{680.0f, 700.0f};

// Ten entries fill two rows of five. An eleventh would start a third row 362 below the panel's top
// and run into the recent patterns at 370.
const char* const WELL_KNOWN[] = {"3",   "531", "423",   "441",     "51",
                                  "552", "771", "(4,4)", "(4,2x)*", "5"};
// One key for each character, so each has to be a single byte. These 42 with erase and clear fill
// four rows of eleven exactly; one more would start a fifth row, which ends below the panel.
const char* const KEYS = "0123456789abcdefghijklmnopqrstuvwxyz[](),*";

// A node without a Button is passed over silently.
void onClick(Node& n, std::function<void()> f) {
    if (auto* b = n.getComponent<engine::Button>()) b->onClick().addListener(std::move(f));
}

// The caption may be plain text or a Keyed one; its type picks the matching button() overload.
// `at` is the top left corner from the parent's top left, so y is negative going down. The caption
// is half the button's height but at most 30: a height of 50 gives 25, one of 72 gives 30 instead
// of 36.
template <typename Caption>
Node& smallButton(ScreenBuilder& make, Node& parent, const std::string& name, glm::vec2 at,
                  glm::vec2 size, const Caption& caption, const ButtonStyle& style) {
    Node& n = make.pinned(parent, name, {0.0f, 1.0f}, at, size);
    make.button(n, caption, std::min(size.y * 0.5f, 30.0f), style);
    return n;
}

// Digits, letters and the notation's marks, eleven to a row, then erase and clear.
void buildKeypad(ScreenBuilder& make, Node& panel, SiteswapSelect& s, float top) {
    Node& pad = make.pinned(panel, "Keypad", {0.0f, 1.0f}, {10.0f, top}, {660.0f, 240.0f});
    engine::Ref<SiteswapSelect> self(&s);
    const ButtonStyle key{.fill = palette::CONTROL, .ink = palette::TEXT, .radius = 10.0f};
    const std::string keys = KEYS;
    for (std::size_t i = 0; i < keys.size() + 2; ++i) {
        // Index 13, the letter d, falls in column 2 of row 1, at x 120 and y -58. Steps of 60 by
        // 58 leave gaps of 4 and 6 between the 56 by 52 keys.
        const float x = 60.0f * static_cast<float>(i % 11);
        const float y = -58.0f * static_cast<float>(i / 11);
        // The two indices past the end of the string, 42 and 43, stand for erase and clear;
        // keys[i] is read just for the smaller ones.
        const bool erase = i == keys.size(), clear = i == keys.size() + 1;
        const std::string c = erase ? "\xE2\x8C\xAB" : clear ? "C" : std::string(1, keys[i]);
        Node& n = smallButton(make, pad,
                              erase   ? "Erase"
                              : clear ? "Clear"
                                      : "Key" + c,
                              {x, y}, {56.0f, 52.0f}, c, key);
        // Everything is captured by value, because the loop's variables are gone by the time a key
        // is pressed.
        onClick(n, [self, c, erase, clear] {
            if (!self) return;
            if (erase)
                self->erase();
            else if (clear)
                self->clearText();
            else
                self->type(c);
        });
    }
}

void buildLists(ScreenBuilder& make, Node& panel, SiteswapSelect& s) {
    engine::Ref<SiteswapSelect> self(&s);
    const ButtonStyle pick{.fill = palette::MENU_CONTROL, .ink = palette::TEXT, .radius = 14.0f};
    Node& known = make.pinned(panel, "WellKnown", {0.0f, 1.0f}, {10.0f, -250.0f}, {660.0f, 110.0f});
    int i = 0;
    for (const char* p : WELL_KNOWN) {
        // Worked out before the name below advances i. Entry 7 goes to column 2 of row 1, at x 264
        // and y -56.
        const glm::vec2 at{132.0f * static_cast<float>(i % 5), -56.0f * static_cast<float>(i / 5)};
        Node& n = smallButton(make, known, std::string("Pick") + std::to_string(i++), at,
                              {126.0f, 50.0f}, p, pick);
        const std::string pattern = p;
        onClick(n, [self, pattern] {
            if (self) self->choose(pattern);
        });
    }
    // Wide enough for five buttons: the fifth ends at 4 * 132 + 126 = 654 of 660. A larger RECENT
    // needs another layout.
    Node& recent = make.pinned(panel, "Recent", {0.0f, 1.0f}, {10.0f, -370.0f}, {660.0f, 50.0f});
    const ButtonStyle past{.fill = palette::TRACK, .ink = palette::TEXT, .radius = 14.0f};
    for (int k = 0; k < SiteswapSelect::RECENT; ++k) {
        Node& n = smallButton(make, recent, "Recent" + std::to_string(k),
                              {132.0f * static_cast<float>(k), 0.0f}, {126.0f, 50.0f}, "", past);
        engine::Ref<Node> button(&n);
        // The pattern is read from the caption at the moment of the press. The captions are empty
        // while the screen is built, so capturing the text here, as the list above does, would
        // keep an empty string.
        onClick(n, [self, button] {
            if (!self || !button) return;
            if (auto* t = button->getComponentInChildren<engine::Text>(true)) self->choose(t->text);
        });
        // Added in order, so the index in this list is the number in the button's name.
        s.recentButtons.emplace_back(&n);
    }
}

void buildTop(ScreenBuilder& make, Node& panel, SiteswapSelect& s) {
    engine::Ref<SiteswapSelect> self(&s);
    Node& title = make.pinned(panel, "Title", {0.0f, 1.0f}, {90.0f, -14.0f}, {500.0f, 56.0f});
    make.text(title, Keyed{"SITESWAP"},
              {.size = 34.0f, .align = engine::TextAnchor::MiddleLeft, .bold = true});
    const ButtonStyle plain{.fill = palette::CONTROL, .ink = palette::TEXT, .radius = 14.0f};
    onClick(
        smallButton(make, panel, "Back", {12.0f, -14.0f}, {66.0f, 56.0f}, "\xE2\x86\x90", plain),
        [self] {
            if (self) self->close();
        });
    // The field and the two buttons after it share one line of the 680 wide panel: the field ends
    // at 430, Watch runs from 440 to 552 and Try from 558 to 670.
    Node& field = make.pinned(panel, "Field", {0.0f, 1.0f}, {10.0f, -86.0f}, {420.0f, 72.0f});
    ScreenBuilder::image(field, FIELD, 14.0f);
    s.field = &make.text(field, "", {.size = 36.0f, .color = DARK_TEXT, .bold = true});
    onClick(
        smallButton(make, panel, "Watch", {440.0f, -86.0f}, {112.0f, 72.0f}, Keyed{"WATCH"}, {}),
        [self] {
            if (self) self->watch();
        });
    onClick(smallButton(make, panel, "Try", {558.0f, -86.0f}, {112.0f, 72.0f}, Keyed{"TRY"}, {}),
            [self] {
                if (self) self->tryIt();
            });
    Node& analysis =
        make.pinned(panel, "Analysis", {0.0f, 1.0f}, {10.0f, -166.0f}, {660.0f, 76.0f});
    // Starts empty and may wrap. Its box ends 242 below the panel's top, just above the well-known
    // patterns at 250.
    s.analysis = &make.text(analysis, "", {.size = 23.0f, .color = MUTED, .wrap = true});
}

// The bar is a child of the canvas and not of the panel, so it can show while the panel is hidden.
// The two occupy the same part of the screen, and the bar starts hidden.
void buildRunningBar(ScreenBuilder& make, Node& canvas, SiteswapSelect& s) {
    engine::Ref<SiteswapSelect> self(&s);
    Node& bar = make.pinned(canvas, "Running", {0.0f, 1.0f}, {20.0f, -140.0f}, {420.0f, 70.0f});
    ScreenBuilder::image(bar, PANEL, 18.0f);
    Node& label = make.pinned(bar, "Label", {0.0f, 1.0f}, {16.0f, 0.0f}, {270.0f, 70.0f});
    s.runningText = &make.text(
        label, "", {.size = 28.0f, .align = engine::TextAnchor::MiddleLeft, .bold = true});
    onClick(smallButton(make, bar, "Stop", {300.0f, -8.0f}, {110.0f, 54.0f}, Keyed{"STOP"}, {}),
            [self] {
                if (self) self->stop();
            });
    bar.setActive(false);
    s.runningBar = &bar;
}

// The pattern menu's way in: a button under its panel.
void addMenuButton(ScreenBuilder& make, const PatternScreen& patterns,
                   const SiteswapScreen& screen) {
    // Without a pattern menu no button is made, and the screen has to be opened by calling
    // openSiteswapScreen() directly.
    if (!patterns.menu) return;
    Node& n =
        make.box(*patterns.menu, "Siteswap", {0.0f, 1.0f}, {300.0f, -510.0f}, {560.0f, 76.0f});
    make.button(n, Keyed{"SITESWAP"}, 30.0f, {.ink = DARK_TEXT});
    // The listener outlives this call, so it keeps copies of both structs instead of the
    // references. The nodes and components they point to have to live as long as the button.
    const SiteswapScreen copy = screen;
    const PatternScreen menu = patterns;
    onClick(n, [copy, menu] { openSiteswapScreen(copy, menu); });
}

}  // namespace

SiteswapScreen buildSiteswapScreen(engine::Scene& scene, const GameScene& gameScene,
                                   const PatternScreen& patterns) {
    SiteswapScreen out;
    ScreenBuilder make(scene);
    Node& canvas = scene.createNode("SiteswapScreen");
    ScreenBuilder::canvas(canvas, {720.0f, 1280.0f}, 2);
    // Created before the helpers run, because they store pointers in it and bind their buttons to
    // it.
    auto& select = canvas.addComponent<SiteswapSelect>();
    Node& panel = make.pinned(canvas, "Panel", {0.0f, 1.0f}, {20.0f, -20.0f}, PANEL_SIZE);
    ScreenBuilder::image(panel, PANEL, 28.0f);
    select.panel = &panel;
    buildTop(make, panel, select);
    buildLists(make, panel, select);
    buildKeypad(make, panel, select, -440.0f);
    buildRunningBar(make, canvas, select);
    // The character juggles in the part of the stage the panel leaves free.
    auto& framing = canvas.addComponent<EditorFraming>();
    framing.camera = gameScene.camera;
    framing.pages = &canvas;
    select.patternSelect = patterns.select;
    select.patternCanvas = patterns.canvas;
    select.menuBack = patterns.menu;
    select.propTemplates = gameScene.propTemplates;
    canvas.setActive(false);
    out.canvas = &canvas;
    out.select = &select;
    // Has to follow the filling of `out`: the button copies the struct as it is now, and a copy
    // taken earlier would hold neither canvas nor select.
    addMenuButton(make, patterns, out);
    return out;
}

void openSiteswapScreen(const SiteswapScreen& screen, const PatternScreen& patterns) {
    // A closed pattern menu is opened first and its canvas hidden straight after, so this screen
    // starts from an opened menu whichever way it was reached. In the reverse order the menu would
    // be left showing. With no pattern canvas both steps are skipped.
    if (patterns.canvas && !patterns.canvas->activeSelf()) openPatternMenu(patterns);
    if (patterns.canvas) patterns.canvas->setActive(false);
    if (screen.select) screen.select->open();
}

}  // namespace game
