/*
 * Copies the portrait or landscape placement into the widget's RectTransform on enabling and when
 * the screen size changes.
 */
#include "presentation/OrientationLayout.h"

#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace game {

void OrientationLayout::onEnable() {
    apply();
}

void OrientationLayout::update() {
    // Between size changes nothing is written, so a placement edited while running shows only
    // after apply() is called.
    if (input().screenWidth() != width_ || input().screenHeight() != height_) apply();
}

void OrientationLayout::apply() {
    width_ = input().screenWidth();
    height_ = input().screenHeight();
    auto* rt = node().getComponent<engine::RectTransform>();
    if (!rt) return;
    // A square screen, say 1080 by 1080, counts as landscape.
    const Placement& p = isPortrait(width_, height_) ? portrait : landscape;
    rt->anchorMin = p.anchorMin;
    rt->anchorMax = p.anchorMax;
    rt->pivot = p.pivot;
    rt->sizeDelta = p.sizeDelta;
    rt->anchoredPosition = p.anchoredPosition;
}

}  // namespace game
