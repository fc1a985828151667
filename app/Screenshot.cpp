/*
 * Checks the image, encodes it as PNG in memory and only then hands the whole byte array to
 * writeAtomic, so a failed encoding never touches the file at path.
 */
#include "app/Screenshot.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/storage/Files.h"

namespace app {
namespace {

// The write callback for stb: context is writePng's png vector, and appending keeps the bytes in
// order however many calls deliver them.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool writePng(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& rgba) {
    // The cast comes first so that the product is computed in size_t, not int; a 2x2 image needs
    // exactly 16 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        engine::log::error("screenshot: no image to write");
        return false;
    }
    // Opaque: the stage has no transparent background worth keeping.
    std::vector<std::uint8_t> pixels = rgba;
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    std::vector<std::uint8_t> png;
    if (!stbi_write_png_to_func(appendBytes, &png, width, height, 4, pixels.data(), width * 4)) {
        engine::log::error("screenshot: PNG encoding failed");
        return false;
    }
    if (!engine::files::writeAtomic(path, png)) {
        engine::log::error("screenshot: cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace app
