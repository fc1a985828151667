#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace engine {

class Hex {
  public:
    // Bytes as upper-case hexadecimal pairs, no separators.
    static std::string encode(std::span<const std::uint8_t> bytes);
};

}  // namespace engine
