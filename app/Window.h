#pragma once

#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace app {

// The game window with its GL context: OpenGL 3.3 core where the driver offers it,
// else OpenGL ES 3.0. Resizable, high-DPI aware, F11 toggles full screen.
class Window {
  public:
    struct Settings {
        std::string title = "Juggle Stage";
        int width = 1280, height = 720;  // window units
        bool hidden = false;             // offscreen work: screenshots, tests
        bool vsync = true;
    };

    // Throws std::runtime_error when there is no display or no usable GL.
    explicit Window(const Settings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* handle() const { return window_; }
    // Size in window units and in pixels (they differ on high-DPI screens).
    glm::ivec2 size() const;
    glm::ivec2 drawableSize() const;
    void toggleFullscreen();
    void swap();
    bool vsync() const { return vsync_; }
    // The window's framebuffer has an alpha channel.
    bool hasAlpha() const;
    // SDL found no screen and made the window offscreen: fine for pictures, no use to play.
    bool offscreen() const;
    bool gles() const { return gles_; }

    // A display can be opened (tests skip their GL cases without one).
    static bool displayAvailable();

  private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    bool gles_ = false;
    bool extras_ = false;  // the controller and sensor subsystems are up
};

}  // namespace app
