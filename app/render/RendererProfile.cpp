/*
 * Finds known software rasterisers by name in the driver's renderer string and picks the
 * multisampling count from that.
 */
#include "app/render/RendererProfile.h"

#include <algorithm>
#include <cctype>

#include "app/render/GL.h"

namespace app {

RendererProfile RendererProfile::forRenderer(std::string_view glRenderer) {
    RendererProfile p;
    p.name = std::string(glRenderer);
    std::string lower = p.name;
    // The search words are lower case, so the name is folded first; std::tolower needs the
    // unsigned char value.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* software :
         {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader"})
        if (lower.find(software) != std::string::npos) p.software = true;
    p.samples = p.software ? 0 : 4;
    return p;
}

RendererProfile RendererProfile::current() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // A string_view must not be built from a null pointer.
    return forRenderer(name ? name : "");
}

}  // namespace app
