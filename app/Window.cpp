/*
 * Opens an SDL window and finds a GL context for it by trying a list of configurations, each with
 * a fresh window, until one works. The constructor either leaves window_ and context_ both set or
 * throws, and the other methods count on that. It also makes the context current on its own
 * thread, which swap and hasAlpha need. The destructor deletes the context before its window and
 * then gives back the subsystems.
 */
#include "app/Window.h"

#include <cstdlib>
#include <optional>
#include <stdexcept>

#include <SDL.h>
#include <epoxy/gl.h>

#include "app/DriverAllocations.h"
#include "app/LibraryChatter.h"
#include "app/render/RendererProfile.h"
#include "engine/core/Log.h"

namespace app {
namespace {

// Has to run before SDL_CreateWindow, which can choose the window's pixel format from these
// attributes. The reset clears whatever the previous attempt asked for.
void requestContext(bool gles, int samples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

}  // namespace

// A variable that is set but empty counts as no display.
bool Window::displayAvailable() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display && *display) || (wayland && *wayland);
}

Window::Window(const Settings& s) {
    [[maybe_unused]] const DriverAllocations driver;
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // Fingers arrive as touches; the pointer events see each finger once, so SDL must not
    // also turn it into a mouse click (a zone would throw twice).
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Optional, so that the capture can end before the constructor does: reset() gives stderr back
    // before the renderer line is logged, and a throw on the way there does so through the
    // destructor.
    std::optional<LibraryChatter> quiet(std::in_place);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("no display: ") + SDL_GetError());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.hidden) flags |= SDL_WINDOW_HIDDEN;
    // Best first: desktop GL with multisampling, then without, then GL ES.
    const struct {
        bool gles;
        int samples;
    } attempts[] = {{false, 4}, {false, 0}, {true, 4}, {true, 0}};
    for (const auto& a : attempts) {
        const int requested = s.hidden ? 0 : a.samples;
        requestContext(a.gles, requested);
        window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   s.width, s.height, flags);
        if (!window_) continue;
        context_ = SDL_GL_CreateContext(window_);
        // A software rasteriser would pay for every sample on the CPU: it draws without.
        if (context_ && requested > 0 && RendererProfile::current().software) {
            // Without its context this attempt fails like any other: the window is destroyed too,
            // and the next entry in the list asks for the same kind of GL with 0 samples.
            SDL_GL_DeleteContext(context_);
            context_ = nullptr;
        }
        if (context_) {
            gles_ = a.gles;
            break;
        }
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    quiet.reset();
    if (!window_ || !context_) {
        // Copied before the subsystems go down, since SDL owns the message buffer. The quit is
        // needed here because a constructor that throws never gets its destructor run.
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("cannot create an OpenGL 3.3 or ES 3.0 window: " + why);
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Controllers and sensors are welcome but not needed: without them the keys steer.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) == 0) extras_ = true;
    // An interval of -1 asks for adaptive sync, which lets a late frame swap at once; where that
    // is refused, 1 asks for plain vsync. If both fail, vsync_ ends up false.
    if (s.vsync)
        vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    else
        SDL_GL_SetSwapInterval(0);
    engine::log::info(std::string("renderer: ") +
                      reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " +
                      reinterpret_cast<const char*>(glGetString(GL_VERSION)));
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    // SDL counts how often a subsystem was started, so only a start that succeeded may be given
    // back.
    if (extras_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // The last user of SDL shuts it down fully, which also closes its D-Bus connection.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

glm::ivec2 Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

void Window::toggleFullscreen() {
    // Asks SDL instead of keeping a flag, so the toggle follows the window's real state.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::swap() {
    SDL_GL_SwapWindow(window_);
}

// Before a video driver is up the name is empty and matches none of these, which gives false.
bool Window::offscreen() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    return name == "offscreen" || name == "dummy" || name == "evdev";
}

// Reads what the current context really got, as the 8 alpha bits in requestContext are only a
// request; a failed query counts as no alpha.
bool Window::hasAlpha() const {
    int bits = 0;
    return SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &bits) == 0 && bits >= 8;
}

}  // namespace app
