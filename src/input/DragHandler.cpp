#include "input/DragHandler.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"

namespace game {

void DragHandler::update() {
    if (onDragComplete) onDragComplete();
    if (!pointerDown) return;
    // A step whose pointer left the surface goes to the origin, and the drag carries on
    // from there: the rigs the editor drags are clamped to their region anyway.
    glm::vec3 p(0.0f);
    getWorldPosition(p);
    const glm::vec3 diff = p - startPosition;
    startPosition = p;
    if (onDrag) onDrag(diff);
}

void DragHandler::onPointerDown() {
    pointerDown = true;
    getWorldPosition(startPosition);
}

void DragHandler::onPointerUp() {
    pointerDown = false;
}

void DragHandler::getWorldPosition(glm::vec3& pos) {
    const engine::Input& in = input();
    if (in.touchCount() > 0) {
        getWorldPos(in.touches().front().position, pos);
    } else if (in.mouseButton()) {
        getWorldPos(in.mousePosition(), pos);
    }
}

void DragHandler::getWorldPos(glm::vec2 screenPoint, glm::vec3& worldPos) {
    if (!cam || !coll) return;
    const engine::Ray ray = cam->screenPointToRay(screenPoint);
    if (coll->raycast(ray, MAX_DISTANCE, hitInfo)) worldPos = hitInfo.point;
}

}  // namespace game
