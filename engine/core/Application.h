#pragma once

#include <functional>
#include <string>

#include "engine/ui/Event.h"

namespace engine {

// The app's life as the platform reports it, and the few things the game asks of the
// platform beyond the scene. The runner raises the events; the window installs the
// backend. Without a backend (headless, tests) the requests are logged and refused.
class Application {
  public:
    struct Backend {
        std::function<void()> minimize;
        std::function<bool(const std::string&)> setClipboardText;
        std::function<bool(const std::string&)> openURL;  // an address already checked
        // How the app leaves the player's screen when the back key has nothing left to
        // close; without it the app goes to the background (minimize).
        std::function<void()> leave;
    };
    static void setBackend(Backend backend);

    // false: the app lost the focus; true: it has it again.
    static Event<bool>& focusChanged();
    // true: the app went to the background (minimised); false: it came back.
    static Event<bool>& paused();
    // The app is about to end; raised once per run by the runner.
    static Event<>& quitting();
    // The runner's calls: raise the events above.
    static void focus(bool hasFocus);
    static void pause(bool isPaused);
    static void quit();

    // The player asked to end the app (the menu's quit button on a desktop); the runner
    // ends its loop, which raises quitting() as a closed window does.
    static void requestClose();
    static bool closeRequested();
    static void clearCloseRequest();

    // Sends the app to the background; it keeps running.
    static void minimize();
    // The back key found nothing to close: the platform's way out (a phone's task goes to
    // the background; a desktop window closes, as its own close button would).
    static void leave();
    static bool setClipboardText(const std::string& text);
    // Opens an http or https address with the system's handler. Anything else (another
    // scheme, white space, control characters) is refused.
    static bool openURL(const std::string& url);
    static bool isOpenableURL(const std::string& url);
};

}  // namespace engine
