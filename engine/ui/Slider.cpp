/*
 * Turns pointer positions and direct calls into one stored value and shows it by moving anchors.
 * After construction, value_ is written only in set, which clamps, compares, stores, lays out and
 * then fires the event, in that order. Pointer input becomes a fraction of the handle area and
 * reaches set through setNormalizedValue.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::clampValue(float v) const {
    v = glm::clamp(v, minValue_, maxValue_);
    // std::round takes halves away from zero, so 2.5 becomes 3.
    if (wholeNumbers_) v = std::round(v);
    return v;
}

void Slider::set(float v, bool notify) {
    const float next = clampValue(v);
    // With whole numbers, moving from 2.1 to 2.4 gives 2 both times, so the call ends here and
    // listeners hear nothing.
    if (next == value_) return;
    value_ = next;
    updateVisuals();
    if (notify) onValueChanged_.invoke(value_);
}

void Slider::setValue(float v) {
    set(v, true);
}
void Slider::setValueWithoutNotify(float v) {
    set(v, false);
}

void Slider::setMinValue(float v) {
    minValue_ = v;
    if (maxValue_ < minValue_) maxValue_ = minValue_;
    set(value_, true);
    // set returns early when the value still fits, yet its place has moved: 5 in 0..10 sits at
    // 0.5, but at 0.375 once the minimum is 2.
    updateVisuals();
}

void Slider::setMaxValue(float v) {
    maxValue_ = v;
    if (minValue_ > maxValue_) minValue_ = maxValue_;
    set(value_, true);
    updateVisuals();
}

void Slider::setWholeNumbers(bool on) {
    wholeNumbers_ = on;
    set(value_, true);
}

float Slider::normalizedValue() const {
    if (maxValue_ <= minValue_) return 0.0f;
    return (value_ - minValue_) / (maxValue_ - minValue_);
}

void Slider::setNormalizedValue(float t) {
    setValue(minValue_ + glm::clamp(t, 0.0f, 1.0f) * (maxValue_ - minValue_));
}

void Slider::updateVisuals() {
    const bool horizontalAxis =
        direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reversed =
        direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = horizontalAxis ? 0 : 1;
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin = glm::vec2(0.0f);
        fill->anchorMax = glm::vec2(1.0f);
        // For t = 0.25, LeftToRight fills 0 to 0.25 and RightToLeft fills 0.75 to 1; the other
        // axis keeps its full 0 to 1.
        fill->anchorMin[axis] = reversed ? 1.0f - t : 0.0f;
        fill->anchorMax[axis] = reversed ? 1.0f : t;
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin = glm::vec2(0.0f);
        handle->anchorMax = glm::vec2(1.0f);
        handle->anchorMin[axis] = handle->anchorMax[axis] = reversed ? 1.0f - t : t;
    }
}

void Slider::onPointerDown(const PointerEventData& e) {
    Selectable::onPointerDown(e);
    followPointer(e);
}

void Slider::onDrag(const PointerEventData& e) {
    followPointer(e);
}

void Slider::followPointer(const PointerEventData& e) {
    const RectTransform* area = handleArea.get();
    if (!area) area = node().getComponent<RectTransform>();
    if (!area) return;
    const Rect r = area->screenRect();
    const bool horizontalAxis =
        direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const float extent = horizontalAxis ? r.width() : r.height();
    if (extent <= 0.0f) return;
    float t =
        horizontalAxis ? (e.position.x - r.min.x) / extent : (e.position.y - r.min.y) / extent;
    // So far t runs from the left or bottom edge: 150 of 200 pixels is 0.75, which RightToLeft
    // turns into 0.25. A pointer outside the area is clamped in setNormalizedValue.
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1.0f - t;
    setNormalizedValue(t);
}

}  // namespace engine
