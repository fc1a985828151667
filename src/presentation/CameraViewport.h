#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

namespace game {

// Shows what a camera sees inside an interface widget: each frame the camera draws into the
// widget's rectangle over the interface, and only while the widget is on show. A camera
// offered by several screens (never on show together) draws into the first one on show.
class CameraViewport : public engine::Component {
  public:
    engine::Ref<engine::Camera> camera;
    std::vector<engine::Ref<engine::RectTransform>> areas;

    void lateUpdate() override;
};

}  // namespace game
