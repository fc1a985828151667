#include "scene/CustomiseScreen.h"
#include "scene/Label.h"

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
#include "presentation/OrientationLayout.h"
#include "scene/CharacterCustomiser.h"
#include "scene/GameScene.h"
#include "simulation/Juggler.h"

namespace game {
namespace {

using engine::Node;
using Placement = OrientationLayout::Placement;

constexpr glm::vec4 PANEL{0.07f, 0.08f, 0.10f, 1.0f};  // covers the practice settings
constexpr glm::vec4 ARROW{1.0f, 0.66f, 0.22f, 1.0f};
constexpr glm::vec4 ON_ARROW{0.07f, 0.07f, 0.09f, 1.0f};
constexpr glm::vec4 TEXT{0.97f, 0.97f, 0.98f, 1.0f};
constexpr glm::vec4 CONTROL{0.22f, 0.24f, 0.28f, 1.0f};
constexpr int MAX_ROWS = 12;
constexpr float ROW = 46.0f;

// A node stretched over the fractions [x0, x1] of its parent's width.
Node& slot(engine::Scene& scene, const std::string& name, Node& parent, float x0, float x1) {
    Node& n = scene.createNode(name, &parent);
    auto& rt = n.addComponent<engine::RectTransform>();
    rt.setAnchors({x0, 0.0f}, {x1, 1.0f});
    rt.sizeDelta = glm::vec2(-6.0f);
    return n;
}

engine::Button& arrow(engine::Scene& scene, Node& parent, const std::string& name, bool left,
                      bool accent = true) {
    Node& n = slot(scene, name, parent, left ? 0.0f : 0.8f, left ? 0.2f : 1.0f);
    auto& img = n.addComponent<engine::Image>();
    img.color = accent ? ARROW : CONTROL;
    img.cornerRadius = 14.0f;
    label(scene, n, left ? "<" : ">", 28.0f, accent ? ON_ARROW : TEXT);
    return n.addComponent<engine::Button>();
}

// A row `top` units below the panel's top edge.
Node& row(engine::Scene& scene, const std::string& name, Node& panel, float top) {
    Node& n = scene.createNode(name, &panel);
    auto& rt = n.addComponent<engine::RectTransform>();
    rt.setAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rt.pivot = {0.5f, 1.0f};
    rt.sizeDelta = {-40.0f, ROW};
    rt.anchoredPosition = {0.0f, -top};
    return n;
}

void buildOptionRows(engine::Scene& scene, Node& panel, CharacterCustomiser& c) {
    engine::Ref<CharacterCustomiser> ref(&c);
    for (int i = 0; i < MAX_ROWS; ++i) {
        Node& r = row(scene, "Option" + std::to_string(i), panel,
                      96.0f + static_cast<float>(i) * (ROW + 6.0f));
        arrow(scene, r, "Left", true).onClick().addListener([ref, i] {
            if (ref) ref->select(i, true);
        });
        // The caption is the colour button: a tap tries the pattern's next colouring.
        Node& value = slot(scene, "Value", r, 0.2f, 0.8f);
        c.valueTexts.emplace_back(&label(scene, value, "", 24.0f, TEXT));
        value.addComponent<engine::Image>().color = glm::vec4(1.0f, 1.0f, 1.0f, 0.05f);
        value.addComponent<engine::Button>().onClick().addListener([ref, i] {
            if (ref) ref->selectColour(i);
        });
        arrow(scene, r, "Right", false).onClick().addListener([ref, i] {
            if (ref) ref->select(i, false);
        });
        c.rows.emplace_back(&r);
    }
}

void buildFooter(engine::Scene& scene, Node& panel, CustomiseScreen& screen) {
    Node& f = scene.createNode("Footer", &panel);
    auto& rt = f.addComponent<engine::RectTransform>();
    rt.setAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    rt.pivot = {0.5f, 0.0f};
    rt.sizeDelta = {-40.0f, 56.0f};
    rt.anchoredPosition = {0.0f, 18.0f};
    engine::Ref<CharacterCustomiser> ref(screen.customiser);
    Node& face = slot(scene, "FaceCam", f, 0.0f, 0.48f);
    face.addComponent<engine::Image>().color = CONTROL;
    label(scene, face, "Face", 26.0f, TEXT);
    face.addComponent<engine::Button>().onClick().addListener([ref] {
        if (ref) ref->enableFaceCam(!ref->faceCam());
    });
    Node& done = slot(scene, "Done", f, 0.52f, 1.0f);
    done.addComponent<engine::Image>().color = ARROW;
    label(scene, done, "Done", 26.0f, ON_ARROW);
    CustomiseScreen copy = screen;
    done.addComponent<engine::Button>().onClick().addListener(
        [copy]() mutable { copy.toggleCustomize(); });
}

// The empty stage beside the panel, where the character stands: dragging across it turns
// the character round. A child of the panel, so it comes and goes with the screen and the
// character stands unturned whenever the screen opens.
void buildTurnSurface(engine::Scene& scene, Node& panel, CharacterCustomiser& c) {
    Node& n = scene.createNode("TurnSurface", &panel);
    n.addComponent<engine::RectTransform>();
    auto& l = n.addComponent<OrientationLayout>();
    l.portrait = Placement{{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.0f}, {0.0f, 460.0f}, {0.0f, 16.0f}};
    l.landscape =
        Placement{{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.5f}, {740.0f, 0.0f}, {-16.0f, 0.0f}};
    l.apply();
    n.addComponent<engine::Image>().color = glm::vec4(0.0f);
    auto& turn = n.addComponent<RotateOnDrag>();
    c.turner = &turn;
    if (!c.characters.empty() && c.characters.front()) turn.target = &c.characters.front()->node();
    engine::Ref<RotateOnDrag> ref(&turn);
    n.addComponent<engine::EventTrigger>().addPointerDownListener(
        [ref](const engine::PointerEventData&) {
            if (ref) ref->onPointerDown();
        });
}

}  // namespace

void CustomiseScreen::toggleCustomize() {
    if (!panel || !customiser) return;
    const bool open = !panel->activeSelf();
    panel->setActive(open);
    customiser->open = open;
    if (hidden) hidden->setActive(!open);
    customiser->covered = hidden;
    if (!open) customiser->enableFaceCam(false);
    customiser->refresh();
}

CustomiseScreen buildCustomiseScreen(engine::Scene& scene, Node& canvas, const GameScene& gs) {
    CustomiseScreen out;
    Node& panel = scene.createNode("Customise", &canvas);
    panel.addComponent<engine::RectTransform>();
    auto& l = panel.addComponent<OrientationLayout>();
    // Phone: across the bottom under the character. Desktop: down the right side.
    l.portrait =
        Placement{{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {-32.0f, 740.0f}, {0.0f, 16.0f}};
    l.landscape =
        Placement{{1.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.5f}, {480.0f, -32.0f}, {-16.0f, 0.0f}};
    l.apply();
    auto& bg = panel.addComponent<engine::Image>();
    bg.color = PANEL;
    bg.cornerRadius = 28.0f;
    out.panel = &panel;

    auto& c = panel.addComponent<CharacterCustomiser>();
    if (gs.gameManager) c.characters = gs.gameManager->jugglers;
    if (gs.camera) c.camera = &gs.camera->node();
    out.customiser = &c;

    engine::Ref<CharacterCustomiser> ref(&c);
    Node& title = row(scene, "Character", panel, 24.0f);
    arrow(scene, title, "Left", true, false).onClick().addListener([ref] {
        if (ref) ref->prevJuggler();
    });
    c.nameText = &label(scene, slot(scene, "Name", title, 0.2f, 0.8f), "", 34.0f, TEXT);
    arrow(scene, title, "Right", false, false).onClick().addListener([ref] {
        if (ref) ref->nextJuggler();
    });
    buildOptionRows(scene, panel, c);
    buildFooter(scene, panel, out);
    buildTurnSurface(scene, panel, c);
    c.refresh();
    panel.setActive(false);
    return out;
}

}  // namespace game
