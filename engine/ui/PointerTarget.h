#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/Event.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

// A component that receives pointer events from the EventSystem. The event goes to the
// node hit by the pointer or, when that node has no target, to the nearest ancestor with
// one; every enabled target on that node receives it.
//
// Listeners added here run after the widget's own handling, in subscription order, and
// only while the target is interactable.
class PointerTarget : public Component {
  public:
    using PointerEvent = Event<const PointerEventData&>;

    virtual bool interactable() const { return true; }
    // A drag from this target is followed from the press on (a slider) instead of after
    // the pointer has travelled the drag threshold (a scroll view).
    virtual bool dragsImmediately() const { return false; }
    virtual bool wantsDrag() const { return false; }

    PointerEvent::ListenerId addPointerDownListener(
        std::function<void(const PointerEventData&)> f) {
        return pointerDown_.addListener(std::move(f));
    }
    PointerEvent::ListenerId addPointerUpListener(std::function<void(const PointerEventData&)> f) {
        return pointerUp_.addListener(std::move(f));
    }
    PointerEvent::ListenerId addPointerClickListener(
        std::function<void(const PointerEventData&)> f) {
        return pointerClick_.addListener(std::move(f));
    }
    PointerEvent::ListenerId addPointerExitListener(
        std::function<void(const PointerEventData&)> f) {
        return pointerExit_.addListener(std::move(f));
    }
    PointerEvent& onPointerDownEvent() { return pointerDown_; }
    PointerEvent& onPointerUpEvent() { return pointerUp_; }
    PointerEvent& onPointerClickEvent() { return pointerClick_; }
    PointerEvent& onPointerExitEvent() { return pointerExit_; }

    // --- called by the EventSystem ---
    void sendPointerDown(const PointerEventData& e);
    void sendPointerUp(const PointerEventData& e);
    void sendPointerClick(const PointerEventData& e);
    void sendPointerEnter(const PointerEventData& e);
    void sendPointerExit(const PointerEventData& e);
    void sendBeginDrag(const PointerEventData& e);
    void sendDrag(const PointerEventData& e);
    void sendEndDrag(const PointerEventData& e);
    void sendScroll(const PointerEventData& e);

    // Pointer-selection, for widgets that keep a focus (the input field).
    virtual void onSelect() {}
    virtual void onDeselect() {}

  protected:
    // The widget's own handling; called only while interactable.
    virtual void onPointerDown(const PointerEventData&) {}
    virtual void onPointerUp(const PointerEventData&) {}
    virtual void onPointerClick(const PointerEventData&) {}
    virtual void onPointerEnter(const PointerEventData&) {}
    virtual void onPointerExit(const PointerEventData&) {}
    virtual void onBeginDrag(const PointerEventData&) {}
    virtual void onDrag(const PointerEventData&) {}
    virtual void onEndDrag(const PointerEventData&) {}
    virtual void onScroll(const PointerEventData&) {}

  private:
    bool receiving() const { return isActiveAndEnabled() && interactable(); }

    PointerEvent pointerDown_;
    PointerEvent pointerUp_;
    PointerEvent pointerClick_;
    PointerEvent pointerExit_;
};

}  // namespace engine
