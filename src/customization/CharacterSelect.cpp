/*
 * Applies a list of whole numbers to the options by position, from a save or from the default
 * look, and reads them back in the same order. Once values are in place, start leaves them alone
 * unless a random look is asked for.
 */
#include "customization/CharacterSelect.h"

#include "customization/CharacterOption.h"
#include "customization/SelectDress.h"

namespace game {

void CharacterSelect::start() {
    if (!applied_) initialize();
    if (!randomize) return;
    for (auto& o : characterOptions)
        if (o) o->randomize();
}

void CharacterSelect::initialize() {
    applied_ = true;
    if (!defaultValues.empty()) {
        applyValues(defaultValues);
        return;
    }
    for (auto& o : characterOptions)
        if (o) o->setValue(0);
}

void CharacterSelect::applyValues(const std::vector<int>& stored) {
    applied_ = true;
    // Both passes walk the same list and keep the same index, so splitting off the outfits never
    // shifts a value to another option.
    auto apply = [&](bool outfits) {
        for (std::size_t i = 0; i < characterOptions.size() && i < stored.size(); ++i) {
            CharacterOption* o = characterOptions[i].get();
            if (o && (dynamic_cast<SelectDress*>(o) != nullptr) == outfits) o->setValue(stored[i]);
        }
    };
    apply(false);
    apply(true);
}

std::vector<int> CharacterSelect::values() const {
    std::vector<int> out;
    // An empty slot still writes 0, so the values after it keep their positions.
    for (const auto& o : characterOptions) out.push_back(o ? o->getValue() : 0);
    return out;
}

}  // namespace game
