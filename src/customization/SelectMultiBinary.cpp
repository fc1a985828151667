/*
 * Steps through a list of materials, wrapping at both ends, and passes the chosen one to the
 * target.
 */
#include "customization/SelectMultiBinary.h"

#include "customization/SelectBinaryMat.h"

namespace game {

void SelectMultiBinary::next() {
    setValue(value_ + 1);
}

void SelectMultiBinary::previous() {
    setValue(value_ - 1);
}

void SelectMultiBinary::setValue(int v) {
    value_ = wrapIndex(v, getCount());
    debugValue = value_;
    // An empty list has no entry to index.
    if (target && !materials.empty()) target->setOn(materials[static_cast<std::size_t>(value_)]);
}

}  // namespace game
