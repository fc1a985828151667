/*
 * Assembles the main menu and the consent dialog from nodes, and decides which menu buttons the
 * player is offered. Menu buttons are created hidden; MainMenu::enable gives one its action,
 * registers it with the privacy handler, shows it if consent is already given, and lays out the
 * big buttons again. The privacy handler's button list is therefore shared state: it also tells
 * the layout code which buttons hold a place. buildMainMenu must run first, and the connect
 * functions then enable further buttons through the same handle or one recovered with
 * MainMenu::find.
 */
#include "scene/MainMenu.h"

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Application.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/PatternSelect.h"
#include "game/PracticeScreen.h"
#include "localization/Localization.h"
#include "localization/LocalizationUI.h"
#include "presentation/ApplicationHandler.h"
#include "presentation/BackAction.h"
#include "presentation/PopupDialog.h"
#include "presentation/PrivacyHandler.h"
#include "scene/PatternScreen.h"
#include "scene/ScreenBuilder.h"
#include "services/GPGSHandler.h"

namespace game {
namespace {

using engine::Node;
using Placement = OrientationLayout::Placement;

// The stage shows through; a light veil keeps the white title readable on it.
constexpr glm::vec4 VEIL{0.05f, 0.04f, 0.10f, 0.30f};
constexpr glm::vec4 CARD{0.13f, 0.11f, 0.22f, 0.92f};
constexpr glm::vec4 TILE{0.10f, 0.09f, 0.17f, 0.86f};
constexpr glm::vec4 DIM_TEXT{0.80f, 0.80f, 0.88f, 1.0f};

// The name becomes the node's name and is what enable looks up, so it must match the string passed
// there; a mismatch leaves the button hidden without any error.
struct Entry {
    const char* name;
    const char* key;
    const char* icon;  // a glyph of the font
};

// The big buttons, the first in the accent colour.
constexpr Entry MAIN[] = {{"Levels", "SELECT_LEVEL", ""},
                          {"Practice", "PRACTICE", ""},
                          {"Patterns", "PATTERNS", ""},
                          {"Editor", "WORKSHOP", ""},
                          {"Customise", "CUSTOMIZE", ""}};
// A tile's index here fixes its place in the grid, so reordering the entries moves the tiles.
constexpr Entry TILES[] = {{"Leaderboards", "LEADERBOARDS", "\u2654"},
                           {"Achievements", "ACHIEVEMENTS", "\u2605"},
                           {"Settings", "SETTINGS", "\u2699"},
                           {"Share", "SHARE", "\u2197"},
                           {"Rate", "RATE", "\u2665"},
                           {"Quit", "QUIT", "\u2715"}};
constexpr int MAIN_COUNT = static_cast<int>(sizeof MAIN / sizeof MAIN[0]);

// The `slot`th of `count` big buttons on offer. Phone: two to a row at the bottom, under the
// character's feet, an odd last one centred. Desktop: a column at the right, beside the
// character, bottom-aligned with the tiles on the other side.
void placeMain(OrientationLayout& layout, int slot, int count) {
    // Rounds up, so five buttons make three rows. Slot 4 is then alone in row 2 at x 0, y 32,
    // while slot 0 stands at x -171, y 32 + 2 * 96 = 224.
    const int rows = (count + 1) / 2;
    const int row = slot / 2;
    const bool alone = slot == count - 1 && count % 2 == 1;
    const float x = alone ? 0.0f : (slot % 2 == 0 ? -171.0f : 171.0f);
    // From three rows on, the rows move closer together. The height is derived from the step, so
    // the gap stays 12 units either way.
    const float step = rows > 2 ? 96.0f : 104.0f;
    layout.portrait = {{0.5f, 0.0f},
                       {0.5f, 0.0f},
                       {0.5f, 0.0f},
                       {330.0f, step - 12.0f},
                       {x, 32.0f + static_cast<float>(rows - 1 - row) * step}};
    // The offset grows from the bottom edge, so the slot is counted backwards to keep the first
    // button on top: of five, slot 0 sits at 48 + 4 * 90 = 408 and slot 4 at 48.
    layout.landscape = {{1.0f, 0.0f},
                        {1.0f, 0.0f},
                        {1.0f, 0.0f},
                        {420.0f, 78.0f},
                        {-48.0f, 48.0f + static_cast<float>(count - 1 - slot) * 90.0f}};
    layout.apply();
}

// Phone: two rows of three under the title. Desktop: three rows of two at the bottom left.
void placeTile(ScreenBuilder& ui, Node& n, int i) {
    // Portrait offsets run down from the top edge and landscape ones up from the bottom, hence the
    // reversed row in the second. Tile 4 lands at (0, -336) in portrait and at (48, 48) in
    // landscape.
    const Placement portrait{
        {0.5f, 1.0f},
        {0.5f, 1.0f},
        {0.5f, 1.0f},
        {208.0f, 96.0f},
        {static_cast<float>(i % 3 - 1) * 220.0f, -228.0f - static_cast<float>(i / 3) * 108.0f}};
    const Placement landscape{{0.0f, 0.0f},
                              {0.0f, 0.0f},
                              {0.0f, 0.0f},
                              {212.0f, 108.0f},
                              {48.0f + static_cast<float>(i % 2) * 224.0f,
                               48.0f + static_cast<float>(2 - i / 2) * 120.0f}};
    ui.layout(n, portrait, landscape);
}

// The button's caption shows `key` in the interface language and follows every change.
void localize(Node& button, const char* key) {
    // Call this after the caption node exists; a button with no child of this name is left as it
    // is.
    Node* text = button.find("Text");
    if (!text) return;
    text->getComponent<engine::Text>()->text = Localization::Translate(key);
    // The component exists before its key is set, which is why both builders keep their root
    // inactive until the labels are finished.
    text->addComponent<LocalizationUI>().key = key;
}

void buildTitle(ScreenBuilder& ui, Node& menu) {
    Node& title = ui.node(menu, "Title");
    ui.layout(title,
              Placement{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {660.0f, 170.0f}, {0, -40}},
              Placement{{0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {460.0f, 170.0f}, {48, -36}});
    Node& name = ui.area(title, "Name", {0.0f, 0.38f}, {1.0f, 1.0f});
    ui.text(name, "Juggle Stage", {.size = 64.0f, .bold = true});
    Node& sub = ui.area(title, "Subtitle", {0.0f, 0.0f}, {1.0f, 0.36f});
    ui.keyed(sub, "MENU_SUBTITLE", {.size = 24.0f, .color = DIM_TEXT});
}

// The layout starts empty because placeOffered looks for the component and rewrites it whenever
// another button is enabled.
Node& buildMainButton(ScreenBuilder& ui, Node& menu, int i) {
    const Entry& e = MAIN[i];
    Node& n = ui.node(menu, e.name);
    ui.layout(n, {}, {});  // placed once it is on offer
    const bool accent = i == 0;
    ui.button(n, "", 32.0f, accent ? ButtonStyle{} : ButtonStyle{CARD, palette::TEXT, 22.0f});
    localize(n, e.key);
    return n;
}

// Unlike the big buttons, a tile is placed once by its index, so one that is never enabled leaves
// its place empty.
Node& buildTile(ScreenBuilder& ui, Node& menu, int i) {
    const Entry& e = TILES[i];
    Node& n = ui.node(menu, e.name);
    placeTile(ui, n, i);
    ui.image(n, TILE, 20.0f);
    n.addComponent<engine::Button>();
    Node& icon = ui.area(n, "Icon", {0.0f, 0.40f}, {1.0f, 1.0f});
    ui.text(icon, e.icon, {.size = 38.0f, .color = palette::ACCENT, .bold = true});
    Node& caption = ui.area(n, "Caption", {0.0f, 0.06f}, {1.0f, 0.42f}, 4.0f);
    ui.keyed(caption, e.key, {.size = 19.0f});
    return n;
}

// The dialog component sits on the dimming node, so switching that one node shows or hides the
// backdrop and panel together while the root stays active.
PopupDialog& buildConsent(ScreenBuilder& ui, engine::Scene& scene, PrivacyHandler& privacy) {
    Node& root = scene.createNode("Consent");
    ui.canvas(root, {720.0f, 1280.0f}, 40);
    // Its labels first show themselves when it opens, with their keys in place.
    root.setActive(false);
    Node& dim = ui.area(root, "Dialog");
    ui.image(dim, palette::DIM);
    Node& panel = ui.box(dim, "Panel", {0.5f, 0.5f}, {0, 0}, {620, 600});
    ui.image(panel, palette::MENU_PANEL, 32.0f);
    auto& dialog = dim.addComponent<PopupDialog>();
    Node& head = ui.pinned(panel, "Headline", {0.5f, 1.0f}, {0, -28}, {560, 70});
    dialog.headline = &ui.text(head, "", {.size = 40.0f, .color = palette::ACCENT, .bold = true});
    Node& body = ui.pinned(panel, "Body", {0.5f, 1.0f}, {0, -108}, {560, 260});
    dialog.infoText = &ui.text(body, "", {.size = 25.0f, .wrap = true});
    engine::Ref<PopupDialog> ref(&dialog);
    Node& accept = ui.pinned(panel, "Accept", {0.5f, 0.0f}, {0, 128}, {400, 92});
    ui.button(accept, "", 34.0f).onClick().addListener([ref] {
        if (ref) ref->onResult(true);
    });
    // Reading the policy reports no result to the dialog, so it does not count as an answer; only
    // Accept does.
    Node& policy = ui.pinned(panel, "Policy", {0.5f, 0.0f}, {0, 36}, {400, 72});
    engine::Ref<PrivacyHandler> privacyRef(&privacy);
    ui.button(policy, "", 26.0f, ButtonStyle{CARD, palette::TEXT, 20.0f})
        .onClick()
        .addListener([privacyRef] {
            if (privacyRef) privacyRef->readPolicy();
        });
    localize(accept, "ACCEPT");
    localize(policy, "PRIVACY_POLICY");
    // The dialog node is switched off before the root is switched on, otherwise finishing the
    // build would open the dialog.
    dim.setActive(false);
    root.setActive(true);
    return dialog;
}

}  // namespace

engine::Node* MainMenu::button(const std::string& name) const {
    return menu ? menu->find(name) : nullptr;
}

// Unknown names and nodes without a Button are ignored. Call it once per button: a repeated call
// adds a second listener, and both actions would run on a click.
void MainMenu::enable(const std::string& name, std::function<void()> action) const {
    Node* n = button(name);
    auto* b = n ? n->getComponent<engine::Button>() : nullptr;
    if (!b) return;
    b->onClick().addListener(std::move(action));
    if (privacy) privacy->buttons.emplace_back(n);
    // Before the player's consent every button stays hidden.
    n->setActive(!privacy || privacy->hasConsent());
    // This comes last because offered reads the privacy list or, without a privacy handler, the
    // active flag, and both have just been updated.
    placeOffered();
}

// With a privacy handler, being registered counts rather than being visible. Buttons waiting for
// consent thus already hold their final places.
bool MainMenu::offered(const engine::Node& n) const {
    if (!privacy) return n.activeSelf();
    for (const auto& b : privacy->buttons)
        if (b.get() == &n) return true;
    return false;
}

// Slots follow the order of MAIN, not the order of the enable calls, and skipped entries leave no
// gap. With Levels and Practice on offer they share one row; enabling Patterns lifts both from y
// 32 to y 136 and centres Patterns below them.
void MainMenu::placeOffered() const {
    std::vector<OrientationLayout*> shown;
    for (const Entry& e : MAIN)
        if (Node* n = button(e.name); n && offered(*n))
            if (auto* layout = n->getComponent<OrientationLayout>()) shown.push_back(layout);
    for (std::size_t i = 0; i < shown.size(); ++i)
        placeMain(*shown[i], static_cast<int>(i), static_cast<int>(shown.size()));
}

// Without a menu node the handle comes back empty, and enable on it does nothing. The privacy
// handler is read from the menu's root, where buildMainMenu puts it, not from the "Menu" child.
MainMenu MainMenu::find(const GameManager& gm) {
    MainMenu out;
    if (!gm.menuUI) return out;
    out.menu = gm.menuUI->find("Menu");
    out.privacy = gm.menuUI->getComponent<PrivacyHandler>();
    out.consent = out.privacy ? out.privacy->popup.get() : nullptr;
    return out;
}

MainMenu buildMainMenu(engine::Scene& scene, GameManager& gm) {
    ScreenBuilder ui(scene);
    MainMenu out;
    Node& root = scene.createNode("MenuScreen");
    // Closed while it is built, so its labels first show themselves with their keys in place.
    root.setActive(false);
    ui.canvas(root, {720.0f, 1280.0f}, 10);
    Node& menu = ui.area(root, "Menu");
    ui.image(menu, VEIL);
    out.menu = &menu;
    buildTitle(ui, menu);
    for (int i = 0; i < MAIN_COUNT; ++i) buildMainButton(ui, menu, i).setActive(false);
    for (int i = 0; i < static_cast<int>(sizeof TILES / sizeof TILES[0]); ++i)
        buildTile(ui, menu, i).setActive(false);
    // This must be set before the first enable call: with no privacy handler in the handle, enable
    // shows the button at once and does not register it.
    out.privacy = &root.addComponent<PrivacyHandler>();
    out.consent = &buildConsent(ui, scene, *out.privacy);
    out.privacy->popup = out.consent;
    auto* app = gm.node().getComponent<ApplicationHandler>();

    engine::Ref<GameManager> ref(&gm);
    out.enable("Levels", [ref] {
        if (ref) ref->chooseLevel();
    });
    out.enable("Practice", [ref] {
        if (ref) ref->startPractice();
    });
    out.enable("Leaderboards", [] { GPGSHandler::showLeaderBoard(); });
    out.enable("Achievements", [] { GPGSHandler::showAchievements(); });
    // The component may be absent from the game manager's node, so both listeners test the
    // reference before using it.
    engine::Ref<ApplicationHandler> appRef(app);
    out.enable("Share", [appRef] {
        if (appRef) appRef->share();
    });
    out.enable("Rate", [appRef] {
        if (appRef) appRef->rate();
    });
    out.enable("Quit", [] { engine::Application::requestClose(); });
    root.setActive(true);
    return out;
}

// The listener keeps its own copy of the screen's handle, so the caller's object need not outlive
// this call.
void connectPatterns(const MainMenu& menu, const PatternScreen& patterns) {
    // The game manager enters the demonstration mode and registers the way back here.
    menu.enable("Patterns", [patterns] { openPatternMenu(patterns); });
}

void connectCustomise(const MainMenu& menu, GameManager& gm) {
    engine::Ref<GameManager> ref(&gm);
    menu.enable("Customise", [ref] {
        if (ref) ref->toggleCustomize();
    });
}

}  // namespace game
