/*
 * Each frame, takes the first area on show and turns its screen rectangle into the camera's
 * viewport, in fractions of the screen.
 */
#include "presentation/CameraViewport.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace game {

void CameraViewport::lateUpdate() {
    if (!camera) return;
    const engine::RectTransform* area = nullptr;
    for (const auto& a : areas)
        if (a && a->node().activeInHierarchy() && !area) area = a.get();
    camera->overlay = true;
    camera->setEnabled(area != nullptr);
    if (!area) return;
    const glm::vec2 screen(static_cast<float>(input().screenWidth()),
                           static_cast<float>(input().screenHeight()));
    // Guards the divisions below against a zero size.
    if (screen.x <= 0.0f || screen.y <= 0.0f) return;
    const engine::Rect r = area->screenRect(screen);
    // An area 480 wide starting at x 960 on a 1920 screen gives 0.5 and 0.25.
    camera->viewport = {r.min / screen, r.size / screen};
}

}  // namespace game
