/*
 * Pins down how text becomes positioned glyph quads: UTF-8 decoding, line breaking, shrinking,
 * alignment, and the font atlas beneath it. Expected widths are mostly taken from a first
 * unwrapped layout of the same text and then scaled, so the checks don't depend on the metrics of
 * one font. The constructor of TextLayout keeps the requested size and cuts a word if it must,
 * while fitted() may return a smaller size.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/render/FontAtlas.h"
#include "app/render/TextLayout.h"

namespace {

using app::TextLayout;

TEST(TextLayout, DecodesUtf8AndReplacesMalformedBytes) {
    struct Case {
        std::string bytes;
        std::u32string expected;
    };
    // Each rejected byte gives its own U+FFFD, so the three bytes of the surrogate give three. A
    // valid sequence gives one character: E2 82 AC joins the bits 2, 02 and 2C into U+20AC. The
    // literal after FF is split because a hex escape would otherwise take the "b" as another
    // digit.
    const Case cases[] = {
        {"Abc", U"Abc"},
        {"J\xC3\xBCggle", U"J\u00FCggle"},
        {"\xE2\x82\xAC 5", U"\u20AC 5"},
        {"\xF0\x9F\xA4\xB9", U"\U0001F939"},
        {"a\xFF"
         "b",
         U"a\uFFFD"
         "b"},
        {"\xC3", U"\uFFFD"},                      // cut short at the end
        {"\xE2\x82", U"\uFFFD\uFFFD"},            // lead byte, then a stray continuation
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
    };
    for (const Case& c : cases) EXPECT_EQ(TextLayout::decode(c.bytes), c.expected) << c.bytes;
}

class TextLayoutFont : public ::testing::Test {
  protected:
    app::FontAtlas font{JS_FONT_PATH, 1024};
};

// A compound too long for its line breaks at its soft hyphen, shown there as "-", and is
// whole (the hyphen unseen) where it fits; without a place to break it is made smaller
// rather than cut mid-word.
TEST_F(TextLayoutFont, LongWordsBreakAtSoftHyphensOrShrinkToFit) {
    ASSERT_TRUE(font.loaded());
    TextLayout::Options o;
    o.pixelSize = 24;
    const std::string soft = "Wisch\u00ADempfindlichkeit";
    const TextLayout whole(font, soft, o);
    const TextLayout plain(font, "Wischempfindlichkeit", o);
    EXPECT_EQ(whole.lineCount(), 1);
    EXPECT_FLOAT_EQ(whole.size().x, plain.size().x) << "the soft hyphen takes no room";
    EXPECT_EQ(whole.quads().size(), plain.quads().size());

    // Three quarters of the full width is too narrow for the whole word but leaves room for either
    // part.
    o.maxWidth = plain.size().x * 0.75f;
    const TextLayout broken(font, soft, o);
    EXPECT_EQ(broken.lineCount(), 2);
    EXPECT_FALSE(broken.cutWord());
    EXPECT_LE(broken.size().x, o.maxWidth);
    const TextLayout dash(font, "Wisch-", TextLayout::Options{.pixelSize = 24});
    const TextLayout rest(font, "empfindlichkeit", TextLayout::Options{.pixelSize = 24});
    // The sum includes the quad of the "-" in "Wisch-", so it matches only if the break really
    // draws a hyphen.
    EXPECT_EQ(broken.quads().size(), dash.quads().size() + rest.quads().size())
        << "the first line ends in a hyphen";

    // The same word without a soft hyphen: the constructor cuts it at 24 px, fitted() keeps it on
    // one line at a smaller size.
    const TextLayout cut(font, "Wischempfindlichkeit", o);
    EXPECT_TRUE(cut.cutWord());
    const TextLayout fitted = TextLayout::fitted(font, "Wischempfindlichkeit", o);
    EXPECT_FALSE(fitted.cutWord());
    EXPECT_LT(fitted.pixelSize(), 24);
    EXPECT_EQ(fitted.lineCount(), 1);
    EXPECT_LE(fitted.size().x, o.maxWidth);
    EXPECT_EQ(TextLayout::fitted(font, soft, o).pixelSize(), 24) << "a hyphen needs no shrinking";
}

TEST_F(TextLayoutFont, WrapsAtWordsWithinTheWidth) {
    ASSERT_TRUE(font.loaded());
    TextLayout::Options o;
    o.pixelSize = 20;
    const TextLayout single(font, "Juggle the three balls high", o);
    EXPECT_EQ(single.lineCount(), 1);
    // At 0.6 of its width the sentence needs about 1.7 lines, hence two: 300 px of text would wrap
    // at 180.
    o.maxWidth = single.size().x * 0.6f;
    const TextLayout wrapped(font, "Juggle the three balls high", o);
    EXPECT_EQ(wrapped.lineCount(), 2);
    EXPECT_LE(wrapped.size().x, o.maxWidth);
    for (const auto& q : wrapped.quads())
        EXPECT_LE(q.max.x, o.maxWidth + 2.0f * app::FontAtlas::PADDING);
    // Hard breaks count as lines, blank ones too.
    o.maxWidth = 0.0f;
    // With wrapping off only the newlines break: "one", an empty line and "three".
    EXPECT_EQ(TextLayout(font, "one\n\nthree", o).lineCount(), 3);
}

TEST_F(TextLayoutFont, AWordLongerThanTheLineIsCut) {
    TextLayout::Options o;
    o.pixelSize = 16;
    o.maxWidth = 40.0f;
    const TextLayout layout(font, "Supercalifragilistic", o);
    // A single word over several lines shows that the cut repeats until the rest fits, not just
    // once.
    EXPECT_GT(layout.lineCount(), 2);
    EXPECT_LE(layout.size().x, 40.0f);
}

TEST_F(TextLayoutFont, AlignmentMovesLinesWithinTheBox) {
    TextLayout::Options o;
    o.pixelSize = 24;
    o.maxWidth = 400.0f;
    o.align = TextLayout::Align::Left;
    const float left = TextLayout(font, "Catch", o).quads().front().min.x;
    o.align = TextLayout::Align::Center;
    const float centre = TextLayout(font, "Catch", o).quads().front().min.x;
    o.align = TextLayout::Align::Right;
    const TextLayout right(font, "Catch", o);
    EXPECT_LT(left, 10.0f);
    // Half of the free room goes to the left: a word 60 px wide starts (400 - 60) / 2 = 170 px
    // further in. Measuring from the left-aligned quad cancels the glyph's own offset.
    EXPECT_NEAR(centre, left + (400.0f - right.size().x) * 0.5f, 1.0f);
    EXPECT_NEAR(right.quads().back().max.x, 400.0f, 2.0f * app::FontAtlas::PADDING + 2.0f);
}

TEST(FontAtlas, AMissingFontLeavesAnEmptyAtlasThatStillLaysOut) {
    app::FontAtlas font("/nonexistent/font.ttf", 256);
    EXPECT_FALSE(font.loaded());
    TextLayout::Options o;
    const TextLayout layout(font, "Hi", o);
    EXPECT_TRUE(layout.quads().empty());
    // The line count comes from the text, so it stays 1 even though no glyph could be placed.
    EXPECT_EQ(layout.lineCount(), 1);
}

TEST_F(TextLayoutFont, AFullAtlasStartsOverInsteadOfFailing) {
    app::FontAtlas tiny(JS_FONT_PATH, 128);
    for (char32_t c = U'A'; c <= U'Z'; ++c) {
        // Each glyph is checked as soon as it is fetched, since a start-over gives the room of
        // earlier glyphs to later ones.
        const auto g = tiny.glyph(c, 40);
        EXPECT_GT(g.advance, 0.0f);
        EXPECT_LE(g.uvMax.x, 1.0f);
        EXPECT_LE(g.uvMax.y, 1.0f);
    }
}

}  // namespace
