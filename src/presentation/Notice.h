#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace game {

// A short line over every screen that answers an action with nothing else to show: a link
// copied, a locked level tapped, a browser that could not be opened. It sits on a canvas
// of its own that stays active; its panel shows for `seconds` of real time.
class Notice : public engine::Component {
  public:
    engine::Ref<engine::Node> panel;  // shown while the notice is up
    engine::Ref<engine::Text> text;
    float seconds = 2.5f;

    static engine::Ref<Notice> instance;

    void awake() override;
    void onDestroy() override;
    void update() override;

    // Shows `line` over everything; false (and the line logged) when no notice exists.
    static bool say(const std::string& line);
    bool showing() const;

  private:
    void show(const std::string& line);
    float left_ = 0.0f;
};

}  // namespace game
