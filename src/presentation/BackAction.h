#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Event.h"

namespace engine {
class Node;
}

namespace game {

// The back navigation: every screen that the back key must close pushes a way back;
// the back key (Escape, a phone's back button) pops and runs the latest one, and with
// nothing left to close runs the exit handlers.
class BackAction : public engine::Component {
  public:
    std::vector<std::function<void()>> actions;
    engine::Ref<engine::Node> button;  // the back button, found when created

    // Run when back is pressed with nothing left to close. Lives for the whole run of
    // the app; a test that adds to it clears it again.
    static engine::Event<>& onExit();

    void awake() override;
    void update() override;

    // Shows the back button and pushes `action`.
    void show(std::function<void()> action);
    // Unless `force`, does nothing while an act is under way.
    void back(bool force);
    std::size_t depth() const { return actions.size(); }
};

}  // namespace game
