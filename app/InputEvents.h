#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/Input.h"

namespace app {

// A platform's pointer, finger and key events made into the engine's input state, with the
// rules every platform shares: fingers numbered as touch screens number them, and a touch,
// key or mouse press that ends in the frame it began is still seen for one whole frame, so
// the game reads a quick tap as it reads a held press. Positions are in screen pixels with
// the origin at the bottom-left. The desktop's SDL events and the browser's come through here.
class InputEvents {
  public:
    explicit InputEvents(engine::Input& input) : input_(input) {}

    // Call once per frame before the events: finishes what was let go in the frame it began.
    void beginFrame();
    void mouseMoved(glm::vec2 position);
    void mouseButton(bool down, glm::vec2 position);
    // platformId is the platform's own number for the finger while it is down.
    void fingerDown(std::int64_t platformId, glm::vec2 position, float pressure);
    void fingerMoved(std::int64_t platformId, glm::vec2 position, float pressure);
    void fingerUp(std::int64_t platformId, glm::vec2 position, float pressure);
    void key(engine::Key k, bool down, bool repeat);
    // Everything held is let go (the window or page lost focus).
    void releaseAll();

  private:
    int fingerIndex(std::int64_t platformId);
    void releaseKey(engine::Key k);
    void updateTouch(int fingerId, engine::TouchPhase phase, glm::vec2 position, float pressure);

    engine::Input& input_;
    std::map<std::int64_t, int> fingers_;        // platform finger id -> touch finger id
    std::vector<int> endNextFrame_;              // fingers that went down and up within one frame
    std::vector<engine::Key> releaseNextFrame_;  // keys likewise
    bool mouseUpNextFrame_ = false;              // and the mouse button
    std::vector<engine::Key> held_;
};

}  // namespace app
