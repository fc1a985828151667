/*
 * Puts one material out of a list onto a target garment, or hides the garment for the extra value
 * at the end. The arrows, selectModulo and outside callers all end in setValue, which wraps the
 * index, derives the place within the group and has applyChoice carry the result to the scene. The
 * target and its renderer are looked up when needed and then kept.
 */
#include "customization/SelectMaterial.h"

#include "customization/OptionTarget.h"
#include "customization/SkinColor.h"
#include "engine/core/Node.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void SelectMaterial::start() {
    if (usePath && !target) findTarget();
    if (!target) logMissingTarget(node(), ": Target not found");
}

bool SelectMaterial::findTarget(bool logMissing) {
    engine::Node* found =
        findOptionTarget(node(), animatorRef, targetPath, target.get(), logMissing);
    if (!found) return false;
    target = found;
    // The kept renderer belongs to the old target; clearing it makes renderer() search the new
    // one.
    mesh_ = nullptr;
    return true;
}

int SelectMaterial::getCount() const {
    return static_cast<int>(choices.size()) + (includeEmpty ? 1 : 0);
}

void SelectMaterial::next() {
    setValue(current_ + groupSize());
}

void SelectMaterial::previous() {
    setValue(current_ - groupSize());
}

void SelectMaterial::setValue(int value) {
    current_ = wrapIndex(value, getCount());
    modulo_ = current_ % groupSize();
    applyChoice();
}

void SelectMaterial::selectModulo(bool forward) {
    // The garment left off has no colourings: stepping them would put it back on.
    if (!shouldBeVisible()) return;
    const int n = groupSize();
    // With groups of 3 and value 4, the place is 1: forward gives 2 and the value 4 - 1 + 2 = 5.
    // The next step wraps to 0 and gives 5 - 2 + 0 = 3, so the pattern stays the same.
    modulo_ = wrapIndex(forward ? modulo_ + 1 : modulo_ - 1, n);
    setValue(current_ - current_ % n + modulo_);
}

bool SelectMaterial::hasNext() const {
    // Does not wrap, unlike next(): SelectMulti relies on a false here to move on to another
    // garment.
    return current_ + groupSize() < getCount();
}

bool SelectMaterial::hasPrevious() const {
    return current_ - groupSize() >= 0;
}

bool SelectMaterial::shouldBeVisible() const {
    // Only the one value past the materials leaves the garment off; the colourings of the
    // last pattern are worn like any other.
    return !includeEmpty || current_ < static_cast<int>(choices.size());
}

void SelectMaterial::setColor(const glm::vec4& color) {
    engine::MeshRenderer* r = renderer();
    if (!r) return;
    engine::Material* m = r->materialAt(static_cast<std::size_t>(selectedMaterial));
    if (m && m->alpha() > 0.0f) m->color = color;
}

engine::MeshRenderer* SelectMaterial::renderer() {
    if (!mesh_ && target) {
        auto* r = target->getComponent<engine::MeshRenderer>();
        if (!r) r = target->getComponentInChildren<engine::MeshRenderer>(true);
        mesh_ = r;
    }
    return mesh_.get();
}

void SelectMaterial::applyChoice() {
    // Tries again without logging, since this runs at every change of value.
    if (!target && usePath) findTarget(false);
    if (!target) return;
    // Without includeEmpty the active state is left alone, and showing or hiding is up to the
    // caller.
    if (includeEmpty) {
        const bool visible = shouldBeVisible();
        target->setActive(visible);
        if (!visible) return;
    }
    // Protects the indexing below when there are no choices.
    if (current_ >= static_cast<int>(choices.size())) return;
    engine::MeshRenderer* r = renderer();
    if (!r) return;
    const auto slot = static_cast<std::size_t>(selectedMaterial < 0 ? 0 : selectedMaterial);
    const auto& chosen = choices[static_cast<std::size_t>(current_)];
    r->setMaterialAt(slot, chosen);
    // A garment of several pieces (a bun on its cap) wears one fabric throughout.
    for (engine::MeshRenderer* piece : target->getComponentsInChildren<engine::MeshRenderer>(true))
        if (piece != r) piece->setMaterialAt(slot, chosen);
    // Comes last because setColor writes to the material now in the slot.
    if (skinColor) setColor(skinColor->getColor());
}

}  // namespace game
