#include "input/TouchSwipe.h"

#include <cmath>

#include "engine/ui/Slider.h"

namespace game {
namespace {

// The 45° borders are compared without trigonometry so that a drag lying exactly on
// a diagonal always lands in the side band. A zero drag counts as pointing up.
bool within45(float along, float across) {
    return along > std::fabs(across);
}

}  // namespace

void TouchSwipe::awake() {
    touchInput = input().touchSupported();
}

void TouchSwipe::onEnable() {
    const float v = dragSensitivity ? dragSensitivity->value() : DEFAULT_SENSITIVITY;
    const float d = (1.0f - v) * static_cast<float>(input().screenWidth());
    sqrDistance = d * d;
    doubleSqrDistance = 4.0f * sqrDistance;
}

void TouchSwipe::update() {
    if (!handleInput) return;
    if (touchInput) {
        checkTouches();
    } else {
        checkMouse();
    }
}

void TouchSwipe::checkTouches() {
    const auto& touches = input().touches();
    if (touches.empty()) {
        if (clearInput) clearInput();
        return;
    }
    // Only five accumulators exist: further fingers are not followed.
    for (std::size_t i = 0; i < touches.size() && i < drag.size(); ++i)
        handleTouch(touches[i], drag[i]);
}

void TouchSwipe::handleTouch(const engine::Touch& touch, glm::vec2& d) {
    switch (touch.phase) {
        case engine::TouchPhase::Began:
            d = glm::vec2(0.0f);
            break;
        case engine::TouchPhase::Moved:
            d += touch.deltaPosition;
            checkDrag(d, engine::TouchPhase::Moved);
            break;
        case engine::TouchPhase::Ended:
            if (checkDrag(d, engine::TouchPhase::Ended)) {
                d = glm::vec2(0.0f);
            } else if (handleInput) {
                handleInput(touch.position);
            }
            break;
        default:
            break;
    }
}

bool TouchSwipe::checkDrag(const glm::vec2& d, engine::TouchPhase phase) {
    const float sqr = glm::dot(d, d);
    if (sqr < sqrDistance) return false;
    const bool zero = d.x == 0.0f && d.y == 0.0f;
    if (zero || within45(d.y, d.x)) {
        report(Type::UP);
    } else if (within45(-d.y, d.x)) {
        if (sqr >= doubleSqrDistance) {
            report(Type::DOUBLE);
        } else if (phase == engine::TouchPhase::Ended) {
            report(Type::DOWN);
        }
    } else {
        report(within45(-d.x, d.y) ? Type::LEFT : Type::RIGHT);
    }
    return true;
}

void TouchSwipe::checkMouse() {
    const engine::Input& in = input();
    // A release in the frame of the press ends the press too, or a hand stays in its throw.
    if (in.mouseButtonDown()) {
        const bool handled = handleInput && handleInput(in.mousePosition());
        if (handled && !in.mouseButtonUp()) return;
        drag[0] = glm::vec2(0.0f);
        mouseStart = in.mousePosition();
        down = !handled;
    }
    if (in.mouseButtonUp()) {
        if (clearInput) clearInput();
        if (down) {
            checkDrag(drag[0], engine::TouchPhase::Ended);
            down = false;
        }
        return;
    } else if (!down) {
        return;
    }
    drag[0] = in.mousePosition() - mouseStart;
    checkDrag(drag[0], engine::TouchPhase::Moved);
}

void TouchSwipe::report(Type type) {
    if (handleSwipe) handleSwipe(type);
}

}  // namespace game
