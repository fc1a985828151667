/*
 * Delivers each pointer event in two stages: the widget's own virtual handler first, then, for
 * down, up, click and exit, the listeners. Enter, drags and scrolls have no listener list and end
 * at the handler.
 */
#include "engine/ui/PointerTarget.h"

namespace engine {

void PointerTarget::sendPointerDown(const PointerEventData& e) {
    // Checked once, before the handler, so a handler that turns the target off does not silence
    // its listeners.
    if (!receiving()) return;
    onPointerDown(e);
    pointerDown_.invoke(e);
}

void PointerTarget::sendPointerUp(const PointerEventData& e) {
    // A control switched off while pressed still hears the release, so it does not stay
    // pressed; its listeners do not.
    if (!isActiveAndEnabled()) return;
    onPointerUp(e);
    // Read after the handler, whose changes to the state therefore count.
    if (interactable()) pointerUp_.invoke(e);
}

void PointerTarget::sendPointerClick(const PointerEventData& e) {
    if (!receiving()) return;
    onPointerClick(e);
    pointerClick_.invoke(e);
}

void PointerTarget::sendPointerEnter(const PointerEventData& e) {
    if (receiving()) onPointerEnter(e);
}

void PointerTarget::sendPointerExit(const PointerEventData& e) {
    if (!receiving()) return;
    onPointerExit(e);
    pointerExit_.invoke(e);
}

void PointerTarget::sendBeginDrag(const PointerEventData& e) {
    if (receiving()) onBeginDrag(e);
}

void PointerTarget::sendDrag(const PointerEventData& e) {
    if (receiving()) onDrag(e);
}

void PointerTarget::sendEndDrag(const PointerEventData& e) {
    if (receiving()) onEndDrag(e);
}

void PointerTarget::sendScroll(const PointerEventData& e) {
    if (receiving()) onScroll(e);
}

}  // namespace engine
