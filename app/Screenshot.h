#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

// Writes RGBA pixels (top row first) as a PNG, replacing the file only once the image
// is complete. Returns false and logs why on failure.
bool writePng(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& rgba);

}  // namespace app
