#include "scene/EditorFraming.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"
#include "simulation/Juggler.h"

namespace game {

void EditorFraming::lateUpdate() {
    const Juggler* j = GameManager::getJuggler();
    if (!camera || !pages || !j) return;
    const engine::RectTransform* panel = nullptr;
    for (engine::Node* page : pages->children())
        if (page->activeSelf() && page->name() != "DragSurface")
            panel = page->getComponent<engine::RectTransform>();
    if (!panel) return;
    const engine::Input& in = input();
    const glm::vec2 screen(static_cast<float>(in.screenWidth()),
                           static_cast<float>(in.screenHeight()));
    const engine::Rect r = panel->screenRect();
    // The free part of the screen: the larger one above or below the panel when upright,
    // left or right of it when wide.
    const bool upright = screen.y > screen.x;
    glm::vec2 lo(0.0f), hi = screen;
    if (upright) {
        if (screen.y - r.max().y >= r.min.y)
            lo.y = r.max().y;
        else
            hi.y = r.min.y;
    } else {
        if (screen.x - r.max().x > r.min.x)
            lo.x = r.max().x;
        else
            hi.x = r.min.x;
    }
    const glm::vec2 wanted = 0.5f * (lo + hi);
    // The span from the feet to the top of the preview (or of the figure) fills the free
    // height; the camera stands back along its own direction as far as that needs.
    const glm::vec3 feet = j->node().position();
    float highest = feet.y + top;
    if (line && line->node().activeInHierarchy())
        for (const glm::vec3& p : line->worldPositions()) highest = std::max(highest, p.y);
    const glm::vec3 focus(feet.x, 0.5f * (feet.y + highest), feet.z);
    const float tanHalf = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    const float freeHeight = std::max(hi.y - lo.y, 1.0f);
    const float distance = margin * (highest - feet.y) * screen.y / (freeHeight * 2.0f * tanHalf);
    engine::Node& n = camera->node();
    n.setPosition(focus - n.forward() * distance);
    // Then sideways and up or down until the focus sits in the middle of the free part:
    // moving the camera by a pixel's width at that depth moves the picture one pixel.
    const glm::vec3 s = camera->worldToScreenPoint(focus, screen);
    if (s.z <= 0.0f) return;
    const float perPixel = 2.0f * s.z * tanHalf / screen.y;
    const glm::vec2 shift = (wanted - glm::vec2(s)) * perPixel;
    n.setPosition(n.position() - n.right() * shift.x - n.up() * shift.y);
}

}  // namespace game
