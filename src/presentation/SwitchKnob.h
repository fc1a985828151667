#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
class Toggle;
}  // namespace engine

namespace game {

// The knob of an on/off switch: left while off, right while on, whichever way the switch was
// set (by the player, or quietly from the saved settings).
class SwitchKnob : public engine::Component {
  public:
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::RectTransform> knob;

    void onEnable() override { place(); }
    void lateUpdate() override { place(); }

  private:
    void place();
};

}  // namespace game
