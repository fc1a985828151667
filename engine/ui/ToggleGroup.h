#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Toggle;

// Keeps at most one of its toggles on (exactly one unless allowSwitchOff).
class ToggleGroup : public Component {
  public:
    bool allowSwitchOff = false;

    // The toggle that is on, or nullptr.
    Toggle* activeToggle() const;
    bool anyTogglesOn() const { return activeToggle() != nullptr; }
    // Whether a member other than `t` is on.
    bool anyOtherToggleOn(const Toggle& t) const;
    void setAllTogglesOff();

    // --- used by Toggle ---
    void registerToggle(Toggle& t);
    void unregisterToggle(Toggle& t);
    // `t` is being switched on: switch every other member off.
    void notifyToggleOn(Toggle& t);

  private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
