/*
 * Encodes RGBA frames into a GIF held in memory and saves it in one go. The constructor opens the
 * encoder and emits the header and loop extension, addFrame reduces a frame to a palette and
 * appends it, and write closes the stream before saving the bytes. These steps share one Encoder,
 * whose ok flag stays false after the first failed encoding step, so later frames and the final
 * write are refused.
 */
#include "app/GifAnimation.h"

#include <gif_lib.h>

#include <array>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/storage/Files.h"

namespace app {

struct GifAnimation::Encoder {
    std::vector<std::uint8_t> bytes;
    GifFileType* gif = nullptr;
    bool ok = true;

    // giflib's output callback: it finds the Encoder through UserData and reports the full size,
    // as a smaller count would mean a failed write.
    static int put(GifFileType* gif, const GifByteType* data, int size) {
        auto* self = static_cast<Encoder*>(gif->UserData);
        self->bytes.insert(self->bytes.end(), data, data + size);
        return size;
    }
    // Only the first failure is logged; ok never turns true again.
    void check(int result, const char* what) {
        if (result == GIF_OK || !ok) return;
        ok = false;
        engine::log::error(std::string("animation: GIF encoding failed at ") + what);
    }
    // Clearing gif makes a second call harmless, so the destructor can follow write.
    void close() {
        if (!gif) return;
        int error = 0;
        if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
        gif = nullptr;
    }
};

GifAnimation::GifAnimation(int width, int height)
    : encoder_(std::make_unique<Encoder>()), width_(width), height_(height) {
    Encoder& e = *encoder_;
    int error = 0;
    e.gif = EGifOpen(&e, &Encoder::put, &error);
    if (!e.gif) {
        e.ok = false;
        engine::log::error("animation: giflib could not start a GIF");
        return;
    }
    // The version must be set before the screen descriptor, which writes the header.
    EGifSetGifVersion(e.gif, true);
    e.check(EGifPutScreenDesc(e.gif, width, height, 8, 0, nullptr), "the screen");
    // Loops for ever (the application extension every viewer knows).
    static const char NETSCAPE[] = "NETSCAPE2.0";
    const GifByteType loop[3] = {1, 0, 0};
    e.check(EGifPutExtensionLeader(e.gif, APPLICATION_EXT_FUNC_CODE), "the loop");
    e.check(EGifPutExtensionBlock(e.gif, 11, NETSCAPE), "the loop");
    e.check(EGifPutExtensionBlock(e.gif, 3, loop), "the loop");
    e.check(EGifPutExtensionTrailer(e.gif), "the loop");
}

GifAnimation::~GifAnimation() {
    if (encoder_) encoder_->close();
}

bool GifAnimation::addFrame(const std::vector<std::uint8_t>& rgba, int centiseconds) {
    Encoder& e = *encoder_;
    const auto pixels = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    // A 2x2 frame needs exactly 16 bytes. A wrong size rejects this frame only and leaves ok
    // alone, so later frames can still be added.
    if (!e.ok || !e.gif || rgba.size() != pixels * 4) return false;
    std::vector<GifByteType> r(pixels), g(pixels), b(pixels), index(pixels);
    for (std::size_t i = 0; i < pixels; ++i) {
        r[i] = rgba[4 * i];
        g[i] = rgba[4 * i + 1];
        b[i] = rgba[4 * i + 2];
    }
    int colours = 256;
    std::array<GifColorType, 256> map{};
    e.check(GifQuantizeBuffer(static_cast<unsigned>(width_), static_cast<unsigned>(height_),
                              &colours, r.data(), g.data(), b.data(), index.data(), map.data()),
            "the colours");
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = centiseconds;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    e.check(EGifPutExtension(e.gif, GRAPHICS_EXT_FUNC_CODE, 4, extension), "the timing");
    // giflib wants a power-of-two map size, so all 256 entries go in even if quantizing found
    // fewer colours; the spare ones stay zero.
    ColorMapObject* colourMap = GifMakeMapObject(256, map.data());
    if (!colourMap) {
        e.ok = false;
        return false;
    }
    e.check(EGifPutImageDesc(e.gif, 0, 0, width_, height_, false, colourMap), "a frame");
    // Rows lie end to end: at width 320, row 2 starts at index 640.
    for (int y = 0; y < height_ && e.ok; ++y)
        e.check(EGifPutLine(e.gif, index.data() + static_cast<std::size_t>(y) * width_, width_),
                "a frame's pixels");
    // The image descriptor took its own copy of the map.
    GifFreeMapObject(colourMap);
    if (e.ok) ++frames_;
    return e.ok;
}

bool GifAnimation::write(const std::string& path) {
    Encoder& e = *encoder_;
    // Closing emits the GIF trailer and can itself fail, so it comes before the ok test. No frame
    // can be added afterwards.
    e.close();
    if (!e.ok || frames_ == 0) {
        engine::log::error("animation: nothing to write to " + path);
        return false;
    }
    if (!engine::files::writeAtomic(path, e.bytes)) {
        engine::log::error("animation: cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace app
