#pragma once

#include <array>

#include "engine/core/Component.h"
#include "simulation/Juggler.h"

namespace engine {
class LineRenderer;
}

namespace game {

// A ring that spreads across the floor where a prop lands, like a puff of dust, and fades
// within two thirds of a second: the drop that ends an act reads at a glance, while the
// prop itself bounces and rolls on in plain view.
class DropFlash final : public engine::Component {
  public:
    Juggler* juggler = nullptr;

    void update() override;

  private:
    struct Landing {
        engine::LineRenderer* ring = nullptr;
        bool down = false;
        float age = 1.0f;  // seconds since the prop touched the floor
    };
    void follow(Landing& landing, int index);

    std::array<Landing, Juggler::MAX_OBJECTS> landings_{};
};

}  // namespace game
