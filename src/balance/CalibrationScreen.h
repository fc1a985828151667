#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace game {

// The calibration screen: the player holds the phone as they like to play and confirms;
// that reading becomes the rest value, the new upright. While it shows, an indicator
// slides sideways with the averaged reading so the player sees the tilt settle.
class CalibrationScreen : public engine::Component {
  public:
    engine::Ref<engine::Node> sphere;       // the indicator that slides sideways
    engine::Ref<engine::Text> description;  // the instruction text
    // Canvas units per unit of the indicator's travel, which is 1.5 per g of reading.
    float unitsPerReading = 100.0f;

    void onEnable() override;
    void update() override;

    // Opens the screen; the back action closes it.
    void open();
    void close();
    // The confirm button: the averaged reading becomes the rest value.
    void confirm();
};

}  // namespace game
