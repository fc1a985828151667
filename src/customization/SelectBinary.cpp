#include "customization/SelectBinary.h"

#include "engine/core/Node.h"

namespace game {

void SelectBinary::next() {
    setValue(value_ + 1 >= maxValue() ? 0 : value_ + 1);
}

void SelectBinary::previous() {
    setValue(value_ - 1 < 0 ? maxValue() - 1 : value_ - 1);
}

void SelectBinary::setValue(int v) {
    // A stored value out of range (negative, or from a set with more parts) wraps into
    // the combinations there are instead of shifting a negative number.
    value_ = wrapIndex(v, maxValue());
    apply();
}

void SelectBinary::apply() {
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i]) choices[i]->setActive(((value_ >> i) & 1) != 0);
    if (colorButton) colorButton->setActive(value_ != 0);
}

}  // namespace game
