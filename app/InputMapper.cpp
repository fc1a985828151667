#include "app/InputMapper.h"

#include <algorithm>

#include <SDL.h>

namespace app {

void InputMapper::setWindowMetrics(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    windowSize_ = glm::max(glm::vec2(windowSize), glm::vec2(1.0f));
    drawableSize_ = glm::max(glm::vec2(drawableSize), glm::vec2(1.0f));
    input_.setScreenSize(drawableSize.x, drawableSize.y);
}

glm::vec2 InputMapper::toPixels(int x, int y) const {
    const glm::vec2 scale = drawableSize_ / windowSize_;
    return glm::vec2(static_cast<float>(x) * scale.x,
                     drawableSize_.y - static_cast<float>(y) * scale.y);
}

glm::vec2 InputMapper::fingerToPixels(float x, float y) const {
    return glm::vec2(x * drawableSize_.x, (1.0f - y) * drawableSize_.y);
}

std::optional<engine::Key> InputMapper::mapKey(std::int32_t k) {
    using engine::Key;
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

int InputMapper::fingerIndex(std::int64_t sdlFinger) {
    if (auto it = fingers_.find(sdlFinger); it != fingers_.end()) return it->second;
    // The smallest id not in use, as touch screens number their fingers.
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [id](const auto& f) { return f.second == id; }))
        ++id;
    fingers_[sdlFinger] = id;
    return id;
}

void InputMapper::updateTouch(int fingerId, engine::TouchPhase phase, glm::vec2 position,
                              float pressure) {
    std::vector<engine::Touch> touches = input_.touches();
    auto it = std::find_if(touches.begin(), touches.end(),
                           [&](const engine::Touch& t) { return t.fingerId == fingerId; });
    if (it == touches.end()) {
        if (phase != engine::TouchPhase::Began) return;
        engine::Touch t;
        t.fingerId = fingerId;
        t.phase = phase;
        t.position = position;
        t.pressure = pressure;
        touches.push_back(t);
    } else {
        it->deltaPosition += position - it->position;
        it->position = position;
        it->pressure = pressure;
        // A finger that began this frame reports Began until the game has seen it.
        if (it->phase != engine::TouchPhase::Began || phase != engine::TouchPhase::Moved)
            it->phase = phase;
    }
    input_.setTouches(std::move(touches));
}

void InputMapper::beginFrame() {
    for (int id : endNextFrame_) {
        std::vector<engine::Touch> touches = input_.touches();
        for (auto& t : touches)
            if (t.fingerId == id) t.phase = engine::TouchPhase::Ended;
        input_.setTouches(std::move(touches));
    }
    endNextFrame_.clear();
    for (engine::Key k : releaseNextFrame_) releaseKey(k);
    releaseNextFrame_.clear();
    if (mouseUpNextFrame_) input_.releaseMouse();
    mouseUpNextFrame_ = false;
}

void InputMapper::releaseKey(engine::Key k) {
    input_.releaseKey(k);
    held_.erase(std::remove(held_.begin(), held_.end(), k), held_.end());
}

void InputMapper::handleMouseButton(const SDL_Event& e) {
    if (e.button.button != SDL_BUTTON_LEFT) return;
    input_.setMousePosition(toPixels(e.button.x, e.button.y));
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        // Pressed again in the frame it was let go: still one press.
        mouseUpNextFrame_ = false;
        input_.pressMouse();
    } else if (input_.mouseButtonDown()) {
        mouseUpNextFrame_ = true;
    } else {
        input_.releaseMouse();
    }
}

void InputMapper::handleFingerUp(const SDL_Event& e) {
    auto it = fingers_.find(e.tfinger.fingerId);
    if (it == fingers_.end()) return;
    const int id = it->second;
    fingers_.erase(it);
    const auto& touches = input_.touches();
    const bool beganNow = std::any_of(touches.begin(), touches.end(), [&](const engine::Touch& t) {
        return t.fingerId == id && t.phase == engine::TouchPhase::Began;
    });
    const glm::vec2 at = fingerToPixels(e.tfinger.x, e.tfinger.y);
    if (beganNow) {
        // Down and up in one frame: the game sees Began now and Ended next frame.
        updateTouch(id, engine::TouchPhase::Moved, at, e.tfinger.pressure);
        endNextFrame_.push_back(id);
    } else {
        updateTouch(id, engine::TouchPhase::Ended, at, e.tfinger.pressure);
    }
}

void InputMapper::handleKey(const SDL_Event& e) {
    const auto key = mapKey(e.key.keysym.sym);
    if (!key) return;
    if (e.type == SDL_KEYDOWN) {
        if (e.key.repeat) return;
        releaseNextFrame_.erase(
            std::remove(releaseNextFrame_.begin(), releaseNextFrame_.end(), *key),
            releaseNextFrame_.end());
        input_.pressKey(*key);
        if (std::find(held_.begin(), held_.end(), *key) == held_.end()) held_.push_back(*key);
    } else if (input_.keyDown(*key)) {
        releaseNextFrame_.push_back(*key);
    } else {
        releaseKey(*key);
    }
}

bool InputMapper::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            input_.setMousePosition(toPixels(e.motion.x, e.motion.y));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            handleMouseButton(e);
            return true;
        case SDL_FINGERDOWN: {
            if (!input_.touchSupported())
                input_.setCapabilities(true, input_.touchPressureSupported(),
                                       input_.accelerometerSupported());
            const int id = fingerIndex(e.tfinger.fingerId);
            updateTouch(id, engine::TouchPhase::Began, fingerToPixels(e.tfinger.x, e.tfinger.y),
                        e.tfinger.pressure);
            return true;
        }
        case SDL_FINGERMOTION: {
            auto it = fingers_.find(e.tfinger.fingerId);
            if (it == fingers_.end()) return true;
            updateTouch(it->second, engine::TouchPhase::Moved,
                        fingerToPixels(e.tfinger.x, e.tfinger.y), e.tfinger.pressure);
            return true;
        }
        case SDL_FINGERUP:
            handleFingerUp(e);
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handleKey(e);
            return true;
        case SDL_MOUSEWHEEL: {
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
    for (engine::Key k : held_) input_.releaseKey(k);
    held_.clear();
    releaseNextFrame_.clear();
    mouseUpNextFrame_ = false;
    input_.releaseMouse();
}

}  // namespace app
