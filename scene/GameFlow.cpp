/*
 * Builds the screens around the act from code and connects them to the game manager. The helpers
 * each make one piece as a tree of nodes, and buildGameFlow calls them in order, collects the
 * results in a GameFlow and copies the pointers into the manager and the game screen's handler.
 * Order matters: the levels come before the list that shows them, the dialogs before the buttons
 * and handlers that use them, and the manager's initLevels runs last. The level list, dialogs,
 * back arrow and notice line start hidden.
 */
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
#include "presentation/Notice.h"
#include "presentation/PopupDialog.h"
#include "scene/CircusStage.h"
#include "scene/GameScene.h"
#include "scene/GameScreen.h"
#include "scene/Levels.h"
#include "scene/MainMenu.h"
#include "scene/ScreenBuilder.h"
#include "scene/ServiceScreens.h"
#include "scene/SettingsWidgets.h"
#include "tricks/TrickHandler.h"

namespace game {
namespace {

using engine::Node;
using engine::TextAnchor;

using palette::ACCENT;
using palette::DIM;
using palette::TEXT;

constexpr glm::vec4 DIM_TEXT{0.72f, 0.74f, 0.80f, 1.0f};
constexpr glm::vec4 BACKGROUND{0.09f, 0.07f, 0.16f, 1.0f};
constexpr glm::vec4 CARD{0.17f, 0.15f, 0.27f, 1.0f};
constexpr glm::vec4 STAR_OFF{0.35f, 0.33f, 0.45f, 1.0f};
constexpr glm::vec4 GREEN{0.45f, 0.85f, 0.45f, 1.0f};
// Only the corner radius is set, so fill and ink keep ButtonStyle's defaults; SECONDARY overrides
// both to look quieter beside it.
constexpr ButtonStyle MAIN{.radius = 24.0f};
constexpr ButtonStyle SECONDARY{.fill = CARD, .ink = TEXT, .radius = 24.0f};

// --- the level list ---

void buildLevelButton(ScreenBuilder& make, Node& list, int number) {
    // Every row is made at the same spot, {0, 0}; spacing them out is not done here. The node's
    // name is the level's number, starting at 1.
    Node& b = make.pinned(list, std::to_string(number), {0.5f, 1.0f}, {0, 0}, {330, 46});
    ScreenBuilder::image(b, CARD, 12.0f);
    b.addComponent<engine::Button>();
    Node& left = make.pinned(b, "LeftPanel", {0, 0.5f}, {0, 0}, {64, 46});
    Node& title = make.pinned(left, "Title", {0.5f, 1}, {0, -3}, {64, 26});
    make.label(title, "", 20.0f, TEXT);
    Node& stars = make.pinned(left, "Stars", {0.5f, 0}, {0, 4}, {54, 16});
    // Slots start at 0, 18 and 36 and are 16 wide, so the last ends at 52, inside the 54 of the
    // strip.
    for (int i = 0; i < 3; ++i) {
        Node& slot = make.pinned(stars, std::to_string(i), {0, 0.5f},
                                 {static_cast<float>(i) * 18.0f, 0}, {16, 16});
        ScreenBuilder::icon(slot, STAR_OFF, "star");
        // The bright star fills the same slot as the grey one, so switching starOn alone turns a
        // star on or off.
        ScreenBuilder::icon(make.area(slot, "starOn"), ACCENT, "star");
    }
    // Starts 8 units right of the 64 wide left panel and ends at 72 + 210 = 282; the icon's left
    // edge is at 330 - 12 - 26 = 292.
    Node& description = make.pinned(b, "Description", {0, 0.5f}, {72, 0}, {210, 40});
    make.text(description, "", {.size = 17.0f, .align = TextAnchor::MiddleLeft});
    // The three state icons share one place at the right edge, so they overlap if more than one is
    // active.
    auto icon = [&](const char* name, const char* sprite, glm::vec4 color) {
        ScreenBuilder::icon(make.pinned(b, name, {1, 0.5f}, {-12, 0}, {26, 26}), color, sprite);
    };
    icon("Locked", "lock", DIM_TEXT);
    icon("Completed", "check", GREEN);
    icon("Play", "play", ACCENT);
    // No pointers to the parts are handed over here, so check LevelButton before renaming a node
    // of the row.
    b.addComponent<LevelButton>();
}

Node& buildLevelList(ScreenBuilder& make, engine::Scene& scene, int levels,
                     LevelManager*& manager) {
    // The list has its own units: a 360 x 640 screen, so that each level's row is a
    // comfortable thumb's height.
    Node& root = scene.createNode("LevelList");
    ScreenBuilder::canvas(root, {360.0f, 640.0f}, 20);
    ScreenBuilder::image(make.area(root, "Background"), BACKGROUND);
    Node& header = make.pinned(root, "Header", {0.5f, 1}, {0, -8}, {340, 44});
    make.label(header, Keyed{"SELECT_LEVEL"}, 24.0f, ACCENT);
    Node& view = make.area(root, "Viewport");
    // The view stretches with the screen, less 64 units of height, and moves down by half of that.
    // Its bottom edge stays on the screen's and the 64 are all freed at the top, where the header
    // ends at 8 + 44 = 52.
    ScreenBuilder::rect(view).sizeDelta = {0.0f, -64.0f};
    ScreenBuilder::rect(view).anchoredPosition = {0.0f, -32.0f};
    auto& scroll = view.addComponent<engine::ScrollRect>();
    ScreenBuilder::image(view, glm::vec4(0.0f));
    // The content's height grows with the number of levels. The extra 16 units become 8 above the
    // rows, from the list's shift below, and 8 after them.
    Node& content = make.pinned(view, "Content", {0.5f, 1}, {0, 0},
                                {340, LevelButton::SPACING * static_cast<float>(levels) + 16.0f});
    scroll.content = &ScreenBuilder::rect(content);
    Node& list = make.area(content, "List");
    ScreenBuilder::rect(list).anchoredPosition = {0.0f, -8.0f};
    for (int i = 1; i <= levels; ++i) buildLevelButton(make, list, i);
    // Returned through the reference parameter, as the function's result is already the root node.
    manager = &root.addComponent<LevelManager>();
    manager->levelParent = &list;
    root.setActive(false);
    return root;
}

// --- the dialogs ---

// `demo`, when given, gets the description's "Show me" button over the answer, the text
// made a little shorter to leave it room.
PopupDialog& buildDialog(ScreenBuilder& make, Node& parent, const char* name,
                         Node** demo = nullptr) {
    Node& root = make.area(parent, name);
    ScreenBuilder::image(root, DIM);  // catches every press beside the panel
    Node& panel = make.pinned(root, "Panel", {0.5f, 0.5f}, {0, 0}, {600, 620});
    ScreenBuilder::image(panel, palette::MENU_PANEL, 32.0f);
    Node& head = make.pinned(panel, "Headline", {0.5f, 1}, {0, -30}, {540, 70});
    auto& d = root.addComponent<PopupDialog>();
    d.headline = &make.label(head, "", 36.0f, ACCENT);
    // Without the demo button the body spans 170 below the panel's centre to 210 above it: its top
    // meets the headline's lower edge, and its bottom clears the OK button by 8.
    Node& body = demo ? make.pinned(panel, "Body", {0.5f, 0.5f}, {0, 50}, {530, 330})
                      : make.pinned(panel, "Body", {0.5f, 0.5f}, {0, 20}, {530, 380});
    d.infoText = &make.text(body, "", {.size = 28.0f, .wrap = true});
    Node& ok = make.pinned(panel, "OK", {0.5f, 0}, {0, 36}, {360, 96});
    // The listener keeps a Ref and tests it before use, so a press does nothing once the dialog is
    // gone.
    engine::Ref<PopupDialog> ref(&d);
    make.button(ok, Keyed{"CONTINUE"}, 36.0f, MAIN).onClick().addListener([ref] {
        if (ref) ref->onResult(true);
    });
    // Must follow make.button, which creates the label being looked up.
    d.answer = ok.getComponentInChildren<LocalizationUI>(true);
    // The caller's pointer is filled in here, but the button stays hidden and has no action yet;
    // buildGameFlow adds the listener, since it knows the game manager.
    if (demo) {
        *demo = &make.pinned(panel, "ShowMe", {0.5f, 0}, {0, 140}, {300, 64});
        make.button(**demo, Keyed{"SHOW_PATTERN"}, 28.0f, SECONDARY);
        (*demo)->setActive(false);
    }
    root.setActive(false);
    return d;
}

// The back arrow in the top left corner, over every screen.
BackAction& buildNavigation(ScreenBuilder& make, engine::Scene& scene) {
    Node& nav = scene.createNode("Navigation");
    ScreenBuilder::canvas(nav, {720.0f, 1280.0f}, 25);
    Node& back = make.pinned(nav, "Back", {0, 1}, {20, -20}, {88, 88});
    // A radius of 44 on an 88 unit square makes a full circle.
    ScreenBuilder::image(back, glm::vec4(0.07f, 0.08f, 0.10f, 0.8f), 44.0f);
    ScreenBuilder::icon(make.area(back, "Icon"), TEXT, "back");
    auto& button = back.addComponent<engine::Button>();
    // The action sits on the canvas node, not on the arrow, so hiding the arrow leaves the
    // component's own node active.
    auto& action = nav.addComponent<BackAction>();
    engine::Ref<BackAction> ref(&action);
    button.onClick().addListener([ref] {
        if (ref) ref->back(false);
    });
    action.button = &back;
    back.setActive(false);
    return action;
}

// The line that answers an action with nothing else to show, over every screen (the
// consent's included) in the middle of the upper half, clear of the menu's buttons.
void buildNotice(ScreenBuilder& make, engine::Scene& scene) {
    Node& root = scene.createNode("Notice");
    ScreenBuilder::canvas(root, {720.0f, 1280.0f}, 45);
    // As with the back arrow, the component is on the root and only the panel is hidden.
    auto& notice = root.addComponent<Notice>();
    Node& panel = make.pinned(root, "Panel", {0.5f, 0.5f}, {0, 220}, {640, 112});
    ScreenBuilder::image(panel, glm::vec4(0.05f, 0.04f, 0.10f, 0.96f), 28.0f, false);
    notice.panel = &panel;
    notice.text = &make.text(make.area(panel, "Line", {0, 0}, {1, 1}, 14.0f), "",
                             {.size = 25.0f, .wrap = true});
    panel.setActive(false);
}

// The audience answers the trick display and the act's end from the circus stage.
void wireCrowd(GameManager& gm, GameScene& gs, Node* circus) {
    // The search includes inactive nodes, so the crowd is found even while the circus is switched
    // off. With no circus the manager's crowd is set to null and no applause is connected.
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
    ScreenBuilder make(scene);
    // The game manager must exist already, and so must screen.ui further down: both are used
    // without a test.
    GameManager& gm = *gs.gameManager;
    // The circus is built beside the practice stage, under the same parent. Without a stage there
    // is no circus, and out.circus stays null.
    Node* world = gs.stage ? gs.stage->parent() : nullptr;
    out.circus = world ? &buildCircusStage(scene, *world) : nullptr;
    Node& levelRoot = scene.createNode("Levels");
    // The count decides how many rows the list gets and how tall its content is, so the levels are
    // built first.
    const int levels = buildLevels(scene, levelRoot);
    out.levelList = &buildLevelList(make, scene, levels, out.levelManager);
    out.mainMenu = buildMainMenu(scene, gm);
    out.menu = out.mainMenu.menu;
    engine::Ref<SettingsScreen> settings(&buildSettingsScreen(scene, screen, nullptr));
    // The menu is built before the settings screen, so its entry gets its action only now that
    // there is something to open.
    out.mainMenu.enable("Settings", [settings] {
        if (settings) settings->open();
    });
    gm.settingsUI = settings;
    // The switch the player flips is the one the game saves and restores.
    gm.gpgsToggle = settings->gpgsToggle;
    gm.catchToggle = settings->catchToggle;
    buildServicesScreen(scene);

    Node& dialogs = scene.createNode("Dialogs");
    ScreenBuilder::canvas(dialogs, {720.0f, 1280.0f}, 30);
    Node* demo = nullptr;
    // Passing &demo asks for the "Show me" button and the shorter text; the popup below leaves it
    // out and gets the plain layout.
    out.infoPanel = &buildDialog(make, dialogs, "InfoPanel", &demo);
    screen.ui->demoButton = demo;
    // The challenge's description and its lost dialog offer another prop beside them.
    buildPropChooser(scene, out.infoPanel->node(), screen);
    engine::Ref<GameManager> manager(&gm);
    demo->getComponent<engine::Button>()->onClick().addListener([manager] {
        if (manager) manager->startDemo(true);
    });
    out.popupPanel = &buildDialog(make, dialogs, "PopupPanel");
    screen.ui->infoPanel = out.infoPanel;
    screen.ui->popupPanel = out.popupPanel;
    out.backAction = &buildNavigation(make, scene);
    buildNotice(make, scene);

    gm.circus = out.circus;
    wireCrowd(gm, gs, out.circus);
    gm.practice = gs.stage;
    // The manager gets the whole menu screen, the parent of the "Menu" node, rather than that node
    // alone.
    gm.menuUI = out.menu->parent();
    gm.levelListUI = out.levelList;
    gm.levelParent = &levelRoot;
    gm.levelManager = out.levelManager;
    gm.backAction = out.backAction;
    gm.practiceScreen = screen.practice;
    // Kept last, so that the level parent, level manager and screens assigned above are in place
    // when it runs.
    gm.initLevels();
    return out;
}

}  // namespace game
