#include "scene/EditorHandMarker.h"

#include <cmath>

#include <glm/glm.hpp>

#include "editor/DynamicRotation.h"
#include "editor/TrickEditor.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Toggle.h"

namespace game {

void EditorHandMarker::lateUpdate() {
    if (!ring) return;
    const TrickEditor* e = editor.get();
    DynamicRotation* rig = e ? e->currentDynamic.get() : nullptr;
    ring->visible = rig && e->currentPage != TrickEditor::MENU && e->isOpen();
    if (!ring->visible) return;
    // On the catch page the other hand catches unless the throwing hand does: the rig's
    // mirrored pose is the one a hand follows then.
    const bool left = e->currentPage == TrickEditor::CATCH && !(e->same && e->same->isOn());
    const MirrorTransform* pose = rig->getHand();
    if (!pose) return;
    const glm::vec3 centre = pose->getPosition(left);
    const std::size_t n = ring->positions.size();
    for (std::size_t i = 0; i < n; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        ring->positions[i] = centre + radius * glm::vec3(std::cos(a), std::sin(a), 0.0f);
    }
}

}  // namespace game
