#pragma once

#include <vector>

#include "customization/CharacterOption.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
}

namespace game {

// Exactly one of several objects shown (hair styles, hats); an empty entry shows none.
class SelectObject : public CharacterOption {
  public:
    std::vector<engine::Ref<engine::Node>> choices;

    void next() override;
    void previous() override;
    void setValue(int v) override;
    int getValue() const override { return current_; }
    int getCount() const override { return static_cast<int>(choices.size()); }

  private:
    void switchTo(int index);
    void setShown(int index, bool shown);

    int current_ = 0;
};

}  // namespace game
