#include "audience/Tear.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "simulation/Juggler.h"

namespace game {

void Tear::awake() {
    // The juggler's notifications are shared by every character and only ever added to:
    // each tear listens once and answers only while it is active.
    engine::Ref<Tear> self(this);
    Juggler::onCry.emplace_back([self] {
        if (self && self->isActiveAndEnabled()) self->onCry();
    });
    Juggler::onClear.emplace_back([self] {
        if (self && self->isActiveAndEnabled()) self->onClear();
    });
}

void Tear::onCry() {
    // One tear at a time: a second cry before the clear would leave the first behind.
    if (!tearEffect || tear) return;
    engine::Node& copy = scene().instantiate(*tearEffect, &node());
    copy.setLocalPosition(glm::vec3(0.0f));
    copy.setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    copy.setActive(true);
    tear = &copy;
}

void Tear::onClear() {
    if (!tear) return;
    engine::Node* shown = tear.get();
    tear = nullptr;
    // Out of sight now; the object itself goes at the end of the frame.
    shown->setActive(false);
    scene().destroy(*shown);
}

}  // namespace game
