#include "app/render/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/core/Log.h"

namespace app {

struct FontAtlas::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

namespace {

std::uint64_t keyOf(char32_t codepoint, int pixelSize) {
    return (static_cast<std::uint64_t>(pixelSize) << 32) | codepoint;
}

}  // namespace

FontAtlas::FontAtlas(const std::string& fontPath, int textureSize) : size_(textureSize) {
    auto face = std::make_unique<Face>();
    if (FT_Init_FreeType(&face->library) != 0) {
        engine::log::error("font: FreeType could not start");
        return;
    }
    if (FT_New_Face(face->library, fontPath.c_str(), 0, &face->face) != 0) {
        engine::log::error("font: cannot load " + fontPath);
        FT_Done_FreeType(face->library);
        return;
    }
    face_ = face.release();
}

FontAtlas::~FontAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
    if (face_) {
        FT_Done_Face(face_->face);
        FT_Done_FreeType(face_->library);
        delete face_;
    }
}

int FontAtlas::bucket(float pixelSize) {
    const float p = std::clamp(pixelSize, 6.0f, 256.0f);
    if (p <= 32.0f) return static_cast<int>(std::lround(p));
    if (p <= 96.0f) return static_cast<int>(std::lround(p / 4.0f)) * 4;
    return static_cast<int>(std::lround(p / 16.0f)) * 16;
}

bool FontAtlas::hasGlyph(char32_t codepoint) const {
    return face_ && FT_Get_Char_Index(face_->face, codepoint) != 0;
}

void FontAtlas::selectSize(int pixelSize) {
    if (currentPixelSize_ == pixelSize) return;
    FT_Set_Pixel_Sizes(face_->face, 0, static_cast<FT_UInt>(pixelSize));
    currentPixelSize_ = pixelSize;
}

FontAtlas::Metrics FontAtlas::metrics(int pixelSize) {
    const float px = static_cast<float>(pixelSize);
    if (!face_) return Metrics{0.8f * px, 0.2f * px, 1.2f * px};
    selectSize(pixelSize);
    const auto& m = face_->face->size->metrics;
    return Metrics{static_cast<float>(m.ascender) / 64.0f, static_cast<float>(-m.descender) / 64.0f,
                   static_cast<float>(m.height) / 64.0f};
}

float FontAtlas::kerning(char32_t left, char32_t right, int pixelSize) {
    if (!face_ || !FT_HAS_KERNING(face_->face)) return 0.0f;
    selectSize(pixelSize);
    FT_Vector k{};
    FT_Get_Kerning(face_->face, FT_Get_Char_Index(face_->face, left),
                   FT_Get_Char_Index(face_->face, right), FT_KERNING_DEFAULT, &k);
    return static_cast<float>(k.x) / 64.0f;
}

bool FontAtlas::place(int w, int h, int& x, int& y) {
    if (w > size_ || h > size_) return false;
    if (shelfX_ + w > size_) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h > size_) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

int FontAtlas::rowsInUse() const {
    return static_cast<int>(pixels_.size() / static_cast<std::size_t>(std::max(size_, 1)));
}

void FontAtlas::reset() {
    // A full atlas starts over; the glyphs in use come back on their next lookup.
    glyphs_.clear();
    std::fill(pixels_.begin(), pixels_.end(), 0);
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    dirtyMinY_ = 0;
    dirtyMaxY_ = rowsInUse();
}

FontAtlas::Glyph FontAtlas::glyph(char32_t codepoint, int pixelSize) {
    const auto key = keyOf(codepoint, pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    if (!face_) return Glyph{};
    selectSize(pixelSize);
    FT_Face f = face_->face;
    if (FT_Load_Char(f, codepoint, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0 &&
        FT_Load_Char(f, U'?', FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
        return glyphs_.emplace(key, Glyph{}).first->second;
    }
    const FT_Bitmap& bm = f->glyph->bitmap;
    const int w = static_cast<int>(bm.width) + 2 * PADDING;
    const int h = static_cast<int>(bm.rows) + 2 * PADDING;
    int x = 0, y = 0;
    if (!place(w, h, x, y)) {
        reset();
        if (!place(w, h, x, y)) return glyphs_.emplace(key, Glyph{}).first->second;
    }
    // The copy holds the rows in use only: most of the atlas is never filled.
    const auto needed = static_cast<std::size_t>(y + h) * static_cast<std::size_t>(size_);
    if (pixels_.size() < needed) pixels_.resize(needed, 0);
    for (unsigned row = 0; row < bm.rows; ++row) {
        const std::uint8_t* src = bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch;
        std::uint8_t* dst = pixels_.data() +
                            static_cast<std::size_t>(y + PADDING + static_cast<int>(row)) * size_ +
                            static_cast<std::size_t>(x + PADDING);
        std::memcpy(dst, src, bm.width);
    }
    dirtyMinY_ = std::min(dirtyMinY_, y);
    dirtyMaxY_ = std::max(dirtyMaxY_, y + h);
    Glyph g;
    const float s = static_cast<float>(size_);
    g.uvMin = glm::vec2(static_cast<float>(x), static_cast<float>(y)) / s;
    g.uvMax = glm::vec2(static_cast<float>(x + w), static_cast<float>(y + h)) / s;
    g.size = glm::vec2(static_cast<float>(w), static_cast<float>(h));
    g.offset = glm::vec2(static_cast<float>(f->glyph->bitmap_left - PADDING),
                         static_cast<float>(f->glyph->bitmap_top + PADDING));
    g.advance = static_cast<float>(f->glyph->advance.x) / 64.0f;
    return glyphs_.emplace(key, g).first->second;
}

GLuint FontAtlas::texture() {
    if (!texture_) {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    if (!textureAllocated_) {
        // Storage without contents: only the rows glyphs are put in are ever written or
        // sampled (a glyph's quad keeps inside its own padded rectangle).
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size_, size_, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
        textureAllocated_ = true;
    }
    const int last = std::min(dirtyMaxY_, rowsInUse());
    if (last > dirtyMinY_) {
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyMinY_, size_, last - dirtyMinY_, GL_RED,
                        GL_UNSIGNED_BYTE,
                        pixels_.data() + static_cast<std::size_t>(dirtyMinY_) * size_);
    }
    dirtyMinY_ = size_;
    dirtyMaxY_ = 0;
    return texture_;
}

}  // namespace app
