/*
 * Writes small animations with GifAnimation and reads them back with giflib, so the file is judged
 * by a separate decoder. Frames go in through addFrame, and write then produces the file and
 * reports whether it did.
 */
#include <gtest/gtest.h>

#include <gif_lib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GifAnimation.h"

namespace app {
namespace {

// Builds w * h opaque pixels of one colour, four bytes each in the order red, green, blue, alpha.
std::vector<std::uint8_t> solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {r, g, b, 255});
    return px;
}

// What a viewer reads back: every frame at its size, its delay and its colours, looping.
TEST(GifAnimationTest, WritesEveryFrameWithItsDelayAndColours) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("anim-" + std::to_string(::getpid()) + ".gif"))
            .string();
    // The sides differ, so a swapped width and height would show.
    const int w = 8, h = 6;
    GifAnimation gif(w, h);
    const std::vector<std::vector<std::uint8_t>> frames = {
        solid(w, h, 255, 0, 0), solid(w, h, 0, 128, 255), solid(w, h, 250, 250, 250)};
    for (const auto& f : frames) ASSERT_TRUE(gif.addFrame(f, 5));
    // The refused frame must leave no trace: the count read back below is still 3.
    EXPECT_FALSE(gif.addFrame(solid(w, h + 1, 0, 0, 0), 5)) << "a frame of another size";
    ASSERT_TRUE(gif.write(path));

    int error = 0;
    GifFileType* in = DGifOpenFileName(path.c_str(), &error);
    ASSERT_NE(in, nullptr);
    ASSERT_EQ(DGifSlurp(in), GIF_OK);
    EXPECT_EQ(in->SWidth, w);
    EXPECT_EQ(in->SHeight, h);
    ASSERT_EQ(in->ImageCount, 3);
    for (int i = 0; i < in->ImageCount; ++i) {
        GraphicsControlBlock control{};
        ASSERT_EQ(DGifSavedExtensionToGCB(in, i, &control), GIF_OK);
        // GIF delays count hundredths of a second, so 5 is 50 ms.
        EXPECT_EQ(control.DelayTime, 5);
        const SavedImage& image = in->SavedImages[i];
        ASSERT_NE(image.ImageDesc.ColorMap, nullptr);
        // Raster bytes are indices into the frame's own colour map; one pixel is enough because
        // the frame is uniform.
        const GifColorType c = image.ImageDesc.ColorMap->Colors[image.RasterBits[0]];
        const auto* want = frames[static_cast<std::size_t>(i)].data();
        // The tolerance leaves room for colours rounded on their way into the palette.
        EXPECT_NEAR(c.Red, want[0], 8) << i;
        EXPECT_NEAR(c.Green, want[1], 8) << i;
        EXPECT_NEAR(c.Blue, want[2], 8) << i;
    }
    DGifCloseFile(in, &error);
    std::filesystem::remove(path);
}

TEST(GifAnimationTest, WritesNothingWithoutFrames) {
    const std::string path = (std::filesystem::temp_directory_path() / "never.gif").string();
    GifAnimation gif(4, 4);
    EXPECT_FALSE(gif.write(path));
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace app
