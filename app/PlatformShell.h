#pragma once

struct SDL_Window;

namespace app {

// The desktop's forms of a phone's app services while a window is open: minimising for
// moving the task to the back, closing the window for leaving the game with the back key,
// the clipboard for the share sheet, the desktop's URL handler for the browser. Installed
// for the window's lifetime.
class PlatformShell {
  public:
    explicit PlatformShell(SDL_Window* window);
    ~PlatformShell();
    PlatformShell(const PlatformShell&) = delete;
    PlatformShell& operator=(const PlatformShell&) = delete;

    // Runs xdg-open with the address as its one argument: no shell sees it.
    static bool openWithSystemHandler(const char* url);
};

}  // namespace app
