/*
 * Passes choices, steps and colours on to the children, while value and count are read from the
 * first child alone. Each child steps from its own value, so they stay together only if they
 * started alike.
 */
#include "customization/SelectForAll.h"

#include "customization/SelectMaterial.h"

namespace game {

SelectMaterial* SelectForAll::first() const {
    // Also null when the first slot is unset; value and count then read 0 even if later children
    // exist.
    return children.empty() ? nullptr : children.front().get();
}

void SelectForAll::next() {
    for (auto& c : children)
        if (c) c->next();
}

void SelectForAll::previous() {
    for (auto& c : children)
        if (c) c->previous();
}

void SelectForAll::setValue(int value) {
    // A random look arrives here as one number too, so the children share it.
    for (auto& c : children)
        if (c) c->setValue(value);
}

int SelectForAll::getValue() const {
    const SelectMaterial* f = first();
    return f ? f->getValue() : 0;
}

int SelectForAll::getCount() const {
    const SelectMaterial* f = first();
    return f ? f->getCount() : 0;
}

void SelectForAll::setColor(const glm::vec4& color) {
    for (auto& c : children)
        if (c) c->setColor(color);
}

void SelectForAll::selectModulo(bool forward) {
    for (auto& c : children)
        if (c) c->selectModulo(forward);
}

}  // namespace game
