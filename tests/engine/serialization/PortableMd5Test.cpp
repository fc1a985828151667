/*
 * Holds two MD5 implementations against each other: Md5 must give the published digests, and
 * PortableMd5 must give the same raw bytes as Md5. The second test repeats the comparison on
 * random data of many lengths.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/serialization/Md5.h"
#include "engine/serialization/PortableMd5.h"

namespace engine {
namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// The digests the RFC lists for its own test suite.
TEST(PortableMd5Test, RfcTestSuite) {
    const struct {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (const auto& c : cases) {
        const auto bytes = bytesOf(c.text);
        const auto digest = PortableMd5::digest(bytes);
        EXPECT_EQ(Md5::hexDigest(bytes), c.digest) << c.text;
        // PortableMd5 is tied to the listed digest through Md5, whose hex form was compared just
        // above.
        EXPECT_EQ(digest, Md5::digest(bytes)) << c.text;
    }
}

// Every length across the padding's boundaries (55/56 bytes, one and two blocks) and a few
// long ones, with random bytes, against libmd.
TEST(PortableMd5Test, MatchesLibmdAtEveryPaddingBoundary) {
    // A fixed seed gives the same bytes on every run, so a failing length can be reproduced.
    std::mt19937 random(21);
    std::vector<std::size_t> lengths;
    // Padding adds one byte and an 8-byte length: 55 + 9 = 64 fills one block, while 56 needs a
    // second. The range also covers the next such step, at 119 and 120.
    for (std::size_t n = 0; n <= 200; ++n) lengths.push_back(n);
    for (std::size_t n : {1000u, 4095u, 4096u, 65537u}) lengths.push_back(n);
    for (std::size_t n : lengths) {
        std::vector<std::uint8_t> bytes(n);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        EXPECT_EQ(PortableMd5::digest(bytes), Md5::digest(bytes)) << n << " bytes";
    }
}

}  // namespace
}  // namespace engine
