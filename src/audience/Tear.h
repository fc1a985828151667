#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
}

namespace game {

// A tear on the character's face while it cries: made from the effect when the juggler
// cries, removed when the act is cleared.
class Tear : public engine::Component {
  public:
    engine::Ref<engine::Node> tearEffect;  // the template to copy
    engine::Ref<engine::Node> tear;        // the copy on show, or none

    void awake() override;

    void onCry();
    void onClear();
};

}  // namespace game
