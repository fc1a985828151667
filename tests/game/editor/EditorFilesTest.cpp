/*
 * Checks the editor's two kinds of record file, throws and configurations, both byte by byte and
 * by round trip. A throw passes through two layers: toJson turns it into text and encodeThrow
 * wraps the bytes of that text in a binary stream, while a configuration is written as a binary
 * record with named members. Decoding goes the other way and returns an empty result with a reason
 * when it refuses the input. The layout tests use fixed offsets, so a change in the size of one
 * part moves the expected places of those after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "editor/EditorFiles.h"

namespace game {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads four bytes, lowest first, as a signed number; the caller must make sure that at + 3 is
// inside the vector. The top byte is widened to unsigned before the shift, because a byte of 0x80
// or more moved up by 24 does not fit a signed int. Four bytes of 0xFF give -1.
std::int32_t int32At(const Bytes& b, std::size_t at) {
    return static_cast<std::int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                                     std::uint32_t{b[at + 3]} << 24);
}

// The values put strain on the text form: the quotes in the name need escaping, one third needs
// enough digits to come back as the same float, and 1e-7 is very small. The two custom throws
// differ in each of their switches.
PositionData_v1 sampleThrow() {
    PositionData_v1 p;
    p.id = 4;
    p.name = "Throw \"0\"";
    p.throwX = 0.1f;
    p.throwY = -0.25f;
    p.idleX = 1.0f / 3.0f;
    p.idleY = 2;
    p.holdX = -0.05f;
    p.holdY = 1e-7f;
    p.customThrows = {{true, false, 1.5f, 0.3f, 0.9f, true, 0.2f},
                      {false, true, 2.25f, -0.1f, 1.1f, false, 0}};
    return p;
}

TEST(EditorFiles, FileNames) {
    EXPECT_EQ(EditorFiles::throwFileName("/d", 0), "/d/throw0.dat");
    EXPECT_EQ(EditorFiles::configFileName("/d", 12), "/d/config12.dat");
}

TEST(EditorFiles, ThrowJsonKeepsDeclarationOrderWithoutWhiteSpace) {
    PositionData_v1 p;
    p.id = 3;
    p.name = "Throw 0";
    p.throwX = 0.1f;
    p.customThrows = {{true, false, 1.5f, 0.3f, -0.9f, false, 0}};
    // Floats keep a decimal part even when they are whole, as in 0.0, while the integer id has
    // none. 0.1f must appear as 0.1, without the extra digits that widening it to double would
    // show.
    EXPECT_EQ(
        EditorFiles::toJson(p),
        "{\"id\":3,\"name\":\"Throw 0\",\"throwX\":0.1,\"throwY\":0.0,\"idleX\":0.0,\"idleY\":0.0,"
        "\"holdX\":0.0,\"holdY\":0.0,\"customThrows\":[{\"dynamicHeight\":true,\"same\":false,"
        "\"height\":1.5,\"targetX\":0.3,\"targetY\":-0.9,\"useDx\":false,\"dx\":0.0}]}");
}

TEST(EditorFiles, ThrowFileLayout) {
    const PositionData_v1 p = sampleThrow();
    const Bytes bytes = EditorFiles::encodeThrow(p);
    const std::string json = EditorFiles::toJson(p);
    const std::size_t n = json.size();
    // The text starts at offset 27 and one byte follows it, which makes 28 + n. Its length n
    // stands in the four bytes from offset 22.
    ASSERT_EQ(bytes.size(), 28 + n);
    EXPECT_EQ(bytes[0], 0x00);
    EXPECT_EQ(int32At(bytes, 1), 1);
    EXPECT_EQ(int32At(bytes, 5), -1);
    EXPECT_EQ(int32At(bytes, 9), 1);
    EXPECT_EQ(int32At(bytes, 13), 0);
    EXPECT_EQ(bytes[17], 0x0F);
    EXPECT_EQ(int32At(bytes, 18), 1);
    EXPECT_EQ(int32At(bytes, 22), static_cast<std::int32_t>(n));
    EXPECT_EQ(bytes[26], 0x02);
    EXPECT_EQ(std::string(bytes.begin() + 27, bytes.begin() + 27 + static_cast<std::ptrdiff_t>(n)),
              json);
    EXPECT_EQ(bytes[27 + n], 0x0B);
}

TEST(EditorFiles, RecordsRoundTripExactly) {
    const auto p = EditorFiles::decodeThrow(EditorFiles::encodeThrow(sampleThrow()));
    ASSERT_TRUE(p);
    // The comparison is exact, without a tolerance, so a float that loses its last bit in the text
    // fails here.
    EXPECT_EQ(*p, sampleThrow());
    // These cover an empty name, a negative id, the largest 32-bit id and a name too long for a
    // one-byte length.
    for (const ConfigData_v1& c :
         {ConfigData_v1{"Custom", 0, 1, 2}, ConfigData_v1{"", -1, 2147483647, 5},
          ConfigData_v1{std::string(300, 'x'), 3, 4, 5}}) {
        const auto back = EditorFiles::decodeConfig(EditorFiles::encodeConfig(c));
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, c);
    }
}

TEST(EditorFiles, ThrowJsonReadsKeysInAnyOrderAndMissingKeysAsZero) {
    // A member written before the lateral offset existed, keys shuffled.
    const auto p = EditorFiles::fromJson(
        "{ \"customThrows\": [ {\"targetY\":1.25,\"height\":2,\"same\":true,\"targetX\":-0.5,"
        "\"dynamicHeight\":false} ], \"name\":\"Old\", \"holdY\":0.5, \"id\":7 }");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->id, 7);
    EXPECT_EQ(p->name, "Old");
    EXPECT_EQ(p->holdY, 0.5f);
    EXPECT_EQ(p->throwX, 0.0f);
    ASSERT_EQ(p->customThrows.size(), 1u);
    const ThrowData_v3& t = p->customThrows[0];
    EXPECT_TRUE(t.same);
    EXPECT_EQ(t.height, 2.0f);
    EXPECT_EQ(t.targetX, -0.5f);
    EXPECT_EQ(t.targetY, 1.25f);
    EXPECT_FALSE(t.useDx);
    EXPECT_EQ(t.dx, 0.0f);

    const auto empty = EditorFiles::fromJson("{}");
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, PositionData_v1{});
}

TEST(EditorFiles, BadThrowRecordsFailWithAReason) {
    // The cases go from broken text to wrong types and ranges. 4294967296 is a whole number but
    // too large for the id, 1e300 fits a double but not a float, and the number 1 is not accepted
    // for a bool. The key "unused" belongs to no field, yet its number still makes the text fail.
    const char* cases[] = {
        "",
        "[1,2]",
        "{\"id\":\"three\"}",
        "{\"id\":1.5}",
        "{\"id\":4294967296}",
        "{\"holdX\":1e300}",
        "{\"holdX\":1e999}",  // beyond double range: the parser itself refuses it
        "{\"unused\":-5e5000}",
        "{\"customThrows\":{}}",
        "{\"customThrows\":[1]}",
        "{\"customThrows\":[{\"same\":1}]}",
        "{\"name\":\"x\"",
    };
    for (const char* text : cases) {
        std::string error;
        EXPECT_FALSE(EditorFiles::fromJson(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // A configuration stream is no throw file.
    std::string error;
    // The two streams differ at offset 17, 0x0C here against 0x0F in a throw file, and the reason
    // has to mention the byte array that was expected.
    EXPECT_FALSE(EditorFiles::decodeThrow(EditorFiles::encodeConfig({"a", 0, 1, 2}), &error));
    EXPECT_NE(error.find("byte array"), std::string::npos);
}

TEST(EditorFiles, ConfigFileLayout) {
    const Bytes bytes = EditorFiles::encodeConfig({"Flash", 0, 4, 2});
    ASSERT_EQ(bytes.size(), 192u);
    // Size of the stored name: one length byte and the five letters of "Flash". Offsets behind the
    // name are written with L, so the first id stands at 173 + 6 = 179.
    const std::size_t L = 6;
    EXPECT_EQ(bytes[17], 0x0C);
    EXPECT_EQ(int32At(bytes, 18), 2);
    EXPECT_EQ(bytes[22], 70);
    EXPECT_EQ(bytes[93], 0x05);
    EXPECT_EQ(int32At(bytes, 94), 1);
    EXPECT_EQ(bytes[98], 25);
    EXPECT_EQ(std::string(bytes.begin() + 99, bytes.begin() + 124), "TrickEditor+ConfigData_v1");
    EXPECT_EQ(int32At(bytes, 124), 4);
    const std::string names(bytes.begin() + 128, bytes.begin() + 157);
    // The literal is split after \x08 because a hex escape takes in every hex digit that follows,
    // and the c of "centerId" and the b of "bottomId" are hex digits.
    EXPECT_EQ(names, std::string("\x04name\x05topId\x08"
                                 "centerId\x08"
                                 "bottomId"));
    EXPECT_EQ(Bytes(bytes.begin() + 157, bytes.begin() + 164), (Bytes{1, 0, 0, 0, 8, 8, 8}));
    EXPECT_EQ(int32At(bytes, 164), 2);
    EXPECT_EQ(bytes[168], 0x06);
    EXPECT_EQ(int32At(bytes, 169), 3);
    EXPECT_EQ(bytes[173], 5);
    EXPECT_EQ(std::string(bytes.begin() + 174, bytes.begin() + 179), "Flash");
    EXPECT_EQ(int32At(bytes, 173 + L), 0);
    EXPECT_EQ(int32At(bytes, 177 + L), 4);
    EXPECT_EQ(int32At(bytes, 181 + L), 2);
    EXPECT_EQ(bytes[185 + L], 0x0B);

    // 128 bytes of name take a two-byte length prefix.
    const Bytes longName = EditorFiles::encodeConfig({std::string(128, 'n'), 0, 1, 2});
    // The 6 bytes of "Flash" with its prefix give way to 2 + 128 = 130, so the file has 316 bytes.
    EXPECT_EQ(longName.size(), 192u - 6 + 130);
    // The length is stored seven bits at a time, lowest first, with the high bit set when another
    // byte follows. 128 becomes 0x80, 0x01, while 127 still fits one byte.
    EXPECT_EQ(longName[173], 0x80);
    EXPECT_EQ(longName[174], 0x01);
    const Bytes shortName = EditorFiles::encodeConfig({std::string(127, 'n'), 0, 1, 2});
    EXPECT_EQ(shortName[173], 127);
}

TEST(EditorFiles, ConfigWithANullNameReadsAsEmpty) {
    Bytes bytes = EditorFiles::encodeConfig({"", 0, 1, 2});
    // The empty string record (0x06, id, length 0) becomes a null record.
    ASSERT_EQ(bytes[168], 0x06);
    // Offsets 169 to 173 hold the four-byte id and the one-byte length. Without them the record is
    // its tag alone and the three numbers follow at once; the check of bottomId shows that they
    // are still read from the right place.
    bytes.erase(bytes.begin() + 169, bytes.begin() + 174);
    bytes[168] = 0x0A;
    const auto c = EditorFiles::decodeConfig(bytes);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->name, "");
    EXPECT_EQ(c->bottomId, 2);
}

TEST(EditorFiles, EveryTruncationAndHeaderChangeIsRefusedOrHarmless) {
    const Bytes config = EditorFiles::encodeConfig({"Flash", 0, 4, 2});
    const Bytes throwFile = EditorFiles::encodeThrow(sampleThrow());
    // The lengths run from zero to one byte short of the whole, so even a missing last byte must
    // be refused.
    for (std::size_t n = 0; n < config.size(); ++n) {
        EXPECT_FALSE(EditorFiles::decodeConfig(std::span(config.data(), n))) << n;
    }
    for (std::size_t n = 0; n < throwFile.size(); ++n) {
        EXPECT_FALSE(EditorFiles::decodeThrow(std::span(throwFile.data(), n))) << n;
    }
    // 27 bytes are all that stands before the text in a throw file. The same range of the
    // configuration is changed alongside.
    for (std::size_t i = 0; i < 27; ++i) {
        for (int value = 0; value < 256; ++value) {
            Bytes c = config;
            Bytes t = throwFile;
            c[i] = static_cast<std::uint8_t>(value);
            t[i] = static_cast<std::uint8_t>(value);
            std::string error;
            const auto cd = EditorFiles::decodeConfig(c, &error);
            EXPECT_TRUE(cd || !error.empty()) << i << "=" << value;
            error.clear();
            const auto td = EditorFiles::decodeThrow(t, &error);
            // A throw that still decodes must equal the sample, since no byte of its text was
            // touched. For the configuration it is enough that a failure gives a reason.
            EXPECT_TRUE(td ? *td == sampleThrow() : !error.empty()) << i << "=" << value;
        }
    }
}

}  // namespace
}  // namespace game
