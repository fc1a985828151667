/*
 * Polls the toggle instead of listening to it, and sets the knob's anchors to match.
 */
#include "presentation/SwitchKnob.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

namespace game {

void SwitchKnob::place() {
    if (!toggle || !knob) return;
    const bool on = toggle->isOn();
    // The two places mirror each other about the middle.
    knob->setAnchors({on ? 0.56f : 0.06f, 0.14f}, {on ? 0.94f : 0.44f, 0.86f});
}

}  // namespace game
