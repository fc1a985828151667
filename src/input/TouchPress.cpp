#include "input/TouchPress.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/PointerTarget.h"
#include "game/GameManager.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"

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
    Juggler* juggler = GameManager::getJuggler();
    if (!juggler) return;
    JuggleHand* hand = juggler->getHand(left);
    if (!hand) return;
    hand->throwObject(action, pressure);
    // A click let go in the frame of its press: its release may have been read before this
    // press reached the zone, and the hand must not wait for it in its throw.
    if (in.mouseButtonDown() && in.mouseButtonUp() && !in.mouseButton()) hand->touchUp();
}

engine::Touch TouchPress::getLatestTouch() const {
    const auto& touches = input().touches();
    return touches.empty() ? engine::Touch{} : touches.back();
}

}  // namespace game
