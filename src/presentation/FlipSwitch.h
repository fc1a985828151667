#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

namespace game {

// A switch that flips when a press on it ends, on it or by sliding off it. Its
// animation follows the "On" parameter.
class FlipSwitch : public engine::Component {
  public:
    engine::Ref<engine::Animator> animator;  // on the switch's own node
    std::function<void(bool)> onFlipped;     // may be empty

    void awake() override;
    void onEnable() override;

    bool isOn() const { return flipValue_; }
    void setOn(bool on);

    void onPointerDown();
    void onPointerUp();
    void onPointerExit();
    bool isDown() const { return isDown_; }

  private:
    void showValue();
    void release();

    bool flipValue_ = false;
    bool isDown_ = false;
};

}  // namespace game
