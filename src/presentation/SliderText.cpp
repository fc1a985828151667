/*
 * On activation, finds the nearest slider above the label and the text on its own node, then
 * writes the value and unit at each change. format works in whole tenths, so rounding is settled
 * before the digits are split.
 */
#include "presentation/SliderText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Node.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

std::string SliderText::format(float v) {
    return format(v, engine::Device::decimalSeparator());
}

std::string SliderText::format(float v, char separator) {
    // std::nearbyint follows the rounding mode, which is to-nearest-even by default.
    const long tenths = std::lrint(std::nearbyint(static_cast<double>(v) * 10.0));
    const long whole = tenths / 10;
    const long frac = std::labs(tenths % 10);
    char buf[32];
    if (frac == 0) {
        std::snprintf(buf, sizeof buf, "%ld", whole);
    } else {
        // A whole part of 0 loses the sign: -0.5 gives tenths -5, whole 0 and frac 5, so the minus
        // is added by hand.
        std::snprintf(buf, sizeof buf, "%s%ld%c%ld", tenths < 0 && whole == 0 ? "-" : "", whole,
                      separator, frac);
    }
    return buf;
}

void SliderText::onEnable() {
    for (engine::Node* n = node().parent(); n && !slider; n = n->parent())
        slider = n->getComponent<engine::Slider>();
    value = node().getComponent<engine::Text>();
    // onEnable runs at each activation; the flag keeps it to one listener.
    if (slider && !subscribed_) {
        subscribed_ = true;
        engine::Ref<SliderText> self(this);
        slider->onValueChanged().addListener([self](float) {
            if (self && self->isActiveAndEnabled()) self->onValueChanged();
        });
    }
    // Catches up with changes the listener skipped while the label was inactive.
    onValueChanged();
}

void SliderText::onValueChanged() {
    if (slider && value) value->text = format(slider->value()) + unit;
}

}  // namespace game
