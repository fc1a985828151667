#include "customization/SelectObject.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace game {

void SelectObject::next() {
    switchTo(wrapIndex(current_ + 1, getCount()));
}

void SelectObject::previous() {
    switchTo(wrapIndex(current_ - 1, getCount()));
}

void SelectObject::setValue(int v) {
    if (choices.empty()) return;
    switchTo(std::clamp(v, 0, getCount() - 1));
}

void SelectObject::switchTo(int index) {
    if (choices.empty()) return;
    setShown(current_, false);
    current_ = index;
    // Only one entry is ever on, even if the scene started with several of them on.
    for (int i = 0; i < getCount(); ++i) {
        engine::Node* n = choices[static_cast<std::size_t>(i)].get();
        if (i != current_ && n) n->setActive(false);
    }
    setShown(current_, true);
}

// The listeners hear of every switch, even of an entry already in that state: the
// editor's pages set themselves up on entering and tidy up on leaving.
void SelectObject::setShown(int index, bool shown) {
    engine::Node* n = choices[static_cast<std::size_t>(index)].get();
    if (!n) return;
    n->setActive(shown);
    onStateChanged(index, shown);
}

}  // namespace game
