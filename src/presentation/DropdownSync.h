#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Dropdown;
}

namespace game {

// Keeps a drop-down list in step with a partner: when it becomes active it takes the
// partner's choice, shifted by `offset`.
class DropdownSync : public engine::Component {
  public:
    bool ignoreDefault = false;  // a list at its first entry keeps it
    engine::Ref<DropdownSync> otherDropdownSync;
    int offset = 0;
    engine::Ref<engine::Dropdown> dropdown;       // on the same node
    engine::Ref<engine::Dropdown> otherDropdown;  // on the partner's node

    void onEnable() override;
    // The index this list takes from its partner; -1 when it keeps its own.
    int syncedIndex() const;
};

}  // namespace game
