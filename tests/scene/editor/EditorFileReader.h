/*
 * Parses the editor's throw and configuration files at fixed byte offsets and reports departures
 * from the layout as test failures. Both readers check the shared 17-byte header, then walk their
 * own markers and lengths to the closing 0x0B. A failed check does not stop a reader, but at()
 * throws past the end of the data.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "editor/EditorRecords.h"

namespace game::editor_files {

// A reader of the editor's two file layouts by their byte offsets, written apart from the
// game's own decoders so that a test can hold the files to the layout itself.
using Bytes = std::vector<std::uint8_t>;

inline std::int32_t int32At(const Bytes& b, std::size_t at) {
    // Little-endian: the loop starts from the highest byte, so 0A 01 00 00 gives 266 and four FF
    // bytes give -1.
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | b.at(at + static_cast<std::size_t>(i));
    return static_cast<std::int32_t>(v);
}

// A length-prefixed string at `at`; advances `at` past it.
inline std::string stringAt(const Bytes& b, std::size_t& at) {
    // Each length byte holds seven bits, lowest group first, and a set top bit means another
    // follows: 25 is 0x19, 200 is C8 01.
    std::size_t length = 0;
    for (int shift = 0;; shift += 7) {
        const std::uint8_t byte = b.at(at++);
        length |= static_cast<std::size_t>(byte & 0x7F) << shift;
        if (!(byte & 0x80)) break;
    }
    std::string s(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + length));
    at += length;
    return s;
}

inline void expectHeader(const Bytes& b) {
    // ASSERT leaves only this helper, so the caller reads on; here it keeps b[0] in range.
    ASSERT_GE(b.size(), 17u);
    EXPECT_EQ(b[0], 0x00);
    EXPECT_EQ(int32At(b, 1), 1);
    EXPECT_EQ(int32At(b, 5), -1);
    EXPECT_EQ(int32At(b, 9), 1);
    EXPECT_EQ(int32At(b, 13), 0);
}

inline nlohmann::ordered_json readThrowFile(const Bytes& b) {
    expectHeader(b);
    EXPECT_EQ(b.at(17), 0x0F);
    EXPECT_EQ(int32At(b, 18), 1);
    const auto n = static_cast<std::size_t>(int32At(b, 22));
    EXPECT_EQ(b.at(26), 0x02);
    // Comes before the parse because at() throws if the length runs past the data.
    EXPECT_EQ(b.at(27 + n), 0x0B);
    return nlohmann::ordered_json::parse(b.begin() + 27, b.begin() + 27 + static_cast<long>(n));
}

inline ConfigData_v1 readConfigFile(const Bytes& b) {
    expectHeader(b);
    EXPECT_EQ(b.at(17), 0x0C);
    EXPECT_EQ(int32At(b, 18), 2);
    std::size_t at = 22;
    stringAt(b, at);  // the library's name
    EXPECT_EQ(at, 93u);
    EXPECT_EQ(b.at(at++), 0x05);
    EXPECT_EQ(int32At(b, at), 1);
    at += 4;
    EXPECT_EQ(stringAt(b, at), "TrickEditor+ConfigData_v1");
    EXPECT_EQ(int32At(b, at), 4);
    at += 4;
    for (const char* m : {"name", "topId", "centerId", "bottomId"}) EXPECT_EQ(stringAt(b, at), m);
    const std::uint8_t kinds[] = {0x01, 0x00, 0x00, 0x00, 0x08, 0x08, 0x08};
    for (std::uint8_t k : kinds) EXPECT_EQ(b.at(at++), k);
    EXPECT_EQ(int32At(b, at), 2);
    at += 4;
    // From 98: 26 bytes of type name, 4 of count, 29 of member names, 7 of kinds and 4 more make
    // 168.
    EXPECT_EQ(at, 168u);
    EXPECT_EQ(b.at(at++), 0x06);
    EXPECT_EQ(int32At(b, at), 3);
    at += 4;
    ConfigData_v1 c;
    c.name = stringAt(b, at);
    c.topId = int32At(b, at);
    c.centerId = int32At(b, at + 4);
    c.bottomId = int32At(b, at + 8);
    EXPECT_EQ(b.at(at + 12), 0x0B);
    return c;
}

}  // namespace game::editor_files
