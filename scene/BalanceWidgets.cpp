#include "scene/BalanceWidgets.h"
#include "scene/Label.h"

#include <string>

#include <glm/glm.hpp>

#include "balance/CalibrationScreen.h"
#include "balance/TiltIndicator.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localization/Localization.h"

namespace game {
namespace {

using engine::Node;

// The game screen's colours: amber accent on dark panels, white text.
constexpr glm::vec4 ACCENT{1.0f, 0.66f, 0.22f, 1.0f};
constexpr glm::vec4 ON_ACCENT{0.07f, 0.07f, 0.09f, 1.0f};
constexpr glm::vec4 TEXT{0.97f, 0.97f, 0.98f, 1.0f};
constexpr glm::vec4 PANEL{0.07f, 0.08f, 0.10f, 0.9f};
constexpr glm::vec4 TRACK{0.32f, 0.34f, 0.38f, 1.0f};

// A rect of `size` canvas units anchored at `anchor` of its parent, `offset` from there.
Node& box(engine::Scene& scene, const char* name, Node& parent, glm::vec2 anchor, glm::vec2 size,
          glm::vec2 offset = glm::vec2(0.0f)) {
    Node& n = scene.createNode(name, &parent);
    auto& rt = n.addComponent<engine::RectTransform>();
    rt.setAnchors(anchor, anchor);
    rt.pivot = glm::vec2(0.5f);
    rt.sizeDelta = size;
    rt.anchoredPosition = offset;
    return n;
}

void fill(Node& n, glm::vec4 color, float radius) {
    auto& img = n.addComponent<engine::Image>();
    img.color = color;
    img.cornerRadius = radius;
    img.raycastTarget = false;
}

// A track with a key cap at each end and a round marker on it.
Node& track(engine::Scene& scene, Node& parent, glm::vec2 anchor, glm::vec2 offset, float half,
            bool keys, Node*& marker) {
    Node& bar = box(scene, "Track", parent, anchor, {2.0f * half + 24.0f, 14.0f}, offset);
    fill(bar, TRACK, 7.0f);
    Node& centre = box(scene, "Centre", bar, {0.5f, 0.5f}, {4.0f, 30.0f});
    fill(centre, TEXT, 2.0f);
    marker = &box(scene, "Marker", bar, {0.5f, 0.5f}, {34.0f, 34.0f});
    fill(*marker, ACCENT, 17.0f);
    if (keys) {
        for (const auto& [key, side] : {std::pair{"W", -1.0f}, std::pair{"I", 1.0f}}) {
            Node& cap =
                box(scene, key, bar, {0.5f, 0.5f}, {52.0f, 52.0f}, {side * (half + 52.0f), 0.0f});
            fill(cap, PANEL, 12.0f);
            label(scene, cap, key, 28.0f, TEXT);
        }
    }
    return bar;
}

}  // namespace

TiltIndicator& buildTiltIndicator(engine::Scene& scene, Node& canvas) {
    constexpr float HALF = 120.0f;
    // Under the catch counter, clear of the ball and the feet at the bottom of the picture.
    Node& panel = box(scene, "TiltIndicator", canvas, {0.5f, 1.0f}, {2.0f * HALF + 190.0f, 80.0f},
                      {0.0f, -180.0f});
    fill(panel, {PANEL.x, PANEL.y, PANEL.z, 0.55f}, 24.0f);
    Node* marker = nullptr;
    track(scene, panel, {0.5f, 0.5f}, glm::vec2(0.0f), HALF, true, marker);
    panel.setActive(false);
    auto& indicator = canvas.addComponent<TiltIndicator>();
    indicator.panel = &panel;
    indicator.marker = marker;
    indicator.travel = HALF;
    return indicator;
}

CalibrationScreen& buildCalibrationScreen(engine::Scene& scene, Node& canvas) {
    Node& screen = scene.createNode("CalibrationScreen", &canvas);
    screen.addComponent<engine::RectTransform>().stretch();
    fill(screen, {0.05f, 0.06f, 0.08f, 1.0f}, 0.0f);
    screen.getComponent<engine::Image>()->raycastTarget = true;  // the act behind stays still

    Node& title = box(scene, "Title", screen, {0.5f, 1.0f}, {600.0f, 80.0f}, {0.0f, -170.0f});
    const char* key = "CALIBRATE";
    label(scene, title,
          Localization::HasTranslation(key) ? Localization::Translate(key) : "Calibrate", 48.0f,
          TEXT);
    Node& info = box(scene, "Description", screen, {0.5f, 0.5f}, {560.0f, 160.0f}, {0.0f, 170.0f});
    engine::Text& description = label(scene, info, "", 30.0f, TEXT, true);
    description.bold = false;

    Node* marker = nullptr;
    track(scene, screen, {0.5f, 0.5f}, {0.0f, -10.0f}, 200.0f, false, marker);

    Node& confirm = box(scene, "Confirm", screen, {0.5f, 0.5f}, {300.0f, 96.0f}, {0.0f, -190.0f});
    fill(confirm, ACCENT, 22.0f);
    confirm.getComponent<engine::Image>()->raycastTarget = true;
    auto& button = confirm.addComponent<engine::Button>();
    label(scene, confirm, Localization::Translate(Language::Strings::CONFIRM), 36.0f, ON_ACCENT);

    auto& calibration = screen.addComponent<CalibrationScreen>();
    calibration.sphere = marker;
    calibration.description = &description;
    // Half a g of tilt carries the indicator to the end of the track.
    calibration.unitsPerReading = 200.0f / 0.75f;
    engine::Ref<CalibrationScreen> self(&calibration);
    button.onClick().addListener([self] {
        if (self) self->confirm();
    });
    screen.setActive(false);
    return calibration;
}

}  // namespace game
