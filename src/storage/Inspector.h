#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace game {

// Turns any of the game's files (save, version, custom throw, configuration, cloud blob)
// into readable JSON: the class name and the members in stored order.
class Inspector {
  public:
    struct Result {
        bool ok = false;
        std::string json;   // when ok
        std::string error;  // one line: "offset N: expected ..."
    };
    static Result inspect(std::span<const std::uint8_t> bytes);
    // Reads path and inspects it; an unreadable file is an error at offset 0.
    static Result inspectFile(const std::string& path);
};

}  // namespace game
