/*
 * A press arms the switch; the release or exit that follows flips the value, then tells the
 * animator and the callback.
 */
#include "presentation/FlipSwitch.h"

#include "engine/animation/Animator.h"
#include "engine/core/Node.h"

namespace game {

void FlipSwitch::awake() {
    if (!animator) animator = node().getComponent<engine::Animator>();
}

void FlipSwitch::onEnable() {
    // showValue skips an inactive animator, so a value set in the meantime is sent again here.
    showValue();
}

void FlipSwitch::showValue() {
    if (animator && animator->isActiveAndEnabled()) animator->setBool("On", flipValue_);
}

void FlipSwitch::setOn(bool on) {
    if (on == flipValue_) return;
    flipValue_ = on;
    showValue();
    if (onFlipped) onFlipped(on);
}

void FlipSwitch::onPointerDown() {
    isDown_ = true;
}

void FlipSwitch::release() {
    // Sliding off and then lifting can report both events; only the first finds the flag set.
    if (!isDown_) return;
    isDown_ = false;
    setOn(!flipValue_);
}

void FlipSwitch::onPointerUp() {
    release();
}

void FlipSwitch::onPointerExit() {
    release();
}

}  // namespace game
