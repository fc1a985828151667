#pragma once

#include "engine/ui/PointerTarget.h"

namespace engine {

// A plain pointer target with nothing but its listener lists: touch zones and other
// areas that react to presses without being buttons.
class EventTrigger : public PointerTarget {};

}  // namespace engine
