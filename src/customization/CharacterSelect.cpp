#include "customization/CharacterSelect.h"

#include "customization/CharacterOption.h"

namespace game {

void CharacterSelect::start() {
    initialize();
    if (!randomize) return;
    for (auto& o : characterOptions)
        if (o) o->randomize();
}

void CharacterSelect::initialize() {
    for (auto& o : characterOptions)
        if (o) o->setValue(0);
}

}  // namespace game
