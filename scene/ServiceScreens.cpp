/*
 * Builds the services screen: a dimmed canvas with a panel that holds a header, a status text and
 * a scrolling list. The nodes are made from the outside in, and their texts, list and row template
 * are handed to one ServicesScreen component on the root, which works with them afterwards. Last,
 * the GameServices callback is pointed at that component, so a request for a screen ends in its
 * show().
 */
#include "scene/ServiceScreens.h"

#include <glm/glm.hpp>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "scene/ScreenBuilder.h"
#include "services/GameServices.h"
#include "services/ServicesScreen.h"

namespace game {
namespace {

using engine::Node;
using engine::TextAnchor;
using Placement = OrientationLayout::Placement;

constexpr glm::vec4 ROW{0.17f, 0.15f, 0.27f, 1.0f};
constexpr glm::vec4 DIM_TEXT{0.72f, 0.74f, 0.80f, 1.0f};
constexpr float ROW_HEIGHT = 80.0f;
// 12 units more than a row's height, which is the gap between rows set one step apart.
constexpr float ROW_STEP = 92.0f;

// One row: the caption over a detail line on the left, the value on the right, an accent
// stripe when earned (or best of the board).
Node& buildRow(ScreenBuilder& ui, Node& list) {
    Node& row = ui.pinned(list, "Row", {0.5f, 1.0f}, {0, 0}, {0, ROW_HEIGHT});
    auto& rt = ScreenBuilder::rect(row);
    // Replaces the single anchor point from pinned() with the list's whole top edge; the top pivot
    // stays, so the row is as wide as the list and hangs from its offset.
    rt.setAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rt.sizeDelta = {0.0f, ROW_HEIGHT};
    ui.image(row, ROW, 16.0f, false);
    Node& stripe = ui.area(row, "Earned", {0.0f, 0.15f}, {0.0f, 0.85f});
    // The anchors meet at the left edge and give no width, so the 8 units come from here; the
    // height is 0.7 of the row, 56 units.
    ScreenBuilder::rect(stripe).sizeDelta = {8.0f, 0.0f};
    ScreenBuilder::rect(stripe).anchoredPosition = {8.0f, 0.0f};
    ui.image(stripe, palette::ACCENT, 4.0f, false);
    Node& title = ui.area(row, "Title", {0.0f, 0.44f}, {0.74f, 1.0f});
    ScreenBuilder::rect(title).anchoredPosition = {24.0f, -4.0f};
    ui.text(title, "", {.size = 26.0f, .align = TextAnchor::MiddleLeft, .bold = true});
    Node& detail = ui.area(row, "Detail", {0.0f, 0.0f}, {0.74f, 0.46f});
    ScreenBuilder::rect(detail).anchoredPosition = {24.0f, 6.0f};
    ui.text(detail, "", {.size = 19.0f, .color = DIM_TEXT, .align = TextAnchor::MiddleLeft});
    Node& value = ui.area(row, "Value", {0.74f, 0.0f}, {1.0f, 1.0f}, 8.0f);
    ui.text(
        value, "",
        {.size = 32.0f, .color = palette::ACCENT, .align = TextAnchor::MiddleRight, .bold = true});
    row.setActive(false);
    return row;
}

}  // namespace

ServicesScreen& buildServicesScreen(engine::Scene& scene) {
    ScreenBuilder ui(scene);
    Node& root = scene.createNode("ServicesScreen");
    // Asleep before anything is added, so ServicesScreen has all its fields by the time it wakes.
    // The screen is still inactive on return.
    root.setActive(false);
    ui.canvas(root, {720.0f, 1280.0f}, 16);  // over the menu, under the back button
    Node& shade = ui.area(root, "Dim");
    // Takes presses too, so they do not reach what lies behind the panel.
    ui.image(shade, palette::DIM);
    Node& panel = ui.node(root, "Panel");
    // Phone: nearly the whole screen below the back button. Desktop: a centred card.
    ui.layout(panel,
              Placement{{0.5f, 0.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}, {660.0f, -180.0f}, {0, -40}},
              Placement{{0.5f, 0.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}, {680.0f, -64.0f}, {0, 0}});
    ui.image(panel, palette::MENU_PANEL, 32.0f);
    Node& header = ui.row(panel, "Header", 20.0f, 70.0f, 32.0f);
    auto& screen = root.addComponent<ServicesScreen>();
    screen.title = &ui.text(header, "", {.size = 40.0f, .color = palette::ACCENT, .bold = true});
    Node& status = ui.area(panel, "Status", {0.0f, 0.3f}, {1.0f, 0.7f}, 48.0f);
    screen.status = &ui.text(status, "", {.size = 26.0f, .color = DIM_TEXT, .wrap = true});

    Node& view = ui.area(panel, "Viewport", {0.0f, 0.0f}, {1.0f, 1.0f});
    auto& vrt = ScreenBuilder::rect(view);
    // 130 units shorter than the panel and moved down by 53: 65 + 53 = 118 are left free at the
    // top, clear of the header that ends at 90, and 65 - 53 = 12 at the bottom.
    vrt.sizeDelta = {-48.0f, -130.0f};
    vrt.anchoredPosition = {0.0f, -53.0f};
    ui.image(view, glm::vec4(0.0f));  // catches the drags that scroll the list
    auto& scroll = view.addComponent<engine::ScrollRect>();
    Node& content = ui.pinned(view, "Content", {0.5f, 1.0f}, {0, 0}, {0, 0});
    auto& crt = ScreenBuilder::rect(content);
    crt.setAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    // No height yet; with the pivot on the top edge, the content grows downwards when a height is
    // set.
    crt.sizeDelta = {0.0f, 0.0f};
    scroll.content = &crt;
    Node& list = ui.area(content, "List");
    screen.list = &list;
    screen.content = &crt;
    screen.rowSpacing = ROW_STEP;
    screen.rowTemplate = &buildRow(ui, list);

    // Without services the screen is still built, but nothing here asks it to show.
    if (GameServices* services = GameServices::instance()) {
        // The callback may outlive the screen, so it holds a Ref and checks it before use.
        engine::Ref<ServicesScreen> ref(&screen);
        services->onShowScreen = [ref](GameServices::Screen which) {
            if (ref) ref->show(which);
        };
    }
    return screen;
}

}  // namespace game
