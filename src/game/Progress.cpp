/*
 * Looks up a toggle among the children on waking and switches it off; without one, setCompleted
 * does nothing.
 */
#include "game/Progress.h"

#include "engine/core/Node.h"
#include "engine/ui/Toggle.h"

namespace game {

void Progress::awake() {
    toggle = node().getComponentInChildren<engine::Toggle>(true);
    setCompleted(false);
}

void Progress::setCompleted(bool completed) {
    if (toggle) toggle->setIsOn(completed);
}

}  // namespace game
