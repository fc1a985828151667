/*
 * Translates each SDL event into engine input. The caller runs beginFrame once, then handle for
 * each event of the frame; setWindowMetrics has to run again after a resize, because both position
 * conversions read the sizes it stores. Pointer, finger and key events go through events_, wheel
 * and text straight to input_, and event types that handle does not list are offered to gamepad_.
 */
#include "app/InputMapper.h"

#include <algorithm>

#include <SDL.h>

namespace app {

void InputMapper::setWindowMetrics(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    // At least 1 in each direction, so toPixels never divides by zero when the window reports an
    // empty size.
    windowSize_ = glm::max(glm::vec2(windowSize), glm::vec2(1.0f));
    drawableSize_ = glm::max(glm::vec2(drawableSize), glm::vec2(1.0f));
    input_.setScreenSize(drawableSize.x, drawableSize.y);
}

// Scales window units to drawable pixels and turns y over, since SDL counts it from the top: with
// a 1280x720 window on a 2560x1440 drawable, (100, 50) becomes (200, 1340).
glm::vec2 InputMapper::toPixels(int x, int y) const {
    const glm::vec2 scale = drawableSize_ / windowSize_;
    return glm::vec2(static_cast<float>(x) * scale.x,
                     drawableSize_.y - static_cast<float>(y) * scale.y);
}

// SDL gives finger positions as fractions of the window, so windowSize_ plays no part: y 0.25 on a
// drawable 1440 high gives 1080.
glm::vec2 InputMapper::fingerToPixels(float x, float y) const {
    return glm::vec2(x * drawableSize_.x, (1.0f - y) * drawableSize_.y);
}

std::optional<engine::Key> InputMapper::mapKey(std::int32_t k) {
    using engine::Key;
    // SDL's letter codes run without gaps, as ASCII does, so the offset carries over: SDLK_c is
    // Key::A + 2. Key must keep its letters consecutive and in the same order.
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    switch (k) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_AC_BACK:
            return Key::Escape;  // a phone's back button
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_F11:
            return Key::F11;
        default:
            return std::nullopt;
    }
}

void InputMapper::beginFrame() {
    events_.beginFrame();
}

bool InputMapper::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            events_.mouseMoved(toPixels(e.motion.x, e.motion.y));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) return true;
            events_.mouseButton(e.type == SDL_MOUSEBUTTONDOWN, toPixels(e.button.x, e.button.y));
            return true;
        case SDL_FINGERDOWN:
            events_.fingerDown(e.tfinger.fingerId, fingerToPixels(e.tfinger.x, e.tfinger.y),
                               e.tfinger.pressure);
            return true;
        case SDL_FINGERMOTION:
            events_.fingerMoved(e.tfinger.fingerId, fingerToPixels(e.tfinger.x, e.tfinger.y),
                                e.tfinger.pressure);
            return true;
        case SDL_FINGERUP:
            events_.fingerUp(e.tfinger.fingerId, fingerToPixels(e.tfinger.x, e.tfinger.y),
                             e.tfinger.pressure);
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (const auto key = mapKey(e.key.keysym.sym))
                events_.key(*key, e.type == SDL_KEYDOWN, e.key.repeat != 0);
            return true;
        case SDL_MOUSEWHEEL: {
            // SDL marks wheel values as flipped when the system reverses them; the sign undoes
            // that, so a flipped y of 1 becomes -1.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input_.addMouseScroll(
                glm::vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)) * flip);
            return true;
        }
        case SDL_TEXTINPUT:
            input_.addText(e.text.text);
            return true;
        default:
            return gamepad_.handle(e);
    }
}

void InputMapper::releaseAll() {
    events_.releaseAll();
}

}  // namespace app
