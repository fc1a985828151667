#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Event.h"

namespace engine {
class Text;
}

namespace game {

// A bounded whole number stepped with two arrows and shown in a label.
class SelectValue : public engine::Component {
  public:
    int min = 0;
    int max = 10;
    engine::Ref<engine::Text> text;  // the first text among the children when not set

    void awake() override;
    void onEnable() override;

    // Past the end the value wraps round to the other end.
    void next();
    void previous();
    // Clamped to min..max.
    void setValue(int v);
    int getValue() const { return value_; }

    // Fires after every change made through next, previous or setValue.
    engine::Event<int>& onValueChanged() { return onValueChanged_; }

  private:
    void refresh();

    int value_ = 0;
    engine::Event<int> onValueChanged_;
};

}  // namespace game
