/*
 * Creates the WebGL 2 context on the page's canvas and keeps the drawing buffer matched to the
 * element's size on screen. The constructor makes the context current and then calls fit(), which
 * has to be called again to follow later changes of layout or pixel ratio. The last applied pixel
 * size is remembered, so a call that finds nothing new leaves the canvas alone.
 */
#include "app/web/WebCanvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <emscripten/html5.h>

namespace app {
namespace {

constexpr const char* CANVAS = "#canvas";

}  // namespace

WebCanvas::WebCanvas() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_TRUE;
    attributes.premultipliedAlpha = EM_FALSE;
    // The test reads the picture back after the frame.
    attributes.preserveDrawingBuffer = EM_TRUE;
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
    const double ratio = emscripten_get_device_pixel_ratio();
    // A 390.5 by 800 canvas at ratio 2 gives 781 by 1600; a collapsed one still gets 1 by 1.
    const glm::ivec2 pixels(std::max(1, static_cast<int>(std::lround(cssWidth * ratio))),
                            std::max(1, static_cast<int>(std::lround(cssHeight * ratio))));
    cssSize_ = glm::vec2(static_cast<float>(cssWidth), static_cast<float>(cssHeight));
    // Setting a canvas's size clears its picture even when the size is the same.
    if (pixels == pixelSize_) return false;
    emscripten_set_canvas_element_size(CANVAS, pixels.x, pixels.y);
    pixelSize_ = pixels;
    return true;
}

}  // namespace app
