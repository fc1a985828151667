/*
 * Writes bytes as text, the high four bits first: 60 (0x3C) becomes "3C".
 */
#include "engine/serialization/Hex.h"

namespace engine {

std::string Hex::encode(std::span<const std::uint8_t> bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 0x0F];
    }
    return out;
}

}  // namespace engine
