#pragma once

#include <vector>

#include "customization/CharacterOption.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
}

namespace game {

// Parts that switch on and off independently (hat, glasses, wristbands): bit i of the
// value shows part i, so the arrows walk through every combination.
class SelectBinary : public CharacterOption {
  public:
    std::vector<engine::Ref<engine::Node>> choices;
    engine::Ref<engine::Node> colorButton;  // shown while any part is on

    void next() override;
    void previous() override;
    void setValue(int v) override;
    int getValue() const override { return value_; }
    // A random look picks among the first few combinations only.
    int getCount() const override { return static_cast<int>(choices.size()); }
    // Every combination of the parts: 2 to the power of their number.
    int maxValue() const { return 1 << choices.size(); }

  private:
    void apply();

    int value_ = 0;
};

}  // namespace game
