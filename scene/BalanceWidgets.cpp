/*
 * Builds two pieces of the balance interface on a canvas, the steering indicator and the
 * calibration screen, both around the same track with a sliding marker. Each builder lays out its
 * nodes, gives the marker to the component that uses it and leaves the visible part inactive, so
 * that other code has to switch it on.
 */
#include "scene/BalanceWidgets.h"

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
#include "scene/ScreenBuilder.h"

namespace game {
namespace {

using engine::Node;

using palette::ACCENT;
using palette::ON_ACCENT;
using palette::TEXT;

using palette::TRACK;

// Background of the key caps only; the indicator's own panel uses a fainter slate.
constexpr glm::vec4 PANEL = palette::slate(0.9f);

// A track with a key cap at each end and a round marker on it.
Node& track(ScreenBuilder& make, Node& parent, glm::vec2 anchor, glm::vec2 offset, float half,
            bool keys, Node*& marker) {
    // The bar runs 12 units past the marker's travel at each end: a half of 120 gives a width of
    // 264.
    Node& bar = make.box(parent, "Track", anchor, offset, {2.0f * half + 24.0f, 14.0f});
    ScreenBuilder::image(bar, TRACK, 7.0f, false);
    Node& centre = make.box(bar, "Centre", {0.5f, 0.5f}, {0.0f, 0.0f}, {4.0f, 30.0f});
    ScreenBuilder::image(centre, TEXT, 2.0f, false);
    // Handed back through the reference parameter, because the callers' components need the marker
    // and not the bar.
    marker = &make.box(bar, "Marker", {0.5f, 0.5f}, {0.0f, 0.0f}, {34.0f, 34.0f});
    ScreenBuilder::image(*marker, ACCENT, 17.0f, false);
    if (keys) {
        for (const auto& [key, side] : {std::pair{"W", -1.0f}, std::pair{"I", 1.0f}}) {
            // With a half of 120 the caps are centred at -172 and 172, which leaves 14 units
            // between each cap and the bar's end at 132.
            Node& cap =
                make.box(bar, key, {0.5f, 0.5f}, {side * (half + 52.0f), 0.0f}, {52.0f, 52.0f});
            ScreenBuilder::image(cap, PANEL, 12.0f, false);
            make.label(cap, key, 28.0f, TEXT);
        }
    }
    return bar;
}

}  // namespace

TiltIndicator& buildTiltIndicator(engine::Scene& scene, Node& canvas) {
    constexpr float HALF = 120.0f;
    ScreenBuilder make(scene);
    // Under the catch counter, clear of the ball and the feet at the bottom of the picture.
    Node& panel = make.box(canvas, "TiltIndicator", {0.5f, 1.0f}, {0.0f, -180.0f},
                           {2.0f * HALF + 190.0f, 80.0f});
    ScreenBuilder::image(panel, palette::slate(0.55f), 24.0f, false);
    Node* marker = nullptr;
    track(make, panel, {0.5f, 0.5f}, glm::vec2(0.0f), HALF, true, marker);
    panel.setActive(false);
    // Sits on the canvas and not on the panel, so that hiding the panel does not deactivate the
    // component along with it.
    auto& indicator = canvas.addComponent<TiltIndicator>();
    indicator.panel = &panel;
    indicator.marker = marker;
    // The same constant that sized the track, so the travel matches what is drawn; change both
    // together.
    indicator.travel = HALF;
    return indicator;
}

CalibrationScreen& buildCalibrationScreen(engine::Scene& scene, Node& canvas) {
    ScreenBuilder make(scene);
    Node& screen = make.area(canvas, "CalibrationScreen");
    ScreenBuilder::image(screen, {0.05f, 0.06f, 0.08f, 1.0f});  // the act behind stays still

    Node& title = make.box(screen, "Title", {0.5f, 1.0f}, {0.0f, -170.0f}, {600.0f, 80.0f});
    make.label(title, Keyed{"CALIBRATE"}, 48.0f, TEXT);
    Node& info = make.box(screen, "Description", {0.5f, 0.5f}, {0.0f, 170.0f}, {560.0f, 160.0f});
    // Starts empty; the calibration component receives the pointer below.
    engine::Text& description = make.text(info, "", {.size = 30.0f, .wrap = true});

    Node* marker = nullptr;
    track(make, screen, {0.5f, 0.5f}, {0.0f, -10.0f}, 200.0f, false, marker);

    Node& confirm = make.box(screen, "Confirm", {0.5f, 0.5f}, {0.0f, -190.0f}, {300.0f, 96.0f});
    auto& button = make.button(confirm, Keyed{"CONFIRM"}, 36.0f, {.radius = 22.0f});

    auto& calibration = screen.addComponent<CalibrationScreen>();
    calibration.sphere = marker;
    calibration.description = &description;
    // Half a g of tilt carries the indicator to the end of the track.
    calibration.unitsPerReading = 200.0f / 0.75f;
    // The listener holds a Ref and tests it on each click, so confirm() is called only while the
    // Ref still has a component.
    engine::Ref<CalibrationScreen> self(&calibration);
    button.onClick().addListener([self] {
        if (self) self->confirm();
    });
    screen.setActive(false);
    return calibration;
}

}  // namespace game
