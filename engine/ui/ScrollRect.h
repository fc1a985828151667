#pragma once

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/Event.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform;

// A view on content larger than itself. Dragging, or the mouse wheel, moves the
// content, which is kept from leaving the viewport. Widgets of the content are hit
// only where the viewport shows them; a press on one that turns into a drag scrolls
// instead of clicking.
class ScrollRect : public PointerTarget {
  public:
    Ref<RectTransform> content;
    // The visible window; the scroll rect's own rectangle when empty.
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    // Canvas units per wheel notch.
    float scrollSensitivity = 40.0f;

    // 0 shows the content's bottom (left) edge, 1 its top (right) edge.
    glm::vec2 normalizedPosition() const;
    void setNormalizedPosition(glm::vec2 p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void setVerticalNormalizedPosition(float y);

    // The viewport in screen pixels.
    Rect viewRect() const;

    Event<glm::vec2>& onValueChanged() { return onValueChanged_; }

    bool wantsDrag() const override { return true; }

  protected:
    void onDrag(const PointerEventData& e) override;
    void onScroll(const PointerEventData& e) override;

  private:
    // Moves the content by `pixels` (clamped) and notifies.
    void moveContent(glm::vec2 pixels);

    Event<glm::vec2> onValueChanged_;
};

}  // namespace engine
