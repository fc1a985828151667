#pragma once

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "tricks/TrickHandler.h"

namespace game {

// An on-screen touch zone bound to one hand and one throw: pressing it makes that hand
// throw, with the finger's pressure where the device measures it.
class TouchPress : public engine::Component {
  public:
    bool left = false;  // the zone drives the character's left hand
    TrickHandler::ThrowType action = TrickHandler::ThrowType::CROSS;
    float defaultPressure = 1.0f;  // 0..1, used when no pressure is measured

    void awake() override;
    void OnPointerDownDelegate();
    engine::Touch getLatestTouch() const;
};

}  // namespace game
