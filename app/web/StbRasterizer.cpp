// The browser's glyphs, from stb_truetype: FreeType has no WebAssembly build here.
#include <cmath>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "app/render/GlyphRasterizer.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"

namespace app {

// info keeps a pointer into file's bytes, so the string must stay unchanged and in place while
// info is in use. The struct is therefore built on the heap, and only the pointer to it changes
// hands.
struct GlyphRasterizer::Face {
    std::string file;  // stb_truetype reads the font in place
    stbtt_fontinfo info{};
    float scale = 1.0f;
};

GlyphRasterizer::GlyphRasterizer(const std::string& fontPath) {
    auto face = std::make_unique<Face>();
    const auto bytes = engine::files::readText(fontPath);
    if (!bytes || bytes->empty()) {
        engine::log::error("font: cannot load " + fontPath);
        return;
    }
    face->file = *bytes;
    const auto* data = reinterpret_cast<const unsigned char*>(face->file.data());
    // Index 0 picks the first font of a collection; a plain font file has just that one.
    if (!stbtt_InitFont(&face->info, data, stbtt_GetFontOffsetForIndex(data, 0))) {
        engine::log::error("font: not a TrueType font: " + fontPath);
        return;
    }
    // Stored only after both checks, so a failed load leaves face_ null; hasGlyph(),
    // setPixelSize() and kerning() test for that.
    face_ = std::move(face);
}

GlyphRasterizer::~GlyphRasterizer() = default;

bool GlyphRasterizer::hasGlyph(char32_t codepoint) const {
    return face_ && stbtt_FindGlyphIndex(&face_->info, static_cast<int>(codepoint)) != 0;
}

void GlyphRasterizer::setPixelSize(int pixelSize) {
    if (!face_ || pixelSize_ == pixelSize) return;
    // A pixel size is the em square's, as FreeType takes it.
    face_->scale = stbtt_ScaleForMappingEmToPixels(&face_->info, static_cast<float>(pixelSize));
    pixelSize_ = pixelSize;
}

// Needs a loaded face, and a size from setPixelSize(): before that the scale is 1 and the results
// are in font units.
GlyphRasterizer::Metrics GlyphRasterizer::metrics() const {
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&face_->info, &ascent, &descent, &lineGap);
    const float s = face_->scale;
    // Descent is negative below the baseline and is returned as a positive depth. With ascent
    // 1600, descent -400, gap 0 and scale 0.02 the results are 32, 8 and 40. Each is rounded on
    // its own, so the line height may differ by a pixel from the sum of the other two.
    return Metrics{std::round(static_cast<float>(ascent) * s),
                   std::round(static_cast<float>(-descent) * s),
                   std::round(static_cast<float>(ascent - descent + lineGap) * s)};
}

float GlyphRasterizer::kerning(char32_t left, char32_t right) const {
    if (!face_) return 0.0f;
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&face_->info, static_cast<int>(left),
                                                            static_cast<int>(right))) *
           face_->scale;
}

bool GlyphRasterizer::render(char32_t codepoint, Bitmap& out) const {
    const int glyph = stbtt_FindGlyphIndex(&face_->info, static_cast<int>(codepoint));
    // Index 0 means the font lacks the character; out is then left untouched.
    if (glyph == 0 && codepoint != U' ') return false;
    const float s = face_->scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&face_->info, glyph, s, s, &x0, &y0, &x1, &y1);
    out.width = std::max(0, x1 - x0);
    out.rows = std::max(0, y1 - y0);
    // Rows are packed without padding, so the stride passed below is the width. A glyph with no
    // outline gets an empty bitmap but still an advance.
    out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.rows), 0);
    if (out.width > 0 && out.rows > 0)
        stbtt_MakeGlyphBitmap(&face_->info, out.pixels.data(), out.width, out.rows, out.width, s, s,
                              glyph);
    // stb_truetype's y grows downward from the baseline: a y0 of -12 becomes a top of 12 pixels
    // above it.
    out.left = x0;
    out.top = -y0;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face_->info, glyph, &advance, &bearing);
    out.advance = std::round(static_cast<float>(advance) * s);
    return true;
}

}  // namespace app
