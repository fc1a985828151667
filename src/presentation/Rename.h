#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Dropdown;
class InputField;
}  // namespace engine

namespace game {

// A drop-down list of names whose chosen entry is renamed by a long press: after
// `timeout` seconds of real time the list gives way to a text field holding the name.
class Rename : public engine::Component {
  public:
    // What ends the edit: the trick editor's handler. Without one the chosen entry takes
    // the new name (unless it is empty) and the list comes back.
    std::function<void(engine::InputField&)> onTextInputEnd;
    float timeout = 1.0f;  // seconds of real time

    engine::Ref<engine::Dropdown> dropdown;      // on the same node
    engine::Ref<engine::InputField> inputField;  // the first among the parent's children

    void awake() override;
    void update() override;

    void onPointerDown();
    void onPointerUp();
    bool isDown() const { return down_; }

  private:
    void openField();
    void endEdit();

    double startTime_ = 0.0;
    bool down_ = false;
};

}  // namespace game
