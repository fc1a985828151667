#include "scene/CustomiseScreen.h"

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "input/RotateOnDrag.h"
#include "presentation/BackAction.h"
#include "presentation/OrientationLayout.h"
#include "scene/CharacterCustomiser.h"
#include "scene/GameScene.h"
#include "scene/ScreenBuilder.h"
#include "simulation/Juggler.h"

namespace game {
namespace {

using engine::Node;
using Placement = OrientationLayout::Placement;

using palette::CONTROL;
using palette::TEXT;

constexpr glm::vec4 PANEL = palette::slate(1.0f);  // covers the practice settings
constexpr ButtonStyle ACCENT_KEY{.radius = 14.0f};
constexpr ButtonStyle PLAIN_KEY{.fill = CONTROL, .ink = TEXT, .radius = 14.0f};
constexpr int MAX_ROWS = 12;
constexpr float ROW = 46.0f;

// A node stretched over the fractions [x0, x1] of its parent's width.
Node& slot(ScreenBuilder& make, const std::string& name, Node& parent, float x0, float x1) {
    return make.area(parent, name, {x0, 0.0f}, {x1, 1.0f}, 3.0f);
}

engine::Button& arrow(ScreenBuilder& make, Node& parent, const std::string& name, bool left,
                      bool accent = true) {
    // The arrows take the outer fifths of the row, which leaves 0.2 to 0.8 for the text that
    // callers put between them.
    Node& n = slot(make, name, parent, left ? 0.0f : 0.8f, left ? 0.2f : 1.0f);
    return make.button(n, left ? "<" : ">", 28.0f, accent ? ACCENT_KEY : PLAIN_KEY);
}

void buildOptionRows(ScreenBuilder& make, Node& panel, CharacterCustomiser& c) {
    engine::Ref<CharacterCustomiser> ref(&c);
    for (int i = 0; i < MAX_ROWS; ++i) {
        Node& r = make.row(panel, "Option" + std::to_string(i),
                           96.0f + static_cast<float>(i) * (ROW + 6.0f), ROW, 20.0f);
        arrow(make, r, "Left", true).onClick().addListener([ref, i] {
            if (ref) ref->select(i, true);
        });
        // The caption is the colour button: a tap tries the pattern's next colouring.
        Node& value = slot(make, "Value", r, 0.2f, 0.8f);
        value.addComponent<engine::Image>().color = glm::vec4(1.0f, 1.0f, 1.0f, 0.05f);
        // A swatch of the look's colour at the left, the option's and the look's names
        // beside it.
        Node& swatch = make.pinned(value, "Swatch", {0.0f, 0.5f}, {8.0f, 0.0f}, {26.0f, 26.0f});
        c.swatches.emplace_back(&ScreenBuilder::image(swatch, TEXT, 13.0f, false));
        Node& caption = make.area(value, "Caption", {0.0f, 0.0f}, {1.0f, 1.0f});
        ScreenBuilder::rect(caption).sizeDelta = {-46.0f, 0.0f};
        ScreenBuilder::rect(caption).anchoredPosition = {17.0f, 0.0f};
        c.valueTexts.emplace_back(&make.text(caption, "", {.size = 16.0f}));
        value.addComponent<engine::Button>().onClick().addListener([ref, i] {
            if (ref) ref->selectColour(i);
        });
        arrow(make, r, "Right", false).onClick().addListener([ref, i] {
            if (ref) ref->select(i, false);
        });
        c.rows.emplace_back(&r);
    }
}

void buildFooter(ScreenBuilder& make, Node& panel, CustomiseScreen& screen) {
    Node& f = make.node(panel, "Footer");
    auto& rt = ScreenBuilder::rect(f);
    rt.setAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    rt.pivot = {0.5f, 0.0f};
    rt.sizeDelta = {-40.0f, 56.0f};
    rt.anchoredPosition = {0.0f, 18.0f};
    engine::Ref<CharacterCustomiser> ref(screen.customiser);
    Node& face = slot(make, "FaceCam", f, 0.0f, 0.48f);
    make.button(face, Keyed{"FACE"}, 26.0f, {.fill = CONTROL, .ink = TEXT, .radius = 0.0f})
        .onClick()
        .addListener([ref] {
            if (!ref) return;
            GameManager* gm = GameManager::getInstance();
            if (!gm || gm->customUI.get() != &ref->node()) {
                ref->enableFaceCam(!ref->faceCam());
            } else if (!ref->faceCam()) {
                gm->enableFaceCam();
            } else if (gm->backAction) {
                gm->backAction->back(true);  // the close-up's own way back
            }
        });
    Node& done = slot(make, "Done", f, 0.52f, 1.0f);
    CustomiseScreen copy = screen;
    make.button(done, Keyed{"DONE"}, 26.0f, {.radius = 0.0f})
        .onClick()
        .addListener([copy]() mutable { copy.toggleCustomize(); });
}

// The empty stage beside the panel, where the character stands: dragging across it turns
// the character round. A child of the panel, so it comes and goes with the screen and the
// character stands unturned whenever the screen opens.
void buildTurnSurface(ScreenBuilder& make, Node& panel, CharacterCustomiser& c) {
    Node& n = make.node(panel, "TurnSurface");
    // Phone: pinned to the panel's top edge, 460 high and 16 above it. Desktop: pinned to the
    // panel's left edge, 740 wide and 16 to the left of it.
    ScreenBuilder::layout(
        n, Placement{{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.0f}, {0.0f, 460.0f}, {0.0f, 16.0f}},
        Placement{{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.5f}, {740.0f, 0.0f}, {-16.0f, 0.0f}});
    ScreenBuilder::image(n, glm::vec4(0.0f));
    auto& turn = n.addComponent<RotateOnDrag>();
    c.turner = &turn;
    // Starts on the first character, so `characters` must be filled before this runs; with an
    // empty list no target is set here.
    if (!c.characters.empty() && c.characters.front()) turn.target = &c.characters.front()->node();
    engine::Ref<RotateOnDrag> ref(&turn);
    n.addComponent<engine::EventTrigger>().addPointerDownListener(
        [ref](const engine::PointerEventData&) {
            if (ref) ref->onPointerDown();
        });
}

}  // namespace

// Takes one of three ways: the manager opens the screen, the back action closes it, or, when no
// manager holds this panel, the panel is flipped directly.
void CustomiseScreen::toggleCustomize() {
    if (!panel || !customiser) return;
    // A null `hidden` leaves whatever `covered` already holds.
    if (hidden) customiser->covered = hidden;
    GameManager* gm = GameManager::getInstance();
    if (gm && gm->customUI.get() == panel) {
        if (!gm->isCustomizing()) {
            gm->toggleCustomize();
            return;
        }
        // Leaving goes the way back does, so no stale step is left on the back stack: the
        // face close-up's first when it shows, then the screen's own.
        for (int step = 0; step < 2 && gm->isCustomizing() && gm->backAction; ++step)
            gm->backAction->back(true);
        // Reached while still customising only if there is no back action or two steps back were
        // not enough. With the close-up showing, the loop uses both steps; without it, the first
        // step ends customising and the loop stops.
        if (gm->isCustomizing()) gm->toggleCustomize();
        return;
    }
    // The panel flips first, because the next line passes its new state on to the customiser.
    panel->setActive(!panel->activeSelf());
    customiser->showScreen(panel->activeSelf());
}

CustomiseScreen buildCustomiseScreen(engine::Scene& scene, Node& canvas, const GameScene& gs) {
    CustomiseScreen out;
    ScreenBuilder make(scene);
    Node& panel = make.node(canvas, "Customise");
    // Phone: across the bottom under the character. Desktop: down the right side.
    ScreenBuilder::layout(
        panel, Placement{{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {-32.0f, 740.0f}, {0.0f, 16.0f}},
        Placement{{1.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.5f}, {480.0f, -32.0f}, {-16.0f, 0.0f}});
    ScreenBuilder::image(panel, PANEL, 28.0f);
    out.panel = &panel;

    // Added to the panel rather than a child, since the Face key compares this component's node
    // with the manager's `customUI`.
    auto& c = panel.addComponent<CharacterCustomiser>();
    // Comes before buildTurnSurface, which takes its first target from this list.
    if (gs.gameManager) c.characters = gs.gameManager->jugglers;
    if (gs.camera) c.camera = &gs.camera->node();
    out.customiser = &c;

    engine::Ref<CharacterCustomiser> ref(&c);
    Node& title = make.row(panel, "Character", 24.0f, ROW, 20.0f);
    arrow(make, title, "Left", true, false).onClick().addListener([ref] {
        if (ref) ref->prevJuggler();
    });
    c.nameText = &make.label(slot(make, "Name", title, 0.2f, 0.8f), "", 34.0f, TEXT);
    arrow(make, title, "Right", false, false).onClick().addListener([ref] {
        if (ref) ref->nextJuggler();
    });
    buildOptionRows(make, panel, c);
    buildFooter(make, panel, out);
    buildTurnSurface(make, panel, c);
    // Runs once the name label, option rows and turn surface all exist.
    c.refresh();
    panel.setActive(false);
    // With no manager the screen still works, through the last branch of toggleCustomize.
    if (GameManager* gm = gs.gameManager) {
        // The game manager decides what shows; the screen frames its camera and relabels.
        gm->customUI = &panel;
        gm->showCustomCamera = [ref](bool open) {
            if (ref) ref->showScreen(open);
        };
        gm->showFaceCamera = [ref](bool on) {
            if (ref) ref->enableFaceCam(on);
        };
        gm->onJugglerChanged = [ref] {
            if (ref) ref->characterChanged();
        };
    }
    return out;
}

}  // namespace game
