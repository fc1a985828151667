#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

// Moves its node under another when it is created, and may switch it off there.
class SetParent : public engine::Component {
  public:
    engine::Ref<engine::Node> parent;
    bool worldPositionStays = false;
    bool inActivate = false;

    void awake() override;
};

}  // namespace game
