/*
 * Turns press and release calls into a held state plus one-frame edge flags. Events go in before
 * the game reads them and endFrame() comes after, because it wipes edges, scroll, flick and text
 * while held state stays.
 */
#include "engine/input/Input.h"

namespace engine {

void Input::setCapabilities(bool touch, bool pressure, bool accelerometer) {
    touchSupported_ = touch;
    touchPressureSupported_ = pressure;
    accelerometerSupported_ = accelerometer;
}

void Input::setScreenSize(int width, int height) {
    // Zero or negative sizes become 1, so dividing by either dimension stays defined.
    screenWidth_ = width > 0 ? width : 1;
    screenHeight_ = height > 0 ? height : 1;
}

void Input::pressMouse() {
    if (!mouseHeld_) mouseDown_ = true;
    mouseHeld_ = true;
}

void Input::releaseMouse() {
    // A release without a press raises no edge. Press and release within one frame leave both
    // edges set and the button not held.
    if (mouseHeld_) mouseUp_ = true;
    mouseHeld_ = false;
}

void Input::pressKey(Key k) {
    auto& s = keys_[index(k)];
    if (!s.held) s.down = true;
    s.held = true;
}

void Input::releaseKey(Key k) {
    auto& s = keys_[index(k)];
    if (s.held) s.up = true;
    s.held = false;
}

void Input::endFrame() {
    mouseDown_ = mouseUp_ = false;
    scrollDelta_ = glm::vec2(0.0f);
    gamepadFlick_ = glm::ivec2(0);
    for (auto& k : keys_) k.down = k.up = false;
    text_.clear();
    // Touches that ended are gone next frame; the others stand still unless told otherwise.
    std::vector<Touch> next;
    for (auto t : touches_) {
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
        next.push_back(t);
    }
    touches_ = std::move(next);
}

}  // namespace engine
