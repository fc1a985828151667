/*
 * Holds the list of member toggles and switches them off through their own setIsOn, so their
 * listeners fire. Empty refs are skipped, and dropped at the next unregisterToggle. Activity
 * counts too: a disabled toggle is never reported as on.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

Toggle* ToggleGroup::activeToggle() const {
    for (const auto& t : toggles_)
        if (t && t->isOn() && t->isActiveAndEnabled()) return t.get();
    return nullptr;
}

bool ToggleGroup::anyOtherToggleOn(const Toggle& t) const {
    for (const auto& r : toggles_)
        if (r && r.get() != &t && r->isOn() && r->isActiveAndEnabled()) return true;
    return false;
}

void ToggleGroup::setAllTogglesOff() {
    const bool keep = allowSwitchOff;
    // Without this, the last toggle on would refuse to switch off.
    allowSwitchOff = true;
    for (const auto& t : std::vector<Ref<Toggle>>(toggles_))
        if (t) t->setIsOn(false);
    allowSwitchOff = keep;
}

void ToggleGroup::registerToggle(Toggle& t) {
    for (const auto& r : toggles_)
        if (r == &t) return;
    toggles_.emplace_back(&t);
}

void ToggleGroup::unregisterToggle(Toggle& t) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r == &t; });
}

void ToggleGroup::notifyToggleOn(Toggle& t) {
    // Iterates over a copy, since a listener may register or unregister toggles and so change
    // toggles_ during the loop.
    for (const auto& r : std::vector<Ref<Toggle>>(toggles_)) {
        if (!r || r == &t) continue;
        r->setIsOn(false);
    }
}

}  // namespace engine
