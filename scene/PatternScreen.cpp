#include "scene/PatternScreen.h"

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/GameUIHandler.h"
#include "game/PatternLibrary.h"
#include "game/PatternSelect.h"
#include "game/PracticeScreen.h"
#include "input/TouchPress.h"
#include "localization/Localization.h"
#include "presentation/ApplicationHandler.h"
#include "presentation/BackAction.h"
#include "presentation/OrientationLayout.h"
#include "presentation/SliderText.h"
#include "scene/GameScene.h"
#include "scene/GameScreen.h"
#include "scene/ScreenBuilder.h"
#include "simulation/Juggler.h"

namespace game {
namespace {

using engine::Node;
using Placement = OrientationLayout::Placement;

constexpr glm::vec4 HINT{1.0f, 0.66f, 0.22f, 0.85f};
constexpr glm::vec4 HINT_INK{0.10f, 0.07f, 0.04f, 1.0f};
constexpr glm::vec4 ARROW{1.0f, 0.72f, 0.30f, 1.0f};
constexpr glm::vec4 PANEL = palette::slate(0.88f);
constexpr glm::vec4 FIELD{0.95f, 0.95f, 0.97f, 1.0f};
constexpr glm::vec4 DARK_TEXT{0.10f, 0.10f, 0.12f, 1.0f};

engine::Dropdown& dropdown(ScreenBuilder& make, const char* name, Node& parent, float y) {
    Node& n = make.box(parent, name, {0.5f, 1.0f}, {0.0f, y}, {500.0f, 72.0f});
    ScreenBuilder::image(n, FIELD, 16.0f);
    auto& d = n.addComponent<engine::Dropdown>();
    d.captionText = &make.label(n, "", 28.0f, DARK_TEXT);
    return d;
}

Node& menuButton(ScreenBuilder& make, const char* name, Node& parent, float x,
                 const std::string& caption) {
    Node& n = make.box(parent, name, {0.5f, 0.0f}, {x, 60.0f}, {230.0f, 76.0f});
    make.button(n, caption, 30.0f, {.ink = DARK_TEXT});
    return n;
}

// A copy of a widget's placement (and of its orientation layout) on another canvas.
Node& placedLike(ScreenBuilder& make, const std::string& name, Node& parent, const Node& like) {
    Node& n = make.node(parent, name);
    auto& rt = ScreenBuilder::rect(n);
    if (const auto* src = like.getComponent<engine::RectTransform>()) {
        rt.setAnchors(src->anchorMin, src->anchorMax);
        rt.pivot = src->pivot;
        rt.sizeDelta = src->sizeDelta;
        rt.anchoredPosition = src->anchoredPosition;
    }
    if (const auto* src = like.getComponent<OrientationLayout>())
        ScreenBuilder::layout(n, src->portrait, src->landscape);
    return n;
}

// A lit ring where a touch zone is, shown while that zone is the one to press. The zones
// themselves are hidden during a demonstration (the player's presses would interfere), so
// the rings live on the pattern screen at the zones' places.
Node* zoneHint(ScreenBuilder& make, Node& canvas, TouchPress* zone) {
    if (!zone || !zone->node().parent()) return nullptr;
    const Node& column = *zone->node().parent();
    Node* hints = canvas.find(column.name() + "Hints");
    if (!hints) hints = &placedLike(make, column.name() + "Hints", canvas, column);
    Node& n = placedLike(make, "Hint", *hints, zone->node());
    ScreenBuilder::image(n, HINT, 24.0f, false);
    // The zone's own arrow and caption (its name and key letter) on the lit box, so the
    // player learns which zone and which key it is, not only where.
    for (const char* part : {"Icon", "Caption"}) {
        const Node* from = zone->node().find(part);
        if (!from) continue;
        Node& copy = placedLike(make, part, n, *from);
        for (const engine::Text* t : from->getComponentsInChildren<engine::Text>(true)) {
            auto& text = make.text(
                copy, t->text,
                {.size = t->fontSize, .color = HINT_INK, .align = t->alignment, .bold = true});
            text.wordWrap = t->wordWrap;
        }
    }
    n.setActive(false);
    return &n;
}

Node& arrow(ScreenBuilder& make, Node& parent, const char* name, const char* glyph) {
    Node& n = make.box(parent, name, {0.5f, 0.5f}, {0.0f, 0.0f}, {220.0f, 160.0f});
    make.label(n, glyph, 120.0f, ARROW);
    n.setActive(false);
    return n;
}

void buildHints(ScreenBuilder& make, Node& canvas, const GameScreen& gs, PatternSelect& s) {
    // The screen's zones: the right hand's same, cross, low, then the left hand's.
    s.rightSame = zoneHint(make, canvas, gs.zones[0]);
    s.rightCross = zoneHint(make, canvas, gs.zones[1]);
    s.rightLow = zoneHint(make, canvas, gs.zones[2]);
    s.leftSame = zoneHint(make, canvas, gs.zones[3]);
    s.leftCross = zoneHint(make, canvas, gs.zones[4]);
    s.leftLow = zoneHint(make, canvas, gs.zones[5]);
    Node& swipes = make.box(canvas, "Swipes", {0.5f, 0.5f}, {0.0f, 120.0f}, {400.0f, 200.0f});
    s.swipeDown = &arrow(make, swipes, "SwipeDown", "\xE2\x86\x93");
    s.swipeDownDouble = &arrow(make, swipes, "SwipeDownDouble", "\xE2\x87\x8A");
    // The club goes up on the right hand with a swipe to the left, and the other way round.
    s.swipeLeft = &arrow(make, swipes, "SwipeLeft", "\xE2\x86\x90");
    s.swipeRight = &arrow(make, swipes, "SwipeRight", "\xE2\x86\x92");
    s.hand = &arrow(make, swipes, "Clap", "\xE2\x9C\x8B");
}

Node& buildMenu(ScreenBuilder& make, Node& canvas, PatternSelect& s) {
    Node& menu = make.area(canvas, "PatternMenuUI");
    // Top left, clear of the character in the middle of the stage.
    Node& panel = make.box(menu, "Panel", {0.0f, 1.0f}, {300.0f, -250.0f}, {560.0f, 420.0f});
    ScreenBuilder::image(panel, PANEL, 28.0f);
    Node& title = make.box(panel, "Title", {0.5f, 1.0f}, {0.0f, -50.0f}, {520.0f, 60.0f});
    make.label(title, Localization::Translate(Language::Strings::SELECT_PATTERN), 34.0f,
               palette::TEXT);
    s.filterDropdown = &dropdown(make, "Filter", panel, -130.0f);
    s.patternDropdown = &dropdown(make, "Pattern", panel, -220.0f);
    s.backButton = &menuButton(make, "Back", panel, -130.0f, "\xE2\x86\x90");
    s.restartButton = &menuButton(make, "Restart", panel, 130.0f, "\xE2\x86\xBB");
    // Under the panel and the Siteswap screen's button: the pattern just shown, for the
    // player to juggle.
    Node& tryIt = make.box(menu, "Try", {0.0f, 1.0f}, {300.0f, -600.0f}, {560.0f, 76.0f});
    make.button(tryIt, Keyed{"NOW_YOU_TRY"}, 32.0f);
    tryIt.setActive(false);
    s.tryButton = &tryIt;
    return menu;
}

// The running pattern's name and siteswap, at the bottom between the zones.
void buildTitle(ScreenBuilder& make, Node& canvas, PatternSelect& s) {
    Node& bar = make.box(canvas, "Running", {0.5f, 0.0f}, {0.0f, 56.0f}, {620.0f, 64.0f});
    ScreenBuilder::image(bar, PANEL, 22.0f, false);
    s.titleText = &make.label(bar, "", 30.0f, palette::TEXT);
    s.titleText->bold = true;
    bar.setActive(false);
    s.titleBar = &bar;
}

// The demonstration's speed, over the stage at the top, clear of the back arrow: on show with
// the menu and while a pattern plays, so a running demonstration can be slowed down.
void buildSpeed(ScreenBuilder& make, Node& canvas, GameManager* gm) {
    if (!gm || !gm->timeDemo) return;
    Node& strip = make.node(canvas, "Speed");
    ScreenBuilder::layout(
        strip,
        Placement{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {440.0f, 112.0f}, {40.0f, -22.0f}},
        Placement{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {480.0f, 112.0f}, {0.0f, -18.0f}});
    ScreenBuilder::image(strip, PANEL, 24.0f);
    // The caption over the slider: room for the longer languages.
    Node& caption = make.area(strip, "Caption", {0.0f, 0.56f}, {1.0f, 1.0f}, 6.0f);
    make.keyed(caption, "GAME_SPEED", {.size = 24.0f, .color = palette::TEXT});
    engine::Slider& slider = *gm->timeDemo;
    slider.node().setParent(&strip, false);
    slider.node().setName("Slider");
    auto& rt = ScreenBuilder::rect(slider.node());
    rt.setAnchors({0.06f, 0.06f}, {0.78f, 0.56f});
    rt.sizeDelta = {0.0f, 0.0f};
    rt.anchoredPosition = {0.0f, 0.0f};
    buildSliderLook(make, slider);
    Node& value = make.area(slider.node(), "Value", {1.0f, 0.0f}, {1.0f, 1.0f});
    ScreenBuilder::rect(value).sizeDelta = {80.0f, 0.0f};
    ScreenBuilder::rect(value).pivot = {0.0f, 0.5f};
    make.text(value, "", {.size = 26.0f, .color = palette::ACCENT, .bold = true});
    value.getComponentInChildren<engine::Text>()->node().addComponent<SliderText>();
}

void wireButtons(PatternSelect& s, Node& canvas, PracticeScreen* practiceScreen) {
    engine::Ref<PatternSelect> self(&s);
    if (auto* b = s.restartButton->getComponent<engine::Button>())
        b->onClick().addListener([self] {
            if (self) self->startPattern();
        });
    if (auto* b = s.tryButton ? s.tryButton->getComponent<engine::Button>() : nullptr)
        b->onClick().addListener([self] {
            if (self) self->tryPattern();
        });
    engine::Ref<Node> screen(&canvas);
    engine::Ref<PracticeScreen> practice(practiceScreen);
    if (auto* b = s.backButton->getComponent<engine::Button>())
        b->onClick().addListener([self, screen, practice] {
            // Opened from the menu: its way back leads there.
            const GameManager* gm = GameManager::getInstance();
            if (gm && gm->menuUI && gm->backAction && !gm->menuUI->activeSelf()) {
                gm->backAction->back(true);
                return;
            }
            if (self) self->stopPattern();
            if (screen) screen->setActive(false);
            if (!practice) return;
            practice->setEnabled(true);
            practice->enterPractice();
        });
}

}  // namespace

PatternScreen buildPatternScreen(engine::Scene& scene, const GameScene& gameScene,
                                 const GameScreen& gameScreen) {
    PatternScreen out;
    ScreenBuilder make(scene);
    Node& canvas = scene.createNode("PatternScreen");
    ScreenBuilder::canvas(canvas, {720.0f, 1280.0f});
    // The menu object holds the demonstrations; it stays inactive until they are built,
    // so that it reads them all when it wakes.
    Node& holder = scene.createNode("Patterns");
    holder.setActive(false);
    auto& select = holder.addComponent<PatternSelect>();
    for (const PatternLibrary::Entry& e : PatternLibrary::shared().entries())
        if (e.menu) PatternLibrary::build(scene, e, &holder, gameScene.propTemplates);
    buildHints(make, canvas, gameScreen, select);
    Node& menu = buildMenu(make, canvas, select);
    buildTitle(make, canvas, select);
    buildSpeed(make, canvas, gameScene.gameManager);
    select.menuUI = &menu;
    if (gameScreen.ui) select.gameUI = gameScreen.ui->gameUI.get();
    wireButtons(select, canvas, gameScreen.practice);
    out.practice = gameScreen.practice;
    holder.setActive(true);
    canvas.setActive(false);
    out.canvas = &canvas;
    out.menu = &menu;
    out.select = &select;
    if (GameManager* gm = gameScene.gameManager) {
        gm->patternSelect = &select;
        gm->patternUI = &canvas;
        // The app going to the background stops a demonstration, as a failed one ends: the
        // menu comes back for the return.
        if (auto* app = gm->node().getComponent<ApplicationHandler>()) {
            engine::Ref<PatternSelect> ref(&select);
            app->stopPattern = [ref] {
                if (!ref) return;
                ref->stopPattern();
                ref->onStopped(false);
            };
        }
    }
    return out;
}

void openPatternMenu(const PatternScreen& screen) {
    // The practice settings step aside (they would enter practice when they start).
    if (screen.practice) screen.practice->setEnabled(false);
    // The game manager enters the mode: the stage, the character and the way back.
    if (GameManager* gm = GameManager::getInstance();
        gm && gm->patternSelect.get() == screen.select) {
        gm->startDemo(false);
        return;
    }
    GameManager::state = GameManager::GameState::SHOW_PATTERNS;
    if (GameUIHandler* ui = GameManager::getGameUIHandler()) ui->clearUI();
    if (screen.canvas) screen.canvas->setActive(true);
    if (screen.select) screen.select->init();
}

}  // namespace game
