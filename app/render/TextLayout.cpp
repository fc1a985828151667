#include "app/render/TextLayout.h"

#include <algorithm>

namespace app {
namespace {

struct Line {
    std::u32string text;
    float width = 0.0f;
};

// Space and tab are the only break points: other space characters, such as U+00A0, stay inside a
// word.
bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

// Pen advance and width of runs of text at one pixel size, kerning included.
struct Measure {
    FontAtlas& font;
    int px;

    float advance(char32_t prev, char32_t c) const {
        return font.glyph(c, px).advance + (prev ? font.kerning(prev, c, px) : 0.0f);
    }
    float width(std::u32string_view s) const {
        float w = 0.0f;
        char32_t prev = 0;
        for (char32_t c : s) {
            w += advance(prev, c);
            prev = c;
        }
        return w;
    }
};

constexpr char32_t SOFT_HYPHEN = U'\u00AD';

// The word as it shows inside a line: its soft hyphens are only places it may break.
std::u32string visible(const std::u32string& word) {
    std::u32string out;
    for (char32_t c : word)
        if (c != SOFT_HYPHEN) out += c;
    return out;
}

// A word longer than the line breaks at its soft hyphens (shown as "-" at the line's end)
// and after its own hyphens, as late as still fits; a piece with no such place that still
// runs past the line is cut where it no longer fits, and `cut` is set. The last piece is
// returned to go on filling its line.
Line breakWord(const Measure& m, const std::u32string& word, float maxWidth,
               std::vector<Line>& lines, bool& cut) {
    std::u32string rest = word;
    while (m.width(visible(rest)) > maxWidth) {
        std::u32string best;
        std::size_t bestEnd = 0;
        for (std::size_t i = 1; i < rest.size(); ++i) {
            if (rest[i] != SOFT_HYPHEN && rest[i - 1] != U'-') continue;
            const bool soft = rest[i] == SOFT_HYPHEN;
            const std::u32string piece = visible(rest.substr(0, i)) + (soft ? U"-" : U"");
            if (m.width(piece) > maxWidth) break;
            best = piece;
            bestEnd = soft ? i + 1 : i;
        }
        if (bestEnd == 0) break;
        lines.push_back({best, m.width(best)});
        rest = rest.substr(bestEnd);
    }
    std::u32string piece;
    for (char32_t c : visible(rest)) {
        if (!piece.empty() && m.width(piece + c) > maxWidth) {
            lines.push_back({piece, m.width(piece)});
            piece.clear();
            cut = true;
        }
        piece += c;
    }
    return {piece, m.width(piece)};
}

// Words that would run past maxWidth start the next line.
void wrapParagraph(const Measure& m, const std::u32string& paragraph, float maxWidth,
                   std::vector<Line>& lines, bool& cut) {
    Line current;
    std::size_t i = 0;
    while (i < paragraph.size()) {
        std::size_t j = i;
        while (j < paragraph.size() && isSpace(paragraph[j])) ++j;
        std::size_t k = j;
        while (k < paragraph.size() && !isSpace(paragraph[k])) ++k;
        const std::u32string spaces = paragraph.substr(i, j - i);
        const std::u32string word = paragraph.substr(j, k - j);
        const std::u32string candidate = current.text + spaces + visible(word);
        const float w = m.width(candidate);
        if (w <= maxWidth) {
            current = {candidate, w};
        } else {
            if (!current.text.empty()) lines.push_back(current);
            current = breakWord(m, word, maxWidth, lines, cut);
        }
        i = k;
    }
    lines.push_back(current);
}

// Hard breaks first, then (with a maxWidth) the words that would run past it.
std::vector<Line> breakLines(const Measure& m, const std::u32string& text, float maxWidth,
                             bool& cut) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos) end = text.size();
        const std::u32string paragraph = text.substr(start, end - start);
        if (maxWidth <= 0.0f) {
            const std::u32string shown = visible(paragraph);
            lines.push_back({shown, m.width(shown)});
        } else {
            wrapParagraph(m, paragraph, maxWidth, lines, cut);
        }
        start = end + 1;
    }
    return lines;
}

}  // namespace

std::u32string TextLayout::decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        // The lead byte's high bits give the number of continuation bytes, its low bits start the
        // codepoint: C3 A9 starts as 3, then (3 << 6) | 0x29 gives U+00E9.
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        if (i + static_cast<std::size_t>(extra) >= s.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((b & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        // The smallest codepoint that needs each length. Longer encodings than needed are refused:
        // C0 80 decodes to 0, below 0x80, and yields two U+FFFD, as decoding resumes at the very
        // next byte.
        static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < smallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

TextLayout::TextLayout(FontAtlas& font, std::string_view utf8, const Options& o) {
    const int px = std::max(o.pixelSize, 1);
    pixelSize_ = px;
    const std::vector<Line> lines =
        breakLines(Measure{font, px}, decode(utf8), o.maxWidth, cutWord_);

    const FontAtlas::Metrics m = font.metrics(px);
    const float lineHeight = m.lineHeight * o.lineSpacing;
    float widest = 0.0f;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    const float boxWidth = o.maxWidth > 0.0f ? std::max(o.maxWidth, widest) : widest;
    float baseline = -m.ascender;
    for (const Line& l : lines) {
        float x = 0.0f;
        if (o.align == Align::Center) x = (boxWidth - l.width) * 0.5f;
        if (o.align == Align::Right) x = boxWidth - l.width;
        char32_t prev = 0;
        for (char32_t c : l.text) {
            if (prev) x += font.kerning(prev, c, px);
            const FontAtlas::Glyph g = font.glyph(c, px);
            if (g.size.x > 2.0f * FontAtlas::PADDING && !isSpace(c)) {
                Quad q;
                q.min = glm::vec2(x + g.offset.x, baseline + g.offset.y - g.size.y);
                q.max = glm::vec2(x + g.offset.x + g.size.x, baseline + g.offset.y);
                q.uvMin = g.uvMin;
                q.uvMax = g.uvMax;
                quads_.push_back(q);
            }
            x += g.advance;
            prev = c;
        }
        baseline -= lineHeight;
    }
    lines_ = static_cast<int>(lines.size());
    size_ = glm::vec2(widest, lines.empty() ? 0.0f
                                            : lineHeight * static_cast<float>(lines_ - 1) +
                                                  m.ascender + m.descender);
}

TextLayout TextLayout::fitted(FontAtlas& font, std::string_view utf8, const Options& options) {
    // A long word (a German compound, say) with no hyphen to break at gets a smaller size
    // before it would be cut mid-word.
    Options o = options;
    const int full = std::max(o.pixelSize, 1);
    const int smallest = std::max(1, (full * 3 + 2) / 5);
    for (;;) {
        TextLayout layout(font, utf8, o);
        if (!layout.cutWord() || o.pixelSize <= smallest) return layout;
        o.pixelSize = std::max(smallest, o.pixelSize - std::max(1, full / 12));
    }
}

}  // namespace app
