/*
 * Destroys the whole node of a collider that enters the trigger.
 */
#include "presentation/DESTROYER.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"

namespace game {

void DESTROYER::onTriggerEnter(engine::Collider& other) {
    scene().destroy(other.node());
}

}  // namespace game
