#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace engine {

// MD5 in plain C++ (RFC 1321), for the builds that have no libmd: the browser's. The
// desktop keeps libmd; a test holds the two to the same digests.
class PortableMd5 {
  public:
    using Digest = std::array<std::uint8_t, 16>;
    static Digest digest(std::span<const std::uint8_t> bytes);
};

}  // namespace engine
