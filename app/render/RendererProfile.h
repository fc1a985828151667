#pragma once

#include <string>
#include <string_view>

namespace app {

// What the GL driver is and the choices that follow from it. A software rasteriser (Mesa's
// llvmpipe, softpipe, swrast) pays CPU time for every sample, so it draws without
// multisampling; a GPU gets 4x multisampling, which it does almost for free.
class RendererProfile {
  public:
    // From the GL_RENDERER string of a driver.
    static RendererProfile forRenderer(std::string_view glRenderer);
    // The current context's (needs a current GL context).
    static RendererProfile current();

    std::string name;
    bool software = false;
    int samples = 4;  // multisampling for the window and offscreen targets; 0 for none
};

}  // namespace app
