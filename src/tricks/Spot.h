#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "tricks/TrickHandler.h"

namespace engine {
class Text3D;
}

namespace game {

class TrickText;

// The stage display of trick names and streak counts: one text at a time, hidden again
// after `timeToLive` seconds of game time. The texts are collected from the whole scene
// when the spot wakes, so the stage must build them (and set `number`) before that.
class Spot : public engine::Component {
  public:
    // One text per trick type, registered when the spot is created.
    std::map<TrickHandler::TrickType, engine::Ref<TrickText>> tricks;
    float time = 0.0f;  // seconds the current text has been shown (game time)
    // Every trick text of the scene when the spot was created.
    std::vector<engine::Ref<TrickText>> types;
    engine::Ref<TrickText> currentTrick;     // shown now (or timed out), or none
    float timeToLive = 2.0f;                 // seconds; set in the scene
    engine::Ref<TrickText> number;           // the text used for streak counts; set in the scene
    engine::Ref<engine::Text3D> numberText;  // its text component; set in the scene
    // The text key that words a streak as throws ("{0} throws"); set in the scene. Beside the
    // catch counter a bare streak of 100 would read as a wrong count of 99 catches.
    std::string throwsKey;

    void awake() override;
    void update() override;

    // Shows the text registered for this type; nothing if there is none.
    void show(TrickHandler::TrickType type);
    // Writes n in decimal into numberText and shows the number text.
    void showNumber(int n);
    // Shows a streak of n throws, worded by throwsKey (in decimal without one).
    void showThrows(int n);
    // Hides the current text.
    void clear();

  private:
    void showText(TrickText& text);
};

}  // namespace game
