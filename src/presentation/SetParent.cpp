/*
 * Runs two independent steps on creation: without a parent the node may still be switched off.
 */
#include "presentation/SetParent.h"

#include "engine/core/Node.h"

namespace game {

void SetParent::awake() {
    if (parent) node().setParent(parent.get(), worldPositionStays);
    if (inActivate) node().setActive(false);
}

}  // namespace game
