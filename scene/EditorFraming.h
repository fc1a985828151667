#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class LineRenderer;
class Node;
}  // namespace engine

namespace game {

// Frames the character and the previewed flight in the part of the screen a side panel
// (the editor's, the Siteswap screen's) leaves free: the larger part above or below it on an
// upright phone, left or right of it on a wide window. The camera keeps its direction; it
// stands back as far as the feet-to-apex span needs.
class EditorFraming : public engine::Component {
  public:
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::Node> pages;         // one child per page; the active one is the panel
    engine::Ref<engine::LineRenderer> line;  // the flight preview, framed while it shows
    float top = 2.0f;      // metres above the feet framed without a preview (head and hands)
    float margin = 1.15f;  // room around the framed span

    void lateUpdate() override;
};

}  // namespace game
