/*
 * Checks names, converts, hashes and generates hex strings, and keeps a secret key in a file. The
 * conversions are the base: randomHex passes its bytes through toHex, while loadOrCreateKey takes
 * new keys from randomHex and checks stored ones with fromHex. Hex produced here is upper case,
 * but fromHex also reads lower case. No state is held in memory, so only the key file links one
 * call to the next.
 */
#include "engine/services/ServicesWire.h"

#include <fcntl.h>
#include <sha2.h>
#include <sys/random.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/storage/Files.h"

namespace engine::services {

bool ServicesWire::isName(std::string_view s) {
    if (s.empty() || s.size() > kMaxName) return false;
    for (const char c : s) {
        // std::isalnum is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes.
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '_' && c != '-' && c != '.') return false;
    }
    return true;
}

std::string ServicesWire::toHex(const Bytes& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

// An odd length or a non-hex character gives nullopt, but empty input gives an empty result; "1f"
// becomes 1 * 16 + 15 = 31.
std::optional<Bytes> ServicesWire::fromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    Bytes out;
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    return out;
}

std::string ServicesWire::canonicalHex(std::string hex) {
    for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return hex;
}

std::string ServicesWire::randomHex(std::size_t count) {
    Bytes bytes(count);
    std::size_t done = 0;
    while (done < count) {
        // getrandom may return fewer bytes than asked or be interrupted by a signal, so the loop
        // goes on from `done`.
        const ssize_t n = ::getrandom(bytes.data() + done, count - done, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return {};
        done += static_cast<std::size_t>(n);
    }
    return toHex(bytes);
}

std::string ServicesWire::sha256Hex(std::string_view s) {
    char out[SHA256_DIGEST_STRING_LENGTH];
    SHA256Data(reinterpret_cast<const std::uint8_t*>(s.data()), s.size(), out);
    std::string hex(out);
    for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return hex;
}

std::optional<std::string> ServicesWire::loadOrCreateKey(const std::string& path,
                                                         std::string* error) {
    if (const auto text = files::readText(path)) {
        std::string key = *text;
        while (!key.empty() && std::isspace(static_cast<unsigned char>(key.back()))) key.pop_back();
        // The minimum counts hex digits, so 32 of them are 16 bytes; a key made below has 64.
        if (key.size() >= 32 && fromHex(key)) return key;
        if (error) *error = path + " does not hold a key";
        return std::nullopt;
    }
    const std::string key = randomHex(32);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // O_EXCL: two processes starting at once must not end up with different keys.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        // Another process made the file after the read above, so its key is wanted, not ours.
        if (errno == EEXIST) return loadOrCreateKey(path, error);
        if (error) *error = path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    const std::string line = key + "\n";
    // An empty key means randomHex failed. That is caught only here, once the file exists, so the
    // unlink below covers it too; otherwise the next start would find a file without a key.
    const bool ok = !key.empty() &&
                    ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) &&
                    ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) {
        ::unlink(path.c_str());
        if (error) *error = path + ": cannot write the key";
        return std::nullopt;
    }
    return key;
}

}  // namespace engine::services
