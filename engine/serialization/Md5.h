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
    // The digest as 32 upper-case hexadecimal digits.
    static std::string hexDigest(std::span<const std::uint8_t> bytes);
};

}  // namespace engine
