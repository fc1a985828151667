#include "customization/CharacterOption.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Random.h"

namespace game {

void CharacterOption::select(bool left) {
    if (left)
        previous();
    else
        next();
}

void CharacterOption::randomize() {
    const int count = getCount();
    if (count <= 0) return;
    const auto r = static_cast<int>(rand()() & 0x7fffffffu);
    setValue(r % count);
}

void CharacterOption::addListener(Listener& listener) {
    listeners_.push_back(&listener);
}

void CharacterOption::removeListener(Listener& listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &listener),
                     listeners_.end());
}

std::mt19937& CharacterOption::rand() {
    // Seeded from the shared generator on first use, so --seed reaches the looks too.
    static std::mt19937 generator(static_cast<std::uint32_t>(engine::Random::nextInt()));
    return generator;
}

void CharacterOption::onStateChanged(int state, bool enable) {
    // A copy: a listener may unsubscribe while it is told.
    const std::vector<Listener*> listeners = listeners_;
    for (Listener* l : listeners) l->onStateChanged(state, enable);
}

int wrapIndex(int v, int count) {
    if (count <= 0) return 0;
    const int r = v % count;
    return r < 0 ? r + count : r;
}

}  // namespace game
