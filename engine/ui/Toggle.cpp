/*
 * Keeps a switch's state, its graphic and its group in step. Clicks and both setters meet in set,
 * where a group that must keep one toggle on can refuse a switch-off. The toggle joins the group's
 * list in onEnable or setGroup and leaves it in onDisable.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

ToggleGroup* Toggle::group() const {
    return group_.get();
}

void Toggle::set(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* g = group_.get();
    // The last toggle on in a group that must keep one stays on.
    if (!on && g && !g->allowSwitchOff && isActiveAndEnabled() && !g->anyOtherToggleOn(*this))
        return;
    // Stored before the group is told: the other members ask anyOtherToggleOn before switching
    // off, and must find this one on.
    isOn_ = on;
    showGraphic();
    if (on && g) g->notifyToggleOn(*this);
    if (notify) onValueChanged_.invoke(isOn_);
}

void Toggle::setIsOn(bool on) {
    set(on, true);
}
void Toggle::setIsOnWithoutNotify(bool on) {
    set(on, false);
}

void Toggle::setGroup(ToggleGroup* group) {
    if (group_.get() == group) return;
    if (ToggleGroup* old = group_.get()) old->unregisterToggle(*this);
    group_ = group;
    if (group && isActiveAndEnabled()) {
        // Registered before notifyToggleOn, because that check searches only the group's list.
        group->registerToggle(*this);
        if (isOn_) group->notifyToggleOn(*this);
    }
}

void Toggle::onEnable() {
    if (ToggleGroup* g = group_.get()) {
        g->registerToggle(*this);
        if (isOn_) g->notifyToggleOn(*this);
    }
    showGraphic();
}

void Toggle::onDisable() {
    Selectable::onDisable();
    if (ToggleGroup* g = group_.get()) g->unregisterToggle(*this);
}

void Toggle::onPointerClick(const PointerEventData&) {
    setIsOn(!isOn_);
}

void Toggle::showGraphic() {
    if (Graphic* g = graphic.get()) g->setEnabled(isOn_);
}

}  // namespace engine
