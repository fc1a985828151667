#include "engine/serialization/Md5.h"

#include <md5.h>

namespace engine {

Md5::Digest Md5::digest(std::span<const std::uint8_t> bytes) {
    MD5_CTX context;
    MD5Init(&context);
    if (!bytes.empty()) MD5Update(&context, bytes.data(), bytes.size());
    Digest out{};
    MD5Final(out.data(), &context);
    return out;
}

std::string Md5::hex(std::span<const std::uint8_t> bytes) {
    const Digest d = digest(bytes);
    return toHex(d);
}

std::string Md5::toHex(std::span<const std::uint8_t> bytes) {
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
