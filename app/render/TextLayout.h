#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "app/render/FontAtlas.h"

namespace app {

// Lays UTF-8 text out in lines of glyph quads, wrapping at word boundaries and at soft
// hyphens (U+00AD, invisible unless a line breaks there). Units are
// pixels of the rasterised size; x grows to the right, y upwards, and the layout's top
// edge is y = 0, so lines run down into negative y.
class TextLayout {
  public:
    enum class Align { Left, Center, Right };
    struct Quad {
        glm::vec2 min{0.0f}, max{0.0f};      // bottom-left and top-right corners
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};  // uvMin at the top-left
    };
    struct Options {
        int pixelSize = 24;
        float maxWidth = 0.0f;  // pixels; 0: never wrap
        Align align = Align::Left;
        float lineSpacing = 1.0f;  // times the font's line height
    };

    TextLayout(FontAtlas& font, std::string_view utf8, const Options& options);
    // The layout at the options' size, or smaller (down to three fifths) until no word had to
    // be cut mid-word.
    static TextLayout fitted(FontAtlas& font, std::string_view utf8, const Options& options);

    const std::vector<Quad>& quads() const { return quads_; }
    // Width of the longest line and height of all lines, pixels.
    glm::vec2 size() const { return size_; }
    int lineCount() const { return lines_; }
    int pixelSize() const { return pixelSize_; }
    // A word ran past the line with no hyphen to break at and was cut mid-word.
    bool cutWord() const { return cutWord_; }

    // Codepoints of UTF-8 text; malformed bytes read as U+FFFD.
    static std::u32string decode(std::string_view utf8);

  private:
    std::vector<Quad> quads_;
    glm::vec2 size_{0.0f};
    int lines_ = 0;
    int pixelSize_ = 0;
    bool cutWord_ = false;
};

}  // namespace app
