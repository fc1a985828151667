#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
}

namespace game {

// An on/off switch drawn by two images, one for each state.
class MyToggle : public engine::Component {
  public:
    engine::Ref<engine::Node> onImage;
    engine::Ref<engine::Node> offImage;

    void start() override { setOn(false); }
    bool isOn() const { return on_; }
    void setOn(bool on);
    void toggle() { setOn(!on_); }

  private:
    bool on_ = false;
};

}  // namespace game
