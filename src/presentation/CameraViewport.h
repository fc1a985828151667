#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

namespace game {

// Shows what a camera sees inside an interface widget: each frame the camera draws into the
// widget's rectangle over the interface, and only while the widget is on show.
class CameraViewport : public engine::Component {
  public:
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::RectTransform> area;

    void lateUpdate() override;
};

}  // namespace game
