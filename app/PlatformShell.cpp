#include "app/PlatformShell.h"

#include <spawn.h>
#include <sys/wait.h>

#include <SDL.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

extern char** environ;

namespace app {

PlatformShell::PlatformShell(SDL_Window* window) {
    engine::Application::Backend backend;
    backend.minimize = [window] { SDL_MinimizeWindow(window); };
    // A desktop window sent to the background by the back key seems to do nothing at all
    // (and does nothing where no window manager runs): Escape on the empty menu ends the
    // game the way the window's close button does, saving on the way.
    backend.leave = [] { engine::Application::requestClose(); };
    backend.setClipboardText = [](const std::string& text) {
        return SDL_SetClipboardText(text.c_str()) == 0;
    };
    backend.openURL = [](const std::string& url) { return openWithSystemHandler(url.c_str()); };
    engine::Application::setBackend(std::move(backend));
}

// An empty backend replaces the callbacks, so the one holding the window pointer is not called
// once the window is gone.
PlatformShell::~PlatformShell() {
    engine::Application::setBackend({});
}

bool PlatformShell::openWithSystemHandler(const char* url) {
    char program[] = "xdg-open";
    char* argv[] = {program, const_cast<char*>(url), nullptr};
    pid_t pid = 0;
    // Searches PATH for the program and returns the error number itself, 0 on success.
    const int rc = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
    if (rc != 0) {
        engine::log::error(std::string("cannot open ") + url + ": no xdg-open");
        return false;
    }
    // xdg-open hands the address on and returns; do not leave it as a zombie.
    int status = 0;
    waitpid(pid, &status, 0);
    // An exit code other than 0, or an end by signal, counts as failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace app
