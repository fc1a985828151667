#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class LineRenderer;
}

namespace game {

class TrickEditor;

// A ring round the hand that the finger moves on the editor's current page, so that the
// player sees at once what a drag will move.
class EditorHandMarker : public engine::Component {
  public:
    engine::Ref<TrickEditor> editor;
    engine::Ref<engine::LineRenderer> ring;  // a closed loop of points, drawn in world space
    float radius = 0.1f;                     // metres

    void lateUpdate() override;
};

}  // namespace game
