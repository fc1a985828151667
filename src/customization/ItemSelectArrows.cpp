/*
 * Lays the child props out in a row and keeps a selected index, moving the camera each time that
 * index is set. awake fills the list from which the limits are computed, so it must run before
 * limits are set. Changing a limit through setMin or setMax sends the current index through
 * setValue again, so selection and camera follow the new range.
 */
#include "customization/ItemSelectArrows.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/render/Camera.h"

namespace game {

void ItemSelectArrows::awake() {
    objects.clear();
    for (JugglerObject* jo : node().getComponentsInChildren<JugglerObject>(true))
        objects.emplace_back(jo);
    for (int i = 0; i < count(); ++i) {
        // The offset is added to the position the prop already has, so running this twice would
        // spread the row further.
        engine::Node& n = objects[static_cast<std::size_t>(i)]->node();
        n.setPosition(n.position() + glm::vec3(static_cast<float>(i), 0.0f, 0.0f));
    }
    if (!cam)
        if (auto* c = node().getComponentInChildren<engine::Camera>(true)) cam = &c->node();
    resetLimits();
    setValue(0);
}

void ItemSelectArrows::next() {
    // With limits 3 to 5, stepping on from 5 gives 6, which is past the end and wraps to 3.
    currentIndex_ = currentIndex_ + 1 > max_ ? min_ : currentIndex_ + 1;
    moveCamera();
}

void ItemSelectArrows::previous() {
    currentIndex_ = currentIndex_ - 1 < min_ ? max_ : currentIndex_ - 1;
    moveCamera();
}

void ItemSelectArrows::setValue(int value) {
    // std::clamp needs ordered bounds, and setLimits can pass through a state without them: going
    // from 0-2 to 6-9, setMin(6) runs while max_ is still 2. Raising the upper bound to min_ gives
    // index 6 there.
    currentIndex_ = std::clamp(value, min_, std::max(min_, max_));
    moveCamera();
}

JugglerObject* ItemSelectArrows::getItem(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    return objects[static_cast<std::size_t>(index)].get();
}

JugglerObject* ItemSelectArrows::getSelectedItem() const {
    if (objects.empty()) return nullptr;
    return getItem(currentIndex_ % count());
}

void ItemSelectArrows::setMin(int value) {
    min_ = std::max(0, value);
    setValue(currentIndex_);
}

void ItemSelectArrows::setMax(int value) {
    // Cut to the last prop, so with 8 props a maximum of 9 becomes 7.
    max_ = std::min(value, count() - 1);
    setValue(currentIndex_);
}

void ItemSelectArrows::setLimits(int minimum, int maximum) {
    setMin(minimum);
    setMax(maximum);
}

void ItemSelectArrows::resetLimits() {
    min_ = 0;
    // Leaves the last prop out: 11 props give limits 0 to 9.
    max_ = std::max(0, count() - 2);
}

void ItemSelectArrows::adjustLimits(JugglerObject::Type type) {
    switch (type) {
        case JugglerObject::Type::BALL:
            setLimits(0, 2);
            break;
        case JugglerObject::Type::RING:
            setLimits(3, 5);
            break;
        case JugglerObject::Type::CLUB:
            setLimits(6, 9);
            break;
        default:
            resetLimits();
            break;
    }
}

// The camera slides along its own sideways axis until it stands before the chosen prop.
void ItemSelectArrows::moveCamera() {
    if (!cam) return;
    // For index 4 with the camera at x = 1.5 the shift is 2.5, which reaches x = 4 when the
    // camera's right points along world +x.
    const float shift = static_cast<float>(step * currentIndex_) - cam->position().x;
    cam->setPosition(cam->position() + cam->right() * shift);
}

}  // namespace game
