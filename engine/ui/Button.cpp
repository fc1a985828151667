/*
 * Turns a click delivered to the button into a call of its listeners.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::onPointerClick(const PointerEventData&) {
    onClick_.invoke();
}

}  // namespace engine
