/*
 * Feeds mouse, finger and key events into engine::Input so that a press and release arriving
 * within one frame are both noticed. A release that comes too soon after its press is parked, and
 * beginFrame() delivers it. beginFrame() therefore belongs ahead of a new frame's events; run
 * between a press and the game's look at it, it would deliver the release too early.
 */
#include "app/InputEvents.h"

#include <algorithm>

namespace app {

// With fingers 0 and 1 down, lifting the first frees 0, and the next new finger gets 0 again while
// the other keeps 1.
int InputEvents::fingerIndex(std::int64_t platformId) {
    if (auto it = fingers_.find(platformId); it != fingers_.end()) return it->second;
    // The smallest id not in use, as touch screens number their fingers.
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [id](const auto& f) { return f.second == id; }))
        ++id;
    fingers_[platformId] = id;
    return id;
}

// Works on a copy of the touch list and writes it back whole. Only Began can add a finger; another
// phase for an unlisted one is dropped.
void InputEvents::updateTouch(int fingerId, engine::TouchPhase phase, glm::vec2 position,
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
        // Added up before the position is overwritten, so several moves count together: 10 to 14
        // to 19 gives 4 + 5 = 9.
        it->deltaPosition += position - it->position;
        it->position = position;
        it->pressure = pressure;
        // A finger that began this frame reports Began until the game has seen it.
        if (it->phase != engine::TouchPhase::Began || phase != engine::TouchPhase::Moved)
            it->phase = phase;
    }
    input_.setTouches(std::move(touches));
}

void InputEvents::beginFrame() {
    for (int id : endNextFrame_) {
        std::vector<engine::Touch> touches = input_.touches();
        for (auto& t : touches)
            if (t.fingerId == id) t.phase = engine::TouchPhase::Ended;
        input_.setTouches(std::move(touches));
    }
    endNextFrame_.clear();
    // The member releaseKey() changes held_ but not the list being walked, so the loop stays
    // valid.
    for (engine::Key k : releaseNextFrame_) releaseKey(k);
    releaseNextFrame_.clear();
    if (mouseUpNextFrame_) input_.releaseMouse();
    mouseUpNextFrame_ = false;
}

// Also drops the key from held_, so that releaseAll() does not release it a second time.
void InputEvents::releaseKey(engine::Key k) {
    input_.releaseKey(k);
    held_.erase(std::remove(held_.begin(), held_.end(), k), held_.end());
}

void InputEvents::mouseMoved(glm::vec2 position) {
    input_.setMousePosition(position);
}

void InputEvents::mouseButton(bool down, glm::vec2 position) {
    input_.setMousePosition(position);
    if (down) {
        // Pressed again in the frame it was let go: still one press.
        mouseUpNextFrame_ = false;
        input_.pressMouse();
    } else if (input_.mouseButtonDown()) {
        mouseUpNextFrame_ = true;
    } else {
        input_.releaseMouse();
    }
}

void InputEvents::fingerDown(std::int64_t platformId, glm::vec2 position, float pressure) {
    // The first finger down turns touch support on; the other two capabilities are passed back
    // unchanged.
    if (!input_.touchSupported())
        input_.setCapabilities(true, input_.touchPressureSupported(),
                               input_.accelerometerSupported());
    updateTouch(fingerIndex(platformId), engine::TouchPhase::Began, position, pressure);
}

void InputEvents::fingerMoved(std::int64_t platformId, glm::vec2 position, float pressure) {
    auto it = fingers_.find(platformId);
    if (it == fingers_.end()) return;
    updateTouch(it->second, engine::TouchPhase::Moved, position, pressure);
}

void InputEvents::fingerUp(std::int64_t platformId, glm::vec2 position, float pressure) {
    auto it = fingers_.find(platformId);
    if (it == fingers_.end()) return;
    // Copied out first, because erasing the entry invalidates the iterator.
    const int id = it->second;
    fingers_.erase(it);
    const auto& touches = input_.touches();
    const bool beganNow = std::any_of(touches.begin(), touches.end(), [&](const engine::Touch& t) {
        return t.fingerId == id && t.phase == engine::TouchPhase::Began;
    });
    if (beganNow) {
        // Down and up in one frame: the game sees Began now and Ended next frame.
        updateTouch(id, engine::TouchPhase::Moved, position, pressure);
        endNextFrame_.push_back(id);
    } else {
        updateTouch(id, engine::TouchPhase::Ended, position, pressure);
    }
}

void InputEvents::key(engine::Key k, bool down, bool repeat) {
    if (down) {
        if (repeat) return;
        // A new press cancels a parked release of the same key, which would otherwise let go of it
        // at the next beginFrame().
        releaseNextFrame_.erase(std::remove(releaseNextFrame_.begin(), releaseNextFrame_.end(), k),
                                releaseNextFrame_.end());
        input_.pressKey(k);
        if (std::find(held_.begin(), held_.end(), k) == held_.end()) held_.push_back(k);
    } else if (input_.keyDown(k)) {
        releaseNextFrame_.push_back(k);
    } else {
        releaseKey(k);
    }
}

void InputEvents::releaseAll() {
    // Calls the input directly, since the member releaseKey() would erase from held_ during the
    // loop. Parked releases are dropped afterwards, as nothing is left for them to release.
    for (engine::Key k : held_) input_.releaseKey(k);
    held_.clear();
    releaseNextFrame_.clear();
    mouseUpNextFrame_ = false;
    input_.releaseMouse();
}

}  // namespace app
