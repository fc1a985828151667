/*
 * Keeps a whole number within limits; the arrows wrap it, then setValue clamps, redraws and
 * notifies, in that order.
 */
#include "customization/SelectValue.h"

#include <algorithm>
#include <string>

#include "engine/core/Node.h"
#include "engine/ui/Text.h"

namespace game {

void SelectValue::awake() {
    if (!text) text = node().getComponentInChildren<engine::Text>(true);
}

void SelectValue::onEnable() {
    refresh();
}

void SelectValue::next() {
    const int v = value_ + 1;
    setValue(v > max ? min : v);
}

void SelectValue::previous() {
    const int v = value_ - 1;
    setValue(v < min ? max : v);
}

void SelectValue::setValue(int v) {
    // std::clamp needs ordered bounds: with min 5 and max 3 the upper one becomes 5.
    value_ = std::clamp(v, min, std::max(min, max));
    refresh();
    onValueChanged_.invoke(value_);
}

void SelectValue::refresh() {
    if (text) text->text = std::to_string(value_);
}

}  // namespace game
