#pragma once

#include "engine/core/Component.h"

namespace game {

// The game screen. The simulation tells it of every release; the screen's controls
// and dialogs hang off it.
class GameUIHandler : public engine::Component {
  public:
    // A prop has left a hand: the hint hand and the practice catch button react here.
    void onRelease() {}
};

}  // namespace game
