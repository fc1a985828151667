/*
 * Gives a component its enabled state and its way to the scene, which runs through node_ and so
 * needs the component to be attached first.
 */
#include "engine/core/Component.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {

// The enabled flag carries over, but node, cloner and life-cycle flags start afresh, so a copy has
// to be attached itself.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Scene& Component::scene() const {
    return node_->scene();
}
Time& Component::time() const {
    return node_->scene().time();
}
Input& Component::input() const {
    return node_->scene().input();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (node_) node_->scene().componentEnabledChanged(*this);
}

void Component::update() {
    // Clears this pass's bit alone: 7 & ~2 leaves 5.
    passes_ &= static_cast<unsigned char>(~kUpdate);
}
void Component::fixedUpdate() {
    passes_ &= static_cast<unsigned char>(~kFixedUpdate);
}
void Component::lateUpdate() {
    passes_ &= static_cast<unsigned char>(~kLateUpdate);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && node_ && !destroyPending_ && node_->activeInHierarchy();
}

}  // namespace engine
