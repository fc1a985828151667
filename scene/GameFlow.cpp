#include "scene/GameFlow.h"

#include <string>

#include <glm/glm.hpp>

#include "audience/Crowd.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/GameUIHandler.h"
#include "game/LevelButton.h"
#include "game/LevelManager.h"
#include "game/PracticeScreen.h"
#include "game/SettingsScreen.h"
#include "localization/Localization.h"
#include "localization/LocalizationUI.h"
#include "presentation/BackAction.h"
#include "presentation/PopupDialog.h"
#include "scene/CircusStage.h"
#include "scene/GameScene.h"
#include "scene/GameScreen.h"
#include "scene/Levels.h"
#include "scene/SettingsWidgets.h"
#include "tricks/TrickHandler.h"

namespace game {
namespace {

using engine::Node;
using engine::TextAnchor;

constexpr glm::vec4 ACCENT{1.0f, 0.66f, 0.22f, 1.0f};
constexpr glm::vec4 ON_ACCENT{0.07f, 0.07f, 0.09f, 1.0f};
constexpr glm::vec4 TEXT{0.97f, 0.97f, 0.98f, 1.0f};
constexpr glm::vec4 DIM_TEXT{0.72f, 0.74f, 0.80f, 1.0f};
constexpr glm::vec4 BACKGROUND{0.09f, 0.07f, 0.16f, 1.0f};
constexpr glm::vec4 CARD{0.17f, 0.15f, 0.27f, 1.0f};
constexpr glm::vec4 CARD_LOCKED{0.13f, 0.12f, 0.19f, 1.0f};
constexpr glm::vec4 PANEL{0.11f, 0.10f, 0.18f, 0.97f};
constexpr glm::vec4 DIM{0.0f, 0.0f, 0.0f, 0.55f};
constexpr glm::vec4 STAR_OFF{0.35f, 0.33f, 0.45f, 1.0f};
constexpr glm::vec4 GREEN{0.45f, 0.85f, 0.45f, 1.0f};

std::string tr(const char* key, const char* english) {
    return Localization::HasTranslation(key) ? Localization::Translate(key) : english;
}

engine::RectTransform& rect(Node& n) {
    if (auto* rt = n.getComponent<engine::RectTransform>()) return *rt;
    return n.addComponent<engine::RectTransform>();
}

// A widget anchored at `anchor` (pivot there too), `size` units, at `position`.
Node& place(engine::Scene& scene, const std::string& name, Node& parent, glm::vec2 anchor,
            glm::vec2 position, glm::vec2 size) {
    Node& n = scene.createNode(name, &parent);
    auto& rt = rect(n);
    rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return n;
}

Node& fill(engine::Scene& scene, const std::string& name, Node& parent, glm::vec2 min = {0, 0},
           glm::vec2 max = {1, 1}) {
    Node& n = scene.createNode(name, &parent);
    auto& rt = rect(n);
    rt.setAnchors(min, max);
    rt.sizeDelta = glm::vec2(0.0f);
    return n;
}

engine::Image& image(Node& n, glm::vec4 color, float radius = 0.0f, const char* sprite = "") {
    auto& img = n.addComponent<engine::Image>();
    img.color = color;
    img.cornerRadius = radius;
    img.sprite = sprite;
    return img;
}

engine::Text& text(engine::Scene& scene, Node& parent, const std::string& s, float size,
                   glm::vec4 color, TextAnchor align, bool bold = false, bool wrap = false) {
    Node& n = fill(scene, "Text", parent);
    auto& t = n.addComponent<engine::Text>();
    t.text = s;
    t.fontSize = size;
    t.color = color;
    t.alignment = align;
    t.bold = bold;
    t.wordWrap = wrap;
    return t;
}

engine::Canvas& canvas(Node& n, glm::vec2 reference, int order) {
    rect(n);
    auto& c = n.addComponent<engine::Canvas>();
    c.referenceResolution = reference;
    c.matchWidthOrHeight = 0.5f;
    c.sortingOrder = order;
    return c;
}

engine::Button& accentButton(engine::Scene& scene, Node& n, const std::string& caption,
                             float size) {
    image(n, ACCENT, 24.0f);
    text(scene, n, caption, size, ON_ACCENT, TextAnchor::MiddleCenter, true);
    return n.addComponent<engine::Button>();
}

// --- the level list ---

void buildLevelButton(engine::Scene& scene, Node& list, int number) {
    Node& b = place(scene, std::to_string(number), list, {0.5f, 1.0f}, {0, 0}, {330, 46});
    rect(b).pivot = {0.5f, 1.0f};
    image(b, CARD, 12.0f);
    b.addComponent<engine::Button>();
    Node& left = place(scene, "LeftPanel", b, {0, 0.5f}, {0, 0}, {64, 46});
    Node& title = place(scene, "Title", left, {0.5f, 1}, {0, -3}, {64, 26});
    text(scene, title, "", 20.0f, TEXT, TextAnchor::MiddleCenter, true);
    Node& stars = place(scene, "Stars", left, {0.5f, 0}, {0, 4}, {54, 16});
    for (int i = 0; i < 3; ++i) {
        Node& slot = place(scene, std::to_string(i), stars, {0, 0.5f},
                           {static_cast<float>(i) * 18.0f, 0}, {16, 16});
        image(slot, STAR_OFF, 0.0f, "star").raycastTarget = false;
        Node& on = fill(scene, "starOn", slot);
        image(on, ACCENT, 0.0f, "star").raycastTarget = false;
    }
    Node& description = place(scene, "Description", b, {0, 0.5f}, {72, 0}, {210, 40});
    text(scene, description, "", 17.0f, TEXT, TextAnchor::MiddleLeft, false);
    auto icon = [&](const char* name, const char* sprite, glm::vec4 color) {
        Node& n = place(scene, name, b, {1, 0.5f}, {-12, 0}, {26, 26});
        image(n, color, 0.0f, sprite).raycastTarget = false;
    };
    icon("Locked", "lock", DIM_TEXT);
    icon("Completed", "check", GREEN);
    icon("Play", "play", ACCENT);
    b.addComponent<LevelButton>();
}

Node& buildLevelList(engine::Scene& scene, int levels, LevelManager*& manager) {
    // The list has its own units: a 360 x 640 screen, so that each level's row is a
    // comfortable thumb's height.
    Node& root = scene.createNode("LevelList");
    canvas(root, {360.0f, 640.0f}, 20);
    Node& bg = fill(scene, "Background", root);
    image(bg, BACKGROUND);
    Node& header = place(scene, "Header", root, {0.5f, 1}, {0, -8}, {340, 44});
    text(scene, header, tr("SELECT_LEVEL", "Select level"), 24.0f, ACCENT, TextAnchor::MiddleCenter,
         true);
    Node& view = fill(scene, "Viewport", root);
    rect(view).sizeDelta = {0.0f, -64.0f};
    rect(view).anchoredPosition = {0.0f, -32.0f};
    auto& scroll = view.addComponent<engine::ScrollRect>();
    image(view, glm::vec4(0.0f)).raycastTarget = true;
    Node& content = place(scene, "Content", view, {0.5f, 1}, {0, 0},
                          {340, LevelButton::SPACING * static_cast<float>(levels) + 16.0f});
    rect(content).pivot = {0.5f, 1.0f};
    scroll.content = &rect(content);
    Node& list = fill(scene, "List", content);
    rect(list).anchoredPosition = {0.0f, -8.0f};
    for (int i = 1; i <= levels; ++i) buildLevelButton(scene, list, i);
    manager = &root.addComponent<LevelManager>();
    manager->levelParent = &list;
    root.setActive(false);
    return root;
}

// --- the menu and the dialogs ---

Node& buildMenu(engine::Scene& scene, GameManager& gm) {
    Node& root = scene.createNode("MenuScreen");
    canvas(root, {720.0f, 1280.0f}, 10);
    Node& menu = fill(scene, "Menu", root);
    image(menu, BACKGROUND);
    Node& title = place(scene, "Title", menu, {0.5f, 0.72f}, {0, 0}, {680, 120});
    text(scene, title, "Juggle Stage", 78.0f, TEXT, TextAnchor::MiddleCenter, true);
    Node& sub = place(scene, "Subtitle", menu, {0.5f, 0.72f}, {0, -90}, {680, 50});
    text(scene, sub, tr("SELECT_PATTERN", "Juggle"), 26.0f, DIM_TEXT, TextAnchor::MiddleCenter);
    engine::Ref<GameManager> ref(&gm);
    Node& levels = place(scene, "Levels", menu, {0.5f, 0.42f}, {0, 0}, {420, 110});
    accentButton(scene, levels, tr("SELECT_LEVEL", "Levels"), 40.0f).onClick().addListener([ref] {
        if (ref) ref->chooseLevel();
    });
    Node& practice = place(scene, "Practice", menu, {0.5f, 0.42f}, {0, -140}, {420, 100});
    image(practice, CARD, 24.0f);
    text(scene, practice, tr("PRACTICE", "Practice"), 34.0f, TEXT, TextAnchor::MiddleCenter, true);
    practice.addComponent<engine::Button>().onClick().addListener([ref] {
        if (ref) ref->startPractice();
    });
    Node& settings = place(scene, "Settings", menu, {0.5f, 0.42f}, {0, -246}, {420, 84});
    image(settings, CARD, 24.0f);
    text(scene, settings, tr("SETTINGS", "Settings"), 34.0f, TEXT, TextAnchor::MiddleCenter, true);
    settings.addComponent<engine::Button>();
    // The menu's labels follow a language picked in the settings at once.
    const std::pair<Node*, const char*> keyed[] = {{&sub, "SELECT_PATTERN"},
                                                   {&levels, "SELECT_LEVEL"},
                                                   {&practice, "PRACTICE"},
                                                   {&settings, "SETTINGS"}};
    for (const auto& [node, key] : keyed)
        if (Node* label = node->find("Text")) {
            auto& localized = label->addComponent<LocalizationUI>();
            localized.key = key;
            localized.UpdateText();
        }
    return menu;
}

PopupDialog& buildDialog(engine::Scene& scene, Node& parent, const char* name,
                         const std::string& answer) {
    Node& root = fill(scene, name, parent);
    image(root, DIM);  // catches every press beside the panel
    Node& panel = place(scene, "Panel", root, {0.5f, 0.5f}, {0, 0}, {600, 620});
    image(panel, PANEL, 32.0f);
    Node& head = place(scene, "Headline", panel, {0.5f, 1}, {0, -30}, {540, 70});
    auto& d = root.addComponent<PopupDialog>();
    d.headline = &text(scene, head, "", 40.0f, ACCENT, TextAnchor::MiddleCenter, true);
    Node& body = place(scene, "Body", panel, {0.5f, 0.5f}, {0, 20}, {530, 380});
    d.infoText = &text(scene, body, "", 28.0f, TEXT, TextAnchor::MiddleCenter, false, true);
    Node& ok = place(scene, "OK", panel, {0.5f, 0}, {0, 36}, {360, 96});
    engine::Ref<PopupDialog> ref(&d);
    accentButton(scene, ok, answer, 36.0f).onClick().addListener([ref] {
        if (ref) ref->onResult(true);
    });
    root.setActive(false);
    return d;
}

// The audience answers the trick display and the act's end from the circus stage.
void wireCrowd(GameManager& gm, GameScene& gs, Node* circus) {
    Crowd* crowd = circus ? circus->getComponentInChildren<Crowd>(true) : nullptr;
    gm.crowd = crowd;
    if (!crowd || !gs.trickHandler) return;
    engine::Ref<Crowd> ref(crowd);
    gs.trickHandler->setApplause([ref] {
        if (ref) ref->applaud();
    });
}

}  // namespace

GameFlow buildGameFlow(engine::Scene& scene, GameScene& gs, GameScreen& screen) {
    GameFlow out;
    GameManager& gm = *gs.gameManager;
    Node* world = gs.stage ? gs.stage->parent() : nullptr;
    out.circus = world ? &buildCircusStage(scene, *world) : nullptr;
    Node& levelRoot = scene.createNode("Levels");
    const int levels = buildLevels(scene, levelRoot);
    out.levelList = &buildLevelList(scene, levels, out.levelManager);
    out.menu = &buildMenu(scene, gm);
    engine::Ref<SettingsScreen> settings(&buildSettingsScreen(scene, screen, nullptr));
    if (Node* open = out.menu->find("Settings"))
        open->getComponent<engine::Button>()->onClick().addListener([settings] {
            if (settings) settings->open();
        });

    Node& dialogs = scene.createNode("Dialogs");
    canvas(dialogs, {720.0f, 1280.0f}, 30);
    out.infoPanel = &buildDialog(scene, dialogs, "InfoPanel", tr("CONTINUE", "Continue"));
    out.popupPanel = &buildDialog(scene, dialogs, "PopupPanel", tr("CONTINUE", "Continue"));
    screen.ui->infoPanel = out.infoPanel;
    screen.ui->popupPanel = out.popupPanel;

    Node& nav = scene.createNode("Navigation");
    canvas(nav, {720.0f, 1280.0f}, 25);
    Node& back = place(scene, "Back", nav, {0, 1}, {20, -20}, {88, 88});
    image(back, glm::vec4(0.07f, 0.08f, 0.10f, 0.8f), 44.0f);
    Node& arrow = fill(scene, "Icon", back);
    image(arrow, TEXT, 0.0f, "back").raycastTarget = false;
    back.addComponent<engine::Button>();
    out.backAction = &nav.addComponent<BackAction>();
    engine::Ref<BackAction> backRef(out.backAction);
    back.getComponent<engine::Button>()->onClick().addListener([backRef] {
        if (backRef) backRef->back(false);
    });
    out.backAction->button = &back;
    back.setActive(false);

    gm.circus = out.circus;
    wireCrowd(gm, gs, out.circus);
    gm.practice = gs.stage;
    gm.menuUI = out.menu->parent();
    gm.levelListUI = out.levelList;
    gm.levelParent = &levelRoot;
    gm.levelManager = out.levelManager;
    gm.backAction = out.backAction;
    gm.practiceScreen = screen.practice;
    gm.initLevels();
    return out;
}

}  // namespace game
