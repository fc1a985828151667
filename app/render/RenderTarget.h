#pragma once

#include <cstdint>
#include <vector>

#include "app/render/GL.h"

namespace app {

// An offscreen colour and depth buffer of a fixed size, multisampled when the driver
// allows, that can be read back (screenshots, tests).
class RenderTarget {
  public:
    RenderTarget(int width, int height, int samples = 4);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    bool valid() const { return valid_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The framebuffer to draw into.
    GLuint framebuffer() const { return drawFbo_; }
    // RGBA bytes, top row first (the order image files use).
    std::vector<std::uint8_t> readPixels();

  private:
    bool build(int samples);
    void release();

    int width_, height_;
    GLuint drawFbo_ = 0, resolveFbo_ = 0;
    GLuint colorRb_ = 0, depthRb_ = 0, resolveRb_ = 0;
    bool multisampled_ = false;
    bool valid_ = false;
};

}  // namespace app
