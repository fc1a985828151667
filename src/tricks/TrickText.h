#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "tricks/TrickHandler.h"

namespace engine {
class Text3D;
}

namespace game {

// One line of stage text naming a trick (or, for the spot's number text, a streak count).
// Its wording is scene content; the code only switches its renderer on and off.
class TrickText : public engine::Component {
  public:
    TrickHandler::TrickType type = TrickHandler::TrickType::Undefined;  // set in the scene
    // The text's renderer among the object's children, found on first use.
    engine::Ref<engine::Text3D> textRenderer;

    void start() override;

    void show(bool enable);
    bool isEnabled();

  private:
    engine::Text3D* renderer();
};

}  // namespace game
