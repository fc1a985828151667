/*
 * Round-trips a small object graph through NrbfWriter and NrbfReader, then feeds the reader input
 * with extra bytes, damage or a missing end. The graph from sampleGraph() is written out as the
 * starting point for the round trip, the trailing-bytes test and the truncation test. The damaged
 * streams are mostly put together by hand on top of header(), so their error offsets can be
 * counted byte by byte. A read gives either a message with its end offset or an error with an
 * offset and a description, so the tests check for the message first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfWriter.h"

namespace engine::nrbf {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes text(const std::string& s) {
    return {s.begin(), s.end()};
}

// A graph with every kind of record the game's files use: a class with primitive,
// string, null and referenced members, a jagged array of primitive arrays, a string met
// twice.
Message sampleGraph() {
    // The ids have gaps and do not start at 1, so the writer's renumbering shows after a round
    // trip. Each Reference below must have an object under the same id in the map.
    Message m;
    m.rootId = 50;
    const TypeInfo intArray{BinaryType::PrimitiveArray, PrimitiveType::Int32, {}, {}};
    ClassObject root{"Outer+Inner", "Lib, Version=0.0.0.0", {}};
    root.members = {
        {"count", {BinaryType::Primitive, PrimitiveType::Int32, {}, {}}, Primitive::int32(-7)},
        {"flag", {BinaryType::Primitive, PrimitiveType::Boolean, {}, {}}, Primitive::boolean(true)},
        {"ratio", {BinaryType::Primitive, PrimitiveType::Single, {}, {}}, Primitive::single(0.25f)},
        {"label", {BinaryType::String, {}, {}, {}}, Reference{60}},
        {"rows", {BinaryType::SystemClass, {}, "System.Int32[][]", {}}, Reference{70}},
        {"again", {BinaryType::String, {}, {}, {}}, Reference{60}},
        {"none", {BinaryType::String, {}, {}, {}}, Null{}},
    };
    m.objects.emplace(50, root);
    m.objects.emplace(60, StringObject{"héllo"});
    // The null sits between two rows, so a reader that dropped it would move the last row up. Row
    // 81 is an empty array, which must stay distinct from the null.
    m.objects.emplace(
        70,
        BinaryArray{BinaryArray::Kind::Jagged, intArray, {Reference{80}, Null{}, Reference{81}}});
    m.objects.emplace(80, PrimitiveArray::ofInt32s({1, 2, 3}));
    m.objects.emplace(81, PrimitiveArray::ofInt32s({}));
    return m;
}

TEST(NrbfTest, RoundTripRenumbersInTheOrderObjectsAreMet) {
    const Bytes bytes = NrbfWriter::write(sampleGraph());
    const ReadResult r = NrbfReader::read(bytes);
    // The message has to be tested before it is dereferenced below.
    ASSERT_TRUE(r.message) << r.error.describe();
    EXPECT_EQ(r.endOffset, bytes.size());
    const Message& m = *r.message;
    EXPECT_EQ(m.rootId, 1);
    // root 1, library 2, the string inline as 3, the array 4 queued, its rows 5 and 6.
    EXPECT_EQ(m.order, (std::vector<std::int32_t>{1, 3, 4, 5, 6}));
    // std::get throws when the variant holds another type, so these calls also check the kind of
    // each value.
    const auto& root = std::get<ClassObject>(*m.root());
    EXPECT_EQ(root.name, "Outer+Inner");
    EXPECT_EQ(root.library, "Lib, Version=0.0.0.0");
    ASSERT_EQ(root.members.size(), 7u);
    EXPECT_EQ(std::get<Primitive>(root.members[0].value).asInt32(), -7);
    EXPECT_TRUE(std::get<Primitive>(root.members[1].value).asBool());
    // 0.25 has an exact binary form, so the float can be compared for equality.
    EXPECT_EQ(std::get<Primitive>(root.members[2].value).asSingle(), 0.25f);
    EXPECT_EQ(std::get<Reference>(root.members[3].value).id, 3);
    EXPECT_EQ(std::get<Reference>(root.members[5].value).id, 3);  // the same string
    EXPECT_TRUE(std::holds_alternative<Null>(root.members[6].value));
    EXPECT_EQ(std::get<StringObject>(*m.find(3)).value, "héllo");
    EXPECT_EQ(root.members[4].info.className, "System.Int32[][]");
    const auto& rows = std::get<BinaryArray>(*m.find(4));
    ASSERT_EQ(rows.elements.size(), 3u);
    EXPECT_TRUE(std::holds_alternative<Null>(rows.elements[1]));
    // The row is found through the renumbered id in its reference: 80 has become 5, the first row
    // met.
    const auto& row = std::get<PrimitiveArray>(*m.find(std::get<Reference>(rows.elements[0]).id));
    ASSERT_EQ(row.length(), 3u);
    EXPECT_EQ(row.at(2).asInt32(), 3);
    // Written again, the decoded message gives the very same bytes.
    EXPECT_EQ(NrbfWriter::write(m), bytes);
}

TEST(NrbfTest, StopsAtTheMessageEndAndIgnoresWhatFollows) {
    Bytes bytes = NrbfWriter::write(sampleGraph());
    const std::size_t end = bytes.size();
    // These bytes lie past the message end, so endOffset must stay at the length the writer
    // produced.
    bytes.insert(bytes.end(), {0xFF, 0x00, 0x13, 0x37});
    const ReadResult r = NrbfReader::read(bytes);
    ASSERT_TRUE(r.message) << r.error.describe();
    EXPECT_EQ(r.endOffset, end);
}

// Seventeen bytes: one tag byte and four 32-bit little-endian integers, the first of them root id
// 1. A record appended to it starts at offset 17.
Bytes header() {
    return {0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0};
}

Bytes withHeader(std::initializer_list<std::uint8_t> records) {
    Bytes b = header();
    b.insert(b.end(), records);
    return b;
}

TEST(NrbfTest, DamagedStreamsFailWithTheOffsetAndWhatWasExpected) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::size_t offset;
        const char* expected;  // part of the message
    };
    // Offsets count from the start of the stream, header included. In "boolean 2" the record tag
    // is at 17, the id at 18 to 21, the length at 22 to 25, the element type at 26 and the bad
    // value at 27. In "twice the same id" the first string takes 17 to 22, so the second tag is at
    // 23 and the repeated id at 24. A missing root shows only at the message end, so that case
    // expects the offset of the end record.
    const std::vector<Case> cases = {
        {"empty", {}, 0, "serialization header"},
        {"not a stream", text("{\"a\":1}"), 0, "serialization header"},
        {"cut header", {0x00, 1, 0}, 1, "root id"},
        {"other version", {0x00, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0}, 9, "version 1.0"},
        {"no message end", header(), 17, "record type"},
        {"unknown record", withHeader({0x2A}), 17, "record type, got 0x2A"},
        {"huge byte array", withHeader({0x0F, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0x02, 0x0B}), 22,
         "fits"},
        {"negative array", withHeader({0x0F, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x0B}), 22,
         "0 or more"},
        {"huge string", withHeader({0x06, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0x0B}), 22,
         "length"},
        {"bad length prefix", withHeader({0x06, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), 22,
         "length prefix"},
        {"root missing", withHeader({0x06, 2, 0, 0, 0, 0x01, 'x', 0x0B}), 24, "root object 1"},
        {"twice the same id", withHeader({0x06, 1, 0, 0, 0, 0x00, 0x06, 1, 0, 0, 0, 0x00, 0x0B}),
         24, "new nonzero"},
        {"boolean 2", withHeader({0x0F, 1, 0, 0, 0, 1, 0, 0, 0, 0x01, 0x02, 0x0B}), 27, "Boolean"},
        {"class of an unknown library",
         withHeader({0x05, 1, 0, 0, 0, 1, 'C', 0, 0, 0, 0, 9, 0, 0, 0, 0x0B}), 28, "library"},
        {"huge member count", withHeader({0x05, 1, 0, 0, 0, 1, 'C', 0xFF, 0xFF, 0xFF, 0x0F}), 24,
         "member count"},
        {"dangling reference",
         withHeader({0x0C, 2, 0, 0,   0,    1, 'L', 0x05, 1, 0,    0, 0, 1, 'C', 1,   0,
                     0,    0, 1, 'a', 0x02, 2, 0,   0,    0, 0x09, 7, 0, 0, 0,   0x0B}),
         43, "reference"},
        {"rank 2 array", withHeader({0x07, 1, 0, 0, 0, 0x01, 2, 0, 0, 0}), 23, "rank of 1"},
    };
    for (const Case& c : cases) {
        const ReadResult r = NrbfReader::read(c.bytes);
        // A failed assert leaves the whole test, so the cases after it are not run.
        ASSERT_FALSE(r.message) << c.name;
        EXPECT_EQ(r.error.offset, c.offset) << c.name << ": " << r.error.describe();
        EXPECT_NE(r.error.describe().find(c.expected), std::string::npos)
            << c.name << ": " << r.error.describe();
    }
}

TEST(NrbfTest, EveryTruncationFails) {
    const Bytes bytes = NrbfWriter::write(sampleGraph());
    // n stops one short of the full size, because the complete stream reads well. The span shows
    // the reader only the first n bytes, without a copy.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        const ReadResult r = NrbfReader::read(std::span(bytes.data(), n));
        EXPECT_FALSE(r.message) << "prefix of " << n << " bytes";
        // An offset equal to n is allowed, since the data may run out exactly at the cut, as it
        // does for n = 0.
        EXPECT_LE(r.error.offset, n);
    }
}

}  // namespace
}  // namespace engine::nrbf
