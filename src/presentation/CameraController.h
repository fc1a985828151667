#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
class Slider;
}  // namespace engine

namespace game {

class Juggler;

// Moves a camera along the line between a low and a high viewpoint as the props fly
// higher, so that the highest throws stay in the frame. Heights past either end carry the
// camera on along the same line.
class CameraController : public engine::Component {
  public:
    engine::Ref<engine::Node> minPosition;  // local position and rotation of the low view
    engine::Ref<engine::Node> maxPosition;  // local position and rotation of the high view
    // Metres above the juggler's feet: the tops of the throws the two views frame. Throw
    // heights below minHeight count as minHeight.
    float maxHeight = 4.0f;
    float minHeight = 1.0f;
    engine::Ref<engine::Node> camTransform;

    void onEnable() override;
    // Follows the height slider while the player drags it.
    void lateUpdate() override;

    // `height`: the throw height above the juggler's hands, metres.
    void setHeight(float height);
    void setHeight(const engine::Slider& slider);
    // Back to the act's framing at the height slider's value, wherever a screen that frames
    // the character its own way (customisation, the trick editor) left the camera.
    void reframe();

  private:
    engine::Ref<Juggler> juggler;
    float followed_ = -1.0f;  // the slider value last followed
};

}  // namespace game
