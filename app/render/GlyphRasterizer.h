#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace app {

// One font file turned into glyph bitmaps at a pixel size: FreeType on the desktop
// (FreeTypeRasterizer.cpp), stb_truetype in the browser (web/StbRasterizer.cpp). The
// font atlas packs what it makes.
class GlyphRasterizer {
  public:
    struct Bitmap {
        int width = 0, rows = 0;
        std::vector<std::uint8_t> pixels;  // rows of `width` coverage bytes, top row first
        int left = 0;                      // pixels from the pen to the bitmap's left edge
        int top = 0;                       // pixels from the baseline up to its top row
        float advance = 0.0f;              // pixels
    };
    struct Metrics {
        float ascender = 0.0f;   // pixels above the baseline
        float descender = 0.0f;  // pixels below the baseline (positive)
        float lineHeight = 0.0f;
    };

    // On failure loaded() is false and the reason has been logged.
    explicit GlyphRasterizer(const std::string& fontPath);
    ~GlyphRasterizer();
    GlyphRasterizer(const GlyphRasterizer&) = delete;
    GlyphRasterizer& operator=(const GlyphRasterizer&) = delete;

    bool loaded() const { return face_ != nullptr; }
    // The font has a glyph of its own for the code point (not the missing-glyph box).
    bool hasGlyph(char32_t codepoint) const;
    void setPixelSize(int pixelSize);
    Metrics metrics() const;
    float kerning(char32_t left, char32_t right) const;
    // False when the font cannot draw the code point at all.
    bool render(char32_t codepoint, Bitmap& out) const;

  private:
    struct Face;
    std::unique_ptr<Face> face_;
    int pixelSize_ = 0;
};

}  // namespace app
