#pragma once

#include "engine/ui/PointerTarget.h"

namespace engine {

// Base of the controls that can be switched off. A control that is not interactable
// still catches the pointer (a greyed-out button does not let presses through to what
// lies behind it) but reacts to nothing and calls none of its listeners.
class Selectable : public PointerTarget {
  public:
    bool interactable() const override { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    // Pressed state, for the renderer's tint.
    bool pressed() const { return pressed_; }

  protected:
    void onPointerDown(const PointerEventData&) override { pressed_ = true; }
    void onPointerUp(const PointerEventData&) override { pressed_ = false; }
    void onDisable() override { pressed_ = false; }

  private:
    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace engine
