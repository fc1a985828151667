#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Event.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace game {

// Ties the game to the app's life: saves when the app loses the focus, goes to the
// background or quits; sends the app to the background when the back navigation has
// nothing left to close; shares and rates.
class ApplicationHandler : public engine::Component {
  public:
    std::string storeURL = "https://jugglestage.example.org/store";
    // Stops a running pattern demonstration before a save (the pattern menu's).
    std::function<void()> stopPattern;
    // The short notice that the store address is on the clipboard, and how long it shows.
    engine::Ref<engine::Text> notice;
    float noticeSeconds = 2.0f;

    void awake() override;
    void onDestroy() override;

    void onApplicationFocus(bool hasFocus);
    void onApplicationPause(bool paused);
    void onApplicationQuit();
    // The back navigation found nothing to close.
    void onExit();
    void share();
    void rate();

  private:
    void saveGame();
    engine::Event<bool>::ListenerId focusId_ = 0, pauseId_ = 0;
    engine::Event<>::ListenerId quitId_ = 0, exitId_ = 0;
};

}  // namespace game
