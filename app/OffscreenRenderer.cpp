/*
 * Draws scenes into a target of the asked size, with a hidden window supplying the GL context.
 */
#include "app/OffscreenRenderer.h"

namespace app {

Window::Settings OffscreenRenderer::hiddenWindow(int width, int height) {
    Window::Settings settings;
    settings.width = width;
    settings.height = height;
    settings.hidden = true;
    settings.vsync = false;
    return settings;
}

// The target asks the renderer for its sample count, so renderer must stay declared before it.
OffscreenRenderer::OffscreenRenderer(int width, int height)
    : window(hiddenWindow(width, height)), target(width, height, renderer.samples()) {}

void OffscreenRenderer::draw(engine::Scene& scene) {
    renderer.render(scene, Renderer::Target{target.framebuffer(), target.width(), target.height()});
}

}  // namespace app
