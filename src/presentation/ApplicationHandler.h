#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Event.h"

namespace game {

// Ties the game to the app's life: saves when the app loses the focus, goes to the
// background or quits; sends the app to the background when the back navigation has
// nothing left to close; shares and rates.
class ApplicationHandler : public engine::Component {
  public:
    std::string storeURL = "https://jugglestage.example.org/store";
    // Stops a running pattern demonstration before a save and shows the pattern menu again
    // (set by the pattern screen).
    std::function<void()> stopPattern;

    void awake() override;
    void onDestroy() override;

    void onApplicationFocus(bool hasFocus);
    void onApplicationPause(bool paused);
    void onApplicationQuit();
    // The back navigation found nothing to close.
    void onExit();
    // Each says on screen what became of it (the notice of src/presentation/Notice.h).
    void share();
    void rate();
    // Opens `url` in the browser, or says on screen that none could open it.
    static bool openOrSay(const std::string& url);

  private:
    void saveGame();
    engine::Event<bool>::ListenerId focusId_ = 0, pauseId_ = 0;
    engine::Event<>::ListenerId quitId_ = 0, exitId_ = 0;
};

}  // namespace game
