#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

// A value between minValue and maxValue, set by pressing and dragging along the
// slider's rectangle. onValueChanged fires once per actual change.
class Slider : public Selectable {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Direction direction = Direction::LeftToRight;

    float value() const { return value_; }
    // Clamped to the range (and rounded for whole numbers); fires onValueChanged when
    // the stored value changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    void setMinValue(float v);
    void setMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool on);
    // 0..1 along the range.
    float normalizedValue() const;
    void setNormalizedValue(float t);

    Event<float>& onValueChanged() { return onValueChanged_; }

    // The area the pointer moves the handle in; the slider's own rectangle when empty.
    Ref<RectTransform> handleArea;
    // Optional parts the slider lays out to show its value: the fill stretches from the
    // start to the value, the handle sits at the value (both through their anchors).
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    // Lays out the fill and handle for the current value (done on every change).
    void updateVisuals();

    bool wantsDrag() const override { return true; }
    bool dragsImmediately() const override { return true; }

  protected:
    void onEnable() override { updateVisuals(); }
    void onPointerDown(const PointerEventData& e) override;
    void onDrag(const PointerEventData& e) override;

  private:
    float clampValue(float v) const;
    void set(float v, bool notify);
    void followPointer(const PointerEventData& e);

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
    Event<float> onValueChanged_;
};

}  // namespace engine
