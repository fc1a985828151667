#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include "app/render/GL.h"
#include "app/render/GlyphRasterizer.h"

namespace app {

// Glyphs of one font rasterised on demand into a single-channel texture, at whole pixel
// sizes. Every size shares the texture so that a frame's text is one batch.
class FontAtlas {
  public:
    struct Glyph {
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};  // in the whole atlas (v grows downwards)
        glm::vec2 size{0.0f};                // pixels, including the padding
        glm::vec2 offset{0.0f};              // pixels from the pen to the top-left corner, y up
        float advance = 0.0f;                // pixels
    };
    struct Metrics {
        float ascender = 0.0f;   // pixels above the baseline
        float descender = 0.0f;  // pixels below the baseline (positive)
        float lineHeight = 0.0f;
    };

    // Padding around every glyph, pixels: room for outlines drawn in the shader.
    static constexpr int PADDING = 4;

    // Loads the font file; on failure the atlas stays empty and logs why.
    explicit FontAtlas(const std::string& fontPath, int textureSize = 2048);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    bool loaded() const { return face_ != nullptr; }
    // The font has a glyph of its own for the code point (not the missing-glyph box).
    bool hasGlyph(char32_t codepoint) const;
    // By value: a full atlas starts over, which would leave references dangling.
    Glyph glyph(char32_t codepoint, int pixelSize);
    Metrics metrics(int pixelSize);
    float kerning(char32_t left, char32_t right, int pixelSize);

    // Uploads glyphs added since the last call; needs a current GL context.
    GLuint texture();
    int textureSize() const { return size_; }
    // The texture holds only the top of the atlas, as many rows as are in use rounded up (a
    // texture's storage is resident in full on a software renderer), and grows with them.
    // Texture coordinates are the glyphs' times uvScale(); texel() is one texel of the
    // texture. Both hold from the last texture() call, for every glyph handed out so far.
    glm::vec2 uvScale() const;
    glm::vec2 texel() const;
    // Nearest size the atlas rasterises at (sizes are rounded to keep the cache small).
    static int bucket(float pixelSize);

  private:
    void selectSize(int pixelSize);
    bool place(int w, int h, int& x, int& y);
    void reset();
    int rowsInUse() const;

    std::unique_ptr<GlyphRasterizer> face_;  // null when the font did not load
    int size_;
    std::vector<std::uint8_t> pixels_;  // the rows in use, from the top
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    int dirtyMinY_ = 0, dirtyMaxY_ = 0;  // rows to upload, [min, max)
    GLuint texture_ = 0;
    int textureRows_ = 0;  // rows of the texture's storage; 0 before the first upload
};

}  // namespace app
