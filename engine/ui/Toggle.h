#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class ToggleGroup;

// An on/off switch flipped by a click. onValueChanged fires once per actual change.
class Toggle : public Selectable {
  public:
    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    // The check mark: enabled exactly while the toggle is on.
    Ref<Graphic> graphic;

    ToggleGroup* group() const;
    void setGroup(ToggleGroup* group);

    Event<bool>& onValueChanged() { return onValueChanged_; }

  protected:
    void onEnable() override;
    void onDisable() override;
    void onPointerClick(const PointerEventData& e) override;

  private:
    void set(bool on, bool notify);
    void showGraphic();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
    Event<bool> onValueChanged_;
};

}  // namespace engine
