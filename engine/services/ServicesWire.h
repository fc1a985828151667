#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/GameServicesClient.h"

namespace engine::services {

// What the services server and its client agree on: limits, names and encodings.
class ServicesWire {
  public:
    static constexpr std::size_t kMaxBody = 64 * 1024;       // bytes of a request body
    static constexpr std::size_t kMaxSavedGame = 16 * 1024;  // bytes of a saved game
    static constexpr std::size_t kMaxName = 64;              // players, boards, games, events
    static constexpr std::size_t kMaxText = 256;             // descriptions, event values
    static constexpr std::size_t kMaxEventParams = 16;
    static constexpr std::size_t kMaxListed = 64;  // leaderboards asked at once

    // 1 to kMaxName of letters, digits, '_', '-' and '.'.
    static bool isName(std::string_view s);
    static std::string toHex(const Bytes& bytes);
    static std::optional<Bytes> fromHex(std::string_view hex);
    // Upper-case hex, the one form in which keys and tokens are hashed and compared.
    static std::string canonicalHex(std::string hex);
    // Upper-case hex of `count` bytes from the system's random source; empty on failure.
    static std::string randomHex(std::size_t count);
    static std::string sha256Hex(std::string_view s);
    // The player's secret key in `path`, made on first use (readable by the owner only).
    static std::optional<std::string> loadOrCreateKey(const std::string& path,
                                                      std::string* error = nullptr);
};

}  // namespace engine::services
