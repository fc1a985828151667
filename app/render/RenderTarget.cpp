/*
 * Builds an offscreen framebuffer from renderbuffers and copies its picture back to memory. The
 * constructor limits the samples to what the driver reports, and builds again without
 * multisampling if the first framebuffer is incomplete. A multisampled target carries a second,
 * single-sampled framebuffer, because glReadPixels cannot read multisampled storage; readPixels()
 * resolves into it first. Both build() and readPixels() leave framebuffer 0 bound, so a caller
 * drawing into the target binds it again afterwards.
 */
#include "app/render/RenderTarget.h"

#include <cstring>

#include "engine/core/Log.h"

namespace app {

RenderTarget::RenderTarget(int width, int height, int samples) : width_(width), height_(height) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    if (samples > maxSamples) samples = maxSamples;
    valid_ = build(samples > 1 ? samples : 0);
    if (!valid_ && samples > 1) {
        // The failed attempt's objects go first, as build() overwrites their names.
        release();
        valid_ = build(0);
    }
    if (!valid_) engine::log::error("render target: framebuffer incomplete");
}

RenderTarget::~RenderTarget() {
    release();
}

bool RenderTarget::build(int samples) {
    multisampled_ = samples > 1;
    glGenFramebuffers(1, &drawFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glGenRenderbuffers(1, &colorRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
    // Colour and depth take the same sample count, which completeness requires; a count of 0 gives
    // ordinary single-sampled storage.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    glGenRenderbuffers(1, &depthRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width_,
                                     height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              depthRb_);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok && multisampled_) {
        glGenFramebuffers(1, &resolveFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        glGenRenderbuffers(1, &resolveRb_);
        glBindRenderbuffer(GL_RENDERBUFFER, resolveRb_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  resolveRb_);
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return ok;
}

void RenderTarget::release() {
    // Deleted names return to 0, so build() can follow and the destructor can run after a release.
    for (GLuint* fbo : {&drawFbo_, &resolveFbo_}) {
        if (*fbo) glDeleteFramebuffers(1, fbo);
        *fbo = 0;
    }
    for (GLuint* rb : {&colorRb_, &depthRb_, &resolveRb_}) {
        if (*rb) glDeleteRenderbuffers(1, rb);
        *rb = 0;
    }
}

std::vector<std::uint8_t> RenderTarget::readPixels() {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width_) * height_ * 4);
    GLuint source = drawFbo_;
    if (multisampled_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        // Resolving multisampled colour needs source and destination rectangles of the same size;
        // OpenGL ES 3.0 wants them identical.
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        source = resolveFbo_;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL's first row is the bottom one.
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Rows swap from the outside in: with a height of 5, 0 trades with 4 and 1 with 3, and row 2
    // stays.
    for (int y = 0; y < height_ / 2; ++y) {
        std::uint8_t* a = pixels.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = pixels.data() + static_cast<std::size_t>(height_ - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return pixels;
}

}  // namespace app
