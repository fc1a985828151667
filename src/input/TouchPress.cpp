#include "input/TouchPress.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/PointerTarget.h"
#include "game/GameManager.h"
#include "input/ActInput.h"

namespace game {

void TouchPress::awake() {
    auto* target = node().getComponent<engine::PointerTarget>();
    if (!target) {
        engine::log::error("TouchPress: no pointer target on " + node().path());
        return;
    }
    engine::Ref<TouchPress> self(this);
    target->addPointerDownListener([self](const engine::PointerEventData&) {
        if (self) self->OnPointerDownDelegate();
    });
}

void TouchPress::OnPointerDownDelegate() {
    float pressure = defaultPressure;
    const engine::Input& in = input();
    if (in.touchPressureSupported() && in.touchCount() > 0) {
        const engine::Touch t = getLatestTouch();
        if (t.maximumPossiblePressure > 0.0f) pressure = t.pressure / t.maximumPossiblePressure;
    }
    if (!GameManager::getJuggler()) return;
    ActInput& act = ActInput::of(scene());
    act.throwObject(left, action, pressure);
    // A click let go in the frame of its press: its release may have been read before this
    // press reached the zone, and the hand must not wait for it in its throw.
    if (in.mouseButtonDown() && in.mouseButtonUp() && !in.mouseButton()) act.touchUp(left);
}

engine::Touch TouchPress::getLatestTouch() const {
    const auto& touches = input().touches();
    return touches.empty() ? engine::Touch{} : touches.back();
}

}  // namespace game
