#pragma once

#include <array>
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"

namespace engine {
class Slider;
}

namespace game {

// Watches the whole screen and turns each finger's movement into a swipe, or into a
// tap when the finger did not travel far enough. The juggler binds the callbacks.
class TouchSwipe : public engine::Component {
  public:
    enum class Type { UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3, DOUBLE = 4 };

    using handleInputI = std::function<bool(glm::vec2 screenPosition)>;
    using handleSwipeI = std::function<void(Type)>;
    using clearInputI = std::function<void()>;

    // The sensitivity slider, 0..1 (kept below 1): a higher value means a shorter swipe.
    // Read on activation; without a slider the default applies.
    engine::Ref<engine::Slider> dragSensitivity;
    static constexpr float DEFAULT_SENSITIVITY = 0.8f;
    handleInputI handleInput;
    handleSwipeI handleSwipe;
    clearInputI clearInput;
    bool touchInput = false;
    bool down = false;
    std::array<glm::vec2, 5> drag{};
    glm::vec2 mouseStart{0.0f};
    float sqrDistance = 0.0f;        // pixels squared
    float doubleSqrDistance = 0.0f;  // 4 × sqrDistance

    void awake() override;
    void onEnable() override;
    void update() override;

    void checkTouches();
    void handleTouch(const engine::Touch& touch, glm::vec2& drag);
    bool checkDrag(const glm::vec2& drag, engine::TouchPhase phase);
    void checkMouse();

  private:
    void report(Type type);
};

}  // namespace game
