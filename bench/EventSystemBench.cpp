// One frame of the pointer event system over a busy screen: a level list of 120 buttons
// with captions in a scroll view, under a game layer, while the mouse moves (every move
// hit-tests the whole tree).
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace {

// Builds a scrolling level list under a canvas and times whole scene frames while the mouse sweeps
// across it. widget() anchors and pivots each node at the top centre of its parent, so a negative
// y runs down from the parent's top edge. One frame and the mouse press come before the timed
// loop, and no release follows, so each measured frame handles a move with the button held.
engine::Node& widget(engine::Scene& scene, engine::Node& parent, const std::string& name,
                     glm::vec2 pos, glm::vec2 size) {
    engine::Node& n = scene.createNode(name, &parent);
    auto& rt = n.addComponent<engine::RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = glm::vec2(0.5f, 1.0f);
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    n.addComponent<engine::Image>();
    return n;
}

void BM_EventSystemFrame(benchmark::State& state) {
    engine::Scene scene;
    scene.input().setScreenSize(720, 1280);
    scene.createNode("EventSystem").addComponent<engine::EventSystem>();
    engine::Node& canvas = scene.createNode("Canvas");
    canvas.addComponent<engine::RectTransform>();
    canvas.addComponent<engine::Canvas>().referenceResolution = {720, 1280};
    engine::Node& view = widget(scene, canvas, "Levels", {0, -100}, {600, 1000});
    auto& scroll = view.addComponent<engine::ScrollRect>();
    engine::Node& content = scene.createNode("Content", &view);
    auto& contentRect = content.addComponent<engine::RectTransform>();
    contentRect.anchorMin = {0, 1};
    contentRect.anchorMax = {1, 1};
    contentRect.pivot = {0.5f, 1};
    // With x anchors 0 and 1 a width delta of 0 takes the view's full width; the y anchors
    // coincide, so the height is 4000: 120 buttons in 40 rows of three, 100 apart.
    contentRect.sizeDelta = {0, 40 * 100};
    scroll.content = &contentRect;
    for (int i = 0; i < 120; ++i) {
        // i % 3 picks the column and i / 3 the row: button 4 lands at x = 0, y = -100.
        engine::Node& b = widget(
            scene, content, "Level" + std::to_string(i),
            {-150.0f + 150.0f * static_cast<float>(i % 3), -100.0f * static_cast<float>(i / 3)},
            {140, 90});
        b.addComponent<engine::Button>();
        engine::Node& label = widget(scene, b, "Label", {0, 0}, {120, 60});
        label.addComponent<engine::Text>().text = std::to_string(i + 1);
    }
    for (int i = 0; i < 6; ++i)
        widget(scene, canvas, "Zone" + std::to_string(i), {0, -1000}, {200, 200});
    scene.frame(0.016);
    scene.input().pressMouse();
    float x = 0.0f;
    for (auto _ : state) {
        // x runs 3, 6, ... 702 and then returns to 0, so the pointer changes place every frame and
        // stays within the 720 wide screen.
        x = x > 700.0f ? 0.0f : x + 3.0f;
        scene.input().setMousePosition({x, 640.0f});
        scene.frame(0.016);
    }
}
BENCHMARK(BM_EventSystemFrame);

}  // namespace
