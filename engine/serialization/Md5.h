#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace engine {

class Md5 {
  public:
    using Digest = std::array<std::uint8_t, 16>;
    static Digest digest(std::span<const std::uint8_t> bytes);
    // 32 upper-case hexadecimal digits.
    static std::string hex(std::span<const std::uint8_t> bytes);
    static std::string toHex(std::span<const std::uint8_t> bytes);
};

}  // namespace engine
