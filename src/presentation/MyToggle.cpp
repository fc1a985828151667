/*
 * Stores the state and shows the matching image, hiding the other.
 */
#include "presentation/MyToggle.h"

#include "engine/core/Node.h"

namespace game {

void MyToggle::setOn(bool on) {
    on_ = on;
    if (onImage) onImage->setActive(on);
    if (offImage) offImage->setActive(!on);
}

}  // namespace game
