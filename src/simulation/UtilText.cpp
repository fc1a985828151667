/*
 * Text helpers for digests, hexadecimal bytes, dash removal and node paths. The stream overload of
 * ToString reads the stream to its end, hashes the bytes and passes the digest to the byte
 * overload, which finishes through strip.
 */
#include <iterator>

#include "engine/core/Node.h"
#include "engine/serialization/Md5.h"
#include "simulation/Util.h"

namespace game {

std::string Util::ToString(std::istream& stream) {
    // The extra parentheses keep this line from being parsed as a function declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(stream)),
                                          std::istreambuf_iterator<char>());
    const engine::Md5::Digest digest = engine::Md5::digest(bytes);
    return ToString(std::vector<std::uint8_t>(digest.begin(), digest.end()));
}

std::string Util::ToString(const std::vector<std::uint8_t>& bytes) {
    // Pairs joined by dashes, then the dashes dropped: the digest text the version file
    // has always carried.
    const std::string pairs = engine::Md5::toHex(bytes);
    std::string dashed;
    for (std::size_t i = 0; i < pairs.size(); i += 2) {
        if (i) dashed += '-';
        dashed.append(pairs, i, 2);
    }
    return strip(dashed);
}

std::string Util::strip(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != '-') out += c;
    return out;
}

std::vector<std::uint8_t> Util::ToBytes(const std::string& utf8) {
    return {utf8.begin(), utf8.end()};
}

std::string Util::GetPath(const engine::Node& node) {
    const engine::Node* parent = node.parent();
    if (!parent) return "/" + node.name();
    // Recurses up to the top-level node, so c under b under a yields /a/b/c.
    return GetPath(*parent) + "/" + node.name();
}

}  // namespace game
