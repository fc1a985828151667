/*
 * Passes a prop that enters the trigger to onCatchTriggered, together with the grip's node, once
 * its tag, owner and direction of travel have been checked.
 */
#include "simulation/Grip.h"

#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "simulation/JugglerObject.h"

namespace game {

void Grip::awake() {
    gripTransform = &node();
}

void Grip::onTriggerEnter(engine::Collider& other) {
    if (!onCatchTriggered || !other.node().compareTag(colliderTag)) return;
    JugglerObject* jo = other.node().getComponentInParent<JugglerObject>(true);
    if (!jo || !jo->rb) return;
    // A prop that is rising or level is ignored, so one just thrown is not caught again on its way
    // up.
    if (jo->rb->velocity().y >= 0.0f) return;
    onCatchTriggered(*jo, gripTransform ? *gripTransform : node());
}

}  // namespace game
