/*
 * Renders glyphs on demand, packs them into a CPU copy of a square single-channel atlas, and
 * uploads the changed rows to a texture. glyph() does the first part without touching OpenGL, and
 * marks a range of dirty rows; texture() later creates or grows the texture and sends that range.
 * Atlas coordinates are stored relative to the full square, while the texture may be shorter, so
 * uvScale() and texel() must be read after texture() and applied when drawing.
 */
#include "app/render/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace app {

namespace {

// The size takes the upper 32 bits and the codepoint the lower: 'A' at 16 pixels is 0x1000000041.
// The same character at two sizes is thus two entries.
std::uint64_t keyOf(char32_t codepoint, int pixelSize) {
    return (static_cast<std::uint64_t>(pixelSize) << 32) | codepoint;
}

}  // namespace

FontAtlas::FontAtlas(const std::string& fontPath, int textureSize)
    : face_(std::make_unique<GlyphRasterizer>(fontPath)), size_(textureSize) {
    // From here on a null face_ is the sign that no font is available.
    if (!face_->loaded()) face_.reset();
}

FontAtlas::~FontAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
}

// Coarser steps at larger sizes keep the number of separately rendered sizes small: 17.4 gives 17,
// 45 gives 44 and 100 gives 96. glyph() does not round by itself, so callers choose the bucket
// first.
int FontAtlas::bucket(float pixelSize) {
    const float p = std::clamp(pixelSize, 6.0f, 256.0f);
    if (p <= 32.0f) return static_cast<int>(std::lround(p));
    if (p <= 96.0f) return static_cast<int>(std::lround(p / 4.0f)) * 4;
    return static_cast<int>(std::lround(p / 16.0f)) * 16;
}

bool FontAtlas::hasGlyph(char32_t codepoint) const {
    return face_ && face_->hasGlyph(codepoint);
}

// The face holds one current size shared by all calls, so it is set before each measurement or
// rendering. face_ must not be null.
void FontAtlas::selectSize(int pixelSize) {
    face_->setPixelSize(pixelSize);
}

FontAtlas::Metrics FontAtlas::metrics(int pixelSize) {
    const float px = static_cast<float>(pixelSize);
    // Without a font the layout still gets plausible numbers: at 20 pixels, 16 up, 4 down and a
    // line height of 24.
    if (!face_) return Metrics{0.8f * px, 0.2f * px, 1.2f * px};
    selectSize(pixelSize);
    const GlyphRasterizer::Metrics m = face_->metrics();
    return Metrics{m.ascender, m.descender, m.lineHeight};
}

float FontAtlas::kerning(char32_t left, char32_t right, int pixelSize) {
    if (!face_) return 0.0f;
    selectSize(pixelSize);
    return face_->kerning(left, right);
}

// Fills shelves from left to right; a shelf is as high as its tallest glyph. With size_ 512 and
// shelfX_ 500, a glyph 20 wide opens a new shelf below. x and y are written only on success.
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
    // Clears the pixels but keeps their number, so rowsInUse() is unchanged and the whole range
    // becomes dirty. The next upload then wipes the old glyphs from the texture too.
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
    GlyphRasterizer::Bitmap bm;
    // A character that cannot be rendered is shown as a question mark, stored under its own key so
    // the failed attempt is not repeated. If that fails as well, an empty glyph is stored.
    if (!face_->render(codepoint, bm) && !face_->render(U'?', bm))
        return glyphs_.emplace(key, Glyph{}).first->second;
    // The padding leaves empty texels around each bitmap, so linear filtering does not pick up a
    // neighbouring glyph.
    const int w = bm.width + 2 * PADDING;
    const int h = bm.rows + 2 * PADDING;
    int x = 0, y = 0;
    if (!place(w, h, x, y)) {
        reset();
        if (!place(w, h, x, y)) return glyphs_.emplace(key, Glyph{}).first->second;
    }
    // The copy holds the rows in use only: most of the atlas is never filled.
    const auto needed = static_cast<std::size_t>(y + h) * static_cast<std::size_t>(size_);
    // Each row is size_ bytes wide, so growing at the end leaves the rows already filled where
    // they are.
    if (pixels_.size() < needed) pixels_.resize(needed, 0);
    for (int row = 0; row < bm.rows; ++row) {
        const std::uint8_t* src =
            bm.pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(bm.width);
        std::uint8_t* dst =
            pixels_.data() +
            static_cast<std::size_t>(y + PADDING + row) * static_cast<std::size_t>(size_) +
            static_cast<std::size_t>(x + PADDING);
        std::memcpy(dst, src, static_cast<std::size_t>(bm.width));
    }
    dirtyMinY_ = std::min(dirtyMinY_, y);
    dirtyMaxY_ = std::max(dirtyMaxY_, y + h);
    Glyph g;
    const float s = static_cast<float>(size_);
    // Dividing by size_ in both directions keeps stored glyphs valid when the texture grows. With
    // size_ 1024, row 128 is 0.125; in a texture of 256 rows uvScale() gives 4, hence 0.5, which
    // is row 128 again.
    g.uvMin = glm::vec2(static_cast<float>(x), static_cast<float>(y)) / s;
    g.uvMax = glm::vec2(static_cast<float>(x + w), static_cast<float>(y + h)) / s;
    g.size = glm::vec2(static_cast<float>(w), static_cast<float>(h));
    // The quad includes the padding, so its corner moves left and up by the same amount to keep
    // the visible shape in place.
    g.offset =
        glm::vec2(static_cast<float>(bm.left - PADDING), static_cast<float>(bm.top + PADDING));
    g.advance = bm.advance;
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
    // Heights start at 64 and double: 150 rows in use need 256. The limit of size_ still suffices,
    // since place() puts nothing below that row.
    if (textureRows_ < std::max(rowsInUse(), 1)) {
        // Storage without contents: only the rows glyphs are put in are ever written or
        // sampled (a glyph's quad keeps inside its own padded rectangle). A larger storage
        // takes every row in use again.
        textureRows_ = std::max(textureRows_, 64);
        while (textureRows_ < rowsInUse()) textureRows_ *= 2;
        textureRows_ = std::min(textureRows_, size_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size_, textureRows_, 0, GL_RED, GL_UNSIGNED_BYTE,
                     nullptr);
        dirtyMinY_ = 0;
        dirtyMaxY_ = rowsInUse();
    }
    const int last = std::min(dirtyMaxY_, rowsInUse());
    if (last > dirtyMinY_) {
        glBindTexture(GL_TEXTURE_2D, texture_);
        // Rows are single bytes packed without gaps; the default alignment of 4 would misread
        // widths that are not a multiple of 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyMinY_, size_, last - dirtyMinY_, GL_RED,
                        GL_UNSIGNED_BYTE,
                        pixels_.data() + static_cast<std::size_t>(dirtyMinY_) * size_);
    }
    // An empty range, with the minimum above the maximum: the next glyph's rows replace both ends,
    // and without one nothing is uploaded.
    dirtyMinY_ = size_;
    dirtyMaxY_ = 0;
    return texture_;
}

glm::vec2 FontAtlas::uvScale() const {
    return glm::vec2(1.0f,
                     static_cast<float>(size_) / static_cast<float>(std::max(textureRows_, 1)));
}

glm::vec2 FontAtlas::texel() const {
    return glm::vec2(1.0f / static_cast<float>(std::max(size_, 1)),
                     1.0f / static_cast<float>(std::max(textureRows_, 1)));
}

}  // namespace app
