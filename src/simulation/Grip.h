#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class JugglerObject;

// A grip point under a hand bone. Its trigger volume offers falling props to the
// juggler's catch logic.
class Grip : public engine::Component {
  public:
    using Callback = std::function<void(JugglerObject&, engine::Node&)>;

    std::string colliderTag = "Prop";  // tag that a prop's trigger volume must carry
    engine::Ref<engine::Node> gripTransform;
    Callback onCatchTriggered;

    void awake() override;
    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
