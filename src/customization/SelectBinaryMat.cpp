/*
 * Swaps the material in each slot of a renderer according to the bits of one number. Target and
 * renderer are looked up when first needed and then kept. Changes of value or material both go
 * through applyChoice, which also learns the number of combinations from the slot count.
 */
#include "customization/SelectBinaryMat.h"

#include "customization/OptionTarget.h"
#include "customization/SkinColor.h"
#include "engine/core/Node.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void SelectBinaryMat::next() {
    setValue(value_ + 1 >= maxValue_ ? 0 : value_ + 1);
}

void SelectBinaryMat::previous() {
    setValue(value_ - 1 < 0 ? maxValue_ - 1 : value_ - 1);
}

void SelectBinaryMat::setValue(int v) {
    value_ = v;
    applyChoice();
}

void SelectBinaryMat::setOn(std::shared_ptr<engine::Material> material) {
    on = std::move(material);
    applyChoice();
}

void SelectBinaryMat::applyChoice() {
    if (!target && usePath) {
        if (engine::Node* found = findOptionTarget(node(), animatorRef, targetPath, nullptr, false))
            target = found;
    }
    // Done before the target check, so the material takes the skin colour even when no target is
    // found.
    if (on && skinColor) on->color = skinColor->getColor();
    if (!target) {
        logMissingTarget(node(), ": Target is not assigned");
        return;
    }
    if (!mesh_) mesh_ = target->getComponent<engine::MeshRenderer>();
    if (!mesh_) return;
    const std::size_t slots = mesh_->materialCount();
    // With 3 slots, value 5 (binary 101) puts `on` in slots 0 and 2 and `off` in slot 1; maxValue_
    // becomes 8.
    for (std::size_t i = 0; i < slots; ++i)
        mesh_->setMaterialAt(i, ((value_ >> i) & 1) != 0 ? on : off);
    maxValue_ = 1 << slots;
}

}  // namespace game
