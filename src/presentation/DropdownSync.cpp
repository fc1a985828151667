/*
 * On enabling, looks up both drop-downs and copies the partner's index, shifted by the offset,
 * into this one.
 */
#include "presentation/DropdownSync.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/Dropdown.h"

namespace game {

int DropdownSync::syncedIndex() const {
    if (!dropdown || !otherDropdown) return -1;
    if (ignoreDefault && dropdown->value() == 0) return -1;
    if (otherDropdownSync && otherDropdownSync->ignoreDefault && otherDropdown->value() == 0)
        return -1;
    // A partner at 1 with offset -2 sums to -1, which would mean "keep"; the clamp selects entry 0
    // instead.
    return std::max(0, offset + otherDropdown->value());
}

void DropdownSync::onEnable() {
    dropdown = node().getComponent<engine::Dropdown>();
    if (otherDropdownSync)
        otherDropdown = otherDropdownSync->node().getComponent<engine::Dropdown>();
    const int index = syncedIndex();
    if (index >= 0) dropdown->setValue(index);
}

}  // namespace game
