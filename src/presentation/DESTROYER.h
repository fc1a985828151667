#pragma once

#include "engine/core/Component.h"

namespace game {

// A trigger volume at the end of the background walkers' way: what enters it is removed.
class DESTROYER : public engine::Component {
  public:
    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
