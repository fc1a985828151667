/*
 * Checks the upper-case hex digests of the empty input and of "abc" against their known values,
 * and that Hex writes two digits for a byte and keeps leading zeros, as 0x0F becomes 0F.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/serialization/Hex.h"
#include "engine/serialization/Md5.h"

namespace engine {
namespace {

TEST(Md5Test, KnownDigestsInUpperCaseHex) {
    EXPECT_EQ(Md5::hexDigest({}), "D41D8CD98F00B204E9800998ECF8427E");
    const std::string abc = "abc";
    EXPECT_EQ(Md5::hexDigest(std::vector<std::uint8_t>(abc.begin(), abc.end())),
              "900150983CD24FB0D6963F7D28E17F72");
}

TEST(HexTest, EncodesEachByteAsTwoUpperCaseDigits) {
    EXPECT_EQ(Hex::encode({}), "");
    const std::vector<std::uint8_t> bytes = {0x00, 0x0F, 0xA0, 0xFF, 0x5C};
    EXPECT_EQ(Hex::encode(bytes), "000FA0FF5C");
}

}  // namespace
}  // namespace engine
