#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Toggle;
}

namespace game {

// A tick that shows whether something is completed; off when made.
class Progress : public engine::Component {
  public:
    engine::Ref<engine::Toggle> toggle;  // found among the children

    void awake() override;
    void setCompleted(bool completed);
};

}  // namespace game
