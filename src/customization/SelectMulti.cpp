#include "customization/SelectMulti.h"

#include "customization/OptionTarget.h"
#include "customization/SelectMaterial.h"
#include "engine/core/Node.h"

namespace game {

SelectMaterial* SelectMulti::garment(int index) const {
    if (index < 0 || index >= static_cast<int>(materials.size())) return nullptr;
    return materials[static_cast<std::size_t>(index)].get();
}

int SelectMulti::countBefore(int index) const {
    int sum = 0;
    for (int i = 0; i < index; ++i)
        if (SelectMaterial* g = garment(i)) sum += g->getCount();
    return sum;
}

int SelectMulti::getCount() const {
    return countBefore(static_cast<int>(materials.size()));
}

int SelectMulti::getValue() const {
    const SelectMaterial* g = garment(current_);
    return countBefore(current_) + (g ? g->getValue() : 0);
}

engine::Node* SelectMulti::getCurrentTarget() const {
    const SelectMaterial* g = garment(current_);
    return g ? g->target.get() : nullptr;
}

bool SelectMulti::hasNext() const {
    const SelectMaterial* g = garment(current_);
    return (g && g->hasNext()) || current_ + 1 < static_cast<int>(materials.size());
}

bool SelectMulti::hasPrevious() const {
    const SelectMaterial* g = garment(current_);
    return (g && g->hasPrevious()) || current_ > 0;
}

void SelectMulti::show(SelectMaterial& g, bool visible) {
    if (g.target) g.target->setActive(visible);
}

// Leaves the visible garment for another one, entered at its first value going forward
// and at its last going back (so a garment that can be left off is entered backwards
// with nothing shown).
void SelectMulti::moveTo(int index, bool atEnd) {
    if (SelectMaterial* old = garment(current_)) show(*old, false);
    current_ = wrapIndex(index, static_cast<int>(materials.size()));
    SelectMaterial* g = garment(current_);
    if (!g) return;
    g->setValue(atEnd ? g->getCount() - 1 : 0);
    show(*g, g->shouldBeVisible());
    onGarmentChanged();
}

void SelectMulti::next() {
    SelectMaterial* g = garment(current_);
    if (!g) return;
    if (g->hasNext())
        g->next();
    else
        moveTo(current_ + 1, false);
    debugValue = getValue();
}

void SelectMulti::previous() {
    SelectMaterial* g = garment(current_);
    if (!g) return;
    if (g->hasPrevious())
        g->previous();
    else
        moveTo(current_ - 1, true);
    debugValue = getValue();
}

void SelectMulti::setValue(int value) {
    SelectMaterial* g = garment(current_);
    if (!g || !g->target) {
        logMissingTarget(node(), ": target is not set");
        return;
    }
    // Every other garment put away, whatever was shown before.
    for (auto& other : materials)
        if (other) show(*other, false);
    // A stored value from before a garment was removed can lie past the end: nothing
    // is worn then, as before; a negative one counts back from the end.
    int v = value < 0 ? wrapIndex(value, getCount()) : value;
    for (int i = 0; i < static_cast<int>(materials.size()); ++i) {
        SelectMaterial* gi = garment(i);
        if (!gi) continue;
        if (v < gi->getCount()) {
            current_ = i;
            gi->setValue(v);
            show(*gi, gi->shouldBeVisible());
            break;
        }
        v -= gi->getCount();
    }
    debugValue = getValue();
    onGarmentChanged();
}

}  // namespace game
