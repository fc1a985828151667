#include "app/web/WebCanvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <emscripten.h>
#include <emscripten/html5.h>

namespace app {
namespace {

constexpr const char* CANVAS = "#canvas";

// A phone at three device pixels per point would shade nine times the pixels of one: past
// this many, the drawing buffer stays at the budget and the browser scales it up to the
// screen. A phone's screen keeps over two pixels per point, where text is still sharp.
constexpr double PIXEL_BUDGET = 1.5e6;

// Whether the browser draws WebGL in software (SwiftShader, llvmpipe), asked of a context on
// a canvas of its own: the game's canvas keeps the attributes of its first context.
EM_JS(int, js_web_software_gl, (), {
    const gl = document.createElement("canvas").getContext("webgl2");
    if (!gl) return 0;
    const info = gl.getExtension("WEBGL_debug_renderer_info");
    const name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
    const lose = gl.getExtension("WEBGL_lose_context");
    if (lose) lose.loseContext();
    const lower = name.toLowerCase();
    for (const word of["swiftshader", "llvmpipe", "softpipe", "software"])
        if (lower.indexOf(word) >= 0) return 1;
    return 0;
});

// The page asks for the picture to be kept after each frame only for a test that reads it
// back (?preserve=1): keeping it costs a copy of the window per frame.
EM_JS(int, js_web_preserve, (), { return Module.preserveDrawingBuffer ? 1 : 0; });

}  // namespace

WebCanvas::WebCanvas() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    // Multisampling costs a software rasteriser several times the frame, and at two device
    // pixels per point and more the edges are fine without it.
    attributes.antialias =
        !js_web_software_gl() && emscripten_get_device_pixel_ratio() < 2.0 ? EM_TRUE : EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.preserveDrawingBuffer = js_web_preserve() ? EM_TRUE : EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(CANVAS, &attributes);
    if (context <= 0) throw std::runtime_error("this browser offers no WebGL 2");
    emscripten_webgl_make_context_current(context);
    context_ = static_cast<int>(context);
    fit();
}

WebCanvas::~WebCanvas() {
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

bool WebCanvas::fit() {
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size(CANVAS, &cssWidth, &cssHeight);
    const double area = std::max(cssWidth * cssHeight, 1.0);
    const double ratio = std::min(emscripten_get_device_pixel_ratio(),
                                  std::max(1.0, std::sqrt(PIXEL_BUDGET / area)));
    const glm::ivec2 pixels(std::max(1, static_cast<int>(std::lround(cssWidth * ratio))),
                            std::max(1, static_cast<int>(std::lround(cssHeight * ratio))));
    cssSize_ = glm::vec2(static_cast<float>(cssWidth), static_cast<float>(cssHeight));
    if (pixels == pixelSize_) return false;
    emscripten_set_canvas_element_size(CANVAS, pixels.x, pixels.y);
    pixelSize_ = pixels;
    return true;
}

}  // namespace app
