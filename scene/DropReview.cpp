/*
 * Draws the explanation of a drop, part in the world and part on the screen. The flight path and a
 * ring round the fallen prop become line renderers in the scene, while the cause and the timeline
 * become nodes on the canvas passed in. Everything is read once from the finished analysis, so the
 * picture stands still after it is built.
 */
#include "scene/DropReview.h"

#include <cmath>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "scene/ScreenBuilder.h"
#include "simulation/Juggler.h"
#include "simulation/JugglerObject.h"

namespace game {
namespace {

const glm::vec4 PATH{1.0f, 0.78f, 0.2f, 1.0f};
const glm::vec4 ON_BEAT{0.35f, 0.85f, 0.45f, 1.0f};
const glm::vec4 EARLY{0.35f, 0.6f, 1.0f, 1.0f};
const glm::vec4 LATE{1.0f, 0.55f, 0.2f, 1.0f};

void drawPath(engine::Scene& scene, const ActAnalysis& analysis) {
    engine::Node& n = scene.createNode("DropPath");
    auto& path = n.addComponent<engine::LineRenderer>();
    path.positions = analysis.path();
    path.width = 0.025f;
    path.color = PATH;
    // The ring round the prop where it is now, facing the audience.
    const Juggler* juggler = GameManager::getJuggler();
    // With no juggler, or no prop at the analysed index, the path is still drawn and just the ring
    // is left out.
    const JugglerObject* prop = juggler ? juggler->getObject(analysis.droppedProp()) : nullptr;
    if (!prop) return;
    engine::Node& r = scene.createNode("DropRing");
    auto& ring = r.addComponent<engine::LineRenderer>();
    ring.loop = true;
    ring.width = 0.02f;
    ring.color = PATH;
    const glm::vec3 centre = prop->transform().position();
    // The points lie in the x-y plane; the loop flag joins the last to the first, so no closing
    // point is added.
    for (int i = 0; i < 32; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 32.0f;
        ring.positions.push_back(centre + glm::vec3(std::cos(a), std::sin(a), 0.0f) * 0.14f);
    }
}

void drawTimeline(ScreenBuilder& make, engine::Node& panel, const ActAnalysis& analysis,
                  double seconds) {
    // The window ends at the drop: with `seconds` at 20 it starts at 14, and a throw at 17 gets x
    // = 3 / 6 = 0.5, the middle of the track.
    const double from = seconds - DropReview::TIMELINE_SECONDS;
    ScreenBuilder::image(make.area(panel, "Track", {0.0f, 0.45f}, {1.0f, 0.55f}),
                         glm::vec4(1.0f, 1.0f, 1.0f, 0.35f), 0.0f, false);
    const auto& throws = analysis.throws();
    for (std::size_t i = 0; i < throws.size(); ++i) {
        const ActAnalysis::Throw& t = throws[i];
        // Skipping throws outside the window also keeps x between 0 and 1, so no mark leaves the
        // track.
        if (t.seconds < from || t.seconds > seconds) continue;
        const float x = static_cast<float>((t.seconds - from) / DropReview::TIMELINE_SECONDS);
        // Compared as int, so a negative culprit matches no throw and leaves the marks all short.
        const bool culprit = static_cast<int>(i) == analysis.culprit();
        const glm::vec4 colour = t.timing == ActAnalysis::Timing::LATE    ? LATE
                                 : t.timing == ActAnalysis::Timing::EARLY ? EARLY
                                                                          : ON_BEAT;
        engine::Node& mark = make.box(panel, "Throw" + std::to_string(i), {x, 0.5f}, {0.0f, 0.0f},
                                      {culprit ? 14.0f : 8.0f, culprit ? 40.0f : 22.0f});
        ScreenBuilder::image(mark, colour, 2.0f, false);
    }
}

}  // namespace

void DropReview::show(engine::Scene& scene, engine::Node& canvas, const ActAnalysis& analysis,
                      double seconds) {
    drawPath(scene, analysis);
    ScreenBuilder make(scene);
    engine::Node& root = make.area(canvas, "DropReview");
    engine::Node& line = make.pinned(root, "Cause", {0.5f, 1.0f}, {0.0f, -130.0f}, {900.0f, 48.0f});
    ScreenBuilder::image(line, glm::vec4(0.1f, 0.1f, 0.14f, 0.8f), 12.0f, false);
    make.label(line, analysis.cause(), 24.0f, glm::vec4(1.0f));
    engine::Node& timeline =
        make.pinned(root, "Timeline", {0.5f, 0.0f}, {0.0f, 120.0f}, {700.0f, 44.0f});
    drawTimeline(make, timeline, analysis, seconds);
}

}  // namespace game
