#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Node;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

// One entry of the level list: locked, playable or done, with up to three stars. The
// node's name is the level's 1-based number.
class LevelButton : public engine::Component {
  public:
    enum class State { LOCKED = 0, UNLOCKED = 1, DONE = 2 };
    // Each button sits this far below the previous one in the list's units.
    static constexpr float SPACING = 50.0f;
    static constexpr float TOP = 3.0f;

    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> title;            // "LeftPanel/Title"
    engine::Ref<engine::Text> descriptionText;  // "Description"
    std::string description;
    engine::Ref<engine::Node> starParent;  // "LeftPanel/Stars"
    std::array<engine::Ref<engine::Node>, 3> stars;
    engine::Ref<engine::Node> lockImage, doneImage, playImage;
    engine::Ref<engine::RectTransform> rectTransform;
    int starsEnabled = 0;
    bool hasStars = true;
    int index = 0;
    std::string descriptionKey = "Level";

    void awake() override;
    void start() override;
    void onEnable() override;

    void init(int levelIndex);
    void setState(State s);
    State getState() const { return state_; }
    void setStars(int value);
    void clearStars();
    // Starts the level; a locked one says what opens it instead.
    void onButtonClick();
    // Where the list places the button with `index`.
    static float positionOf(int i) { return TOP - SPACING * static_cast<float>(i); }

  private:
    void sayWhatOpens() const;
    void showDescription();
    State state_ = State::LOCKED;
};

}  // namespace game
