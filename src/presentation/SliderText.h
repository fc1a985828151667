#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace game {

// A label that shows its slider's value to a tenth in the device's number format ("2",
// "1.5" or "1,5").
class SliderText : public engine::Component {
  public:
    engine::Ref<engine::Slider> slider;  // found among the parents
    engine::Ref<engine::Text> value;     // found on the label's own node
    std::string unit;                    // after the number ("1.5 m"); scene setting

    void onEnable() override;
    void onValueChanged();

    // The value rounded to the nearest tenth, halves to even, without a trailing zero,
    // with the device's decimal separator or the one given.
    static std::string format(float v);
    static std::string format(float v, char separator);

  private:
    bool subscribed_ = false;
};

}  // namespace game
