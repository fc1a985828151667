#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {
class LineRenderer;
}

namespace game {

class Juggler;

// A bright ring that flashes round a hand each time it catches, widening and fading out
// in under a third of a second: the player sees every catch land. Before the first throw
// a steady ring marks the hand that starts (the one holding two props in a cascade).
class CatchFlash final : public engine::Component {
  public:
    Juggler* juggler = nullptr;

    void update() override;

  private:
    struct Flash {
        engine::LineRenderer* ring = nullptr;
        int held = 0;
        float age = 1.0f;  // seconds since the last catch
    };
    void follow(Flash& flash, bool left);
    static void place(engine::LineRenderer& ring, const glm::vec3& centre, float radius);

    Flash flashes_[2];
};

}  // namespace game
