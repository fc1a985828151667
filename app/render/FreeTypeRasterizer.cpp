/*
 * Turns one font file into coverage bitmaps and measurements through FreeType. The constructor
 * hands its Face to face_ only once the library and the font have both opened, so a null face_
 * means the font did not load. setPixelSize() picks the size that metrics(), kerning() and
 * render() then work at, so it has to come before them. FreeType reports these lengths in 64ths of
 * a pixel, hence the divisions by 64.
 */
#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "app/render/GlyphRasterizer.h"
#include "engine/core/Log.h"

namespace app {

struct GlyphRasterizer::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face goes first: closing the library destroys the faces it still holds, and releasing
    // one after that would touch freed memory.
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

GlyphRasterizer::GlyphRasterizer(const std::string& fontPath) {
    auto face = std::make_unique<Face>();
    if (FT_Init_FreeType(&face->library) != 0) {
        engine::log::error("font: FreeType could not start");
        return;
    }
    if (FT_New_Face(face->library, fontPath.c_str(), 0, &face->face) != 0) {
        engine::log::error("font: cannot load " + fontPath);
        return;
    }
    face_ = std::move(face);
}

GlyphRasterizer::~GlyphRasterizer() = default;

bool GlyphRasterizer::hasGlyph(char32_t codepoint) const {
    return face_ && FT_Get_Char_Index(face_->face, codepoint) != 0;
}

void GlyphRasterizer::setPixelSize(int pixelSize) {
    if (!face_ || pixelSize_ == pixelSize) return;
    FT_Set_Pixel_Sizes(face_->face, 0, static_cast<FT_UInt>(pixelSize));
    pixelSize_ = pixelSize;
}

GlyphRasterizer::Metrics GlyphRasterizer::metrics() const {
    // Needs a loaded face. FreeType's descender is negative below the baseline: -320 becomes 5
    // pixels.
    const auto& m = face_->face->size->metrics;
    return Metrics{static_cast<float>(m.ascender) / 64.0f, static_cast<float>(-m.descender) / 64.0f,
                   static_cast<float>(m.height) / 64.0f};
}

float GlyphRasterizer::kerning(char32_t left, char32_t right) const {
    if (!face_ || !FT_HAS_KERNING(face_->face)) return 0.0f;
    FT_Vector k{};
    FT_Get_Kerning(face_->face, FT_Get_Char_Index(face_->face, left),
                   FT_Get_Char_Index(face_->face, right), FT_KERNING_DEFAULT, &k);
    return static_cast<float>(k.x) / 64.0f;
}

bool GlyphRasterizer::render(char32_t codepoint, Bitmap& out) const {
    FT_Face f = face_->face;
    if (FT_Load_Char(f, codepoint, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return false;
    const FT_Bitmap& bm = f->glyph->bitmap;
    out.width = static_cast<int>(bm.width);
    out.rows = static_cast<int>(bm.rows);
    out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.rows), 0);
    // Copied row by row, since FreeType's pitch can be wider than the row while out.pixels is
    // tightly packed.
    for (unsigned row = 0; row < bm.rows; ++row)
        std::memcpy(out.pixels.data() + static_cast<std::size_t>(row) * bm.width,
                    bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch, bm.width);
    out.left = f->glyph->bitmap_left;
    out.top = f->glyph->bitmap_top;
    out.advance = static_cast<float>(f->glyph->advance.x) / 64.0f;
    return true;
}

}  // namespace app
