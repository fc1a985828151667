#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

// The object model of binary remoting streams ([MS-NRBF]) as far as the game's files
// use them: classes with typed members, strings, single-dimension primitive arrays and
// single or jagged arrays of references. The reader fills it from bytes; the writer
// turns it into bytes and renumbers the objects the way the platform's serializer does.
namespace engine::nrbf {

enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ArraySinglePrimitive = 15,
};

// Size in bytes of a fixed-size primitive; 0 for the kinds this codec does not carry
// (Char, Decimal, Null, String).
int primitiveSize(PrimitiveType type);
const char* primitiveName(PrimitiveType type);

// One primitive value, kept as its little-endian bit pattern.
struct Primitive {
    PrimitiveType type = PrimitiveType::Int32;
    std::uint64_t bits = 0;

    static Primitive boolean(bool v);
    static Primitive int32(std::int32_t v);
    static Primitive single(float v);
    bool asBool() const { return bits != 0; }
    std::int32_t asInt32() const {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    }
    float asSingle() const;
    double asDouble() const;
    std::int64_t asInt64() const;  // every integer kind, sign-extended where signed
};

struct Null {};
struct Reference {
    std::int32_t id = 0;
};
using Value = std::variant<Null, Primitive, Reference>;

// How a member or array element is typed: the binary type and its extra information.
struct TypeInfo {
    BinaryType type = BinaryType::Primitive;
    PrimitiveType primitive = PrimitiveType::Int32;  // Primitive and PrimitiveArray
    std::string className;                           // SystemClass and Class
    std::string library;                             // Class: the defining library's name
};

struct Member {
    std::string name;
    TypeInfo info;
    Value value;
};

struct ClassObject {
    std::string name;
    std::string library;
    std::vector<Member> members;
};

struct StringObject {
    std::string value;
};

// ArraySinglePrimitive: the elements' bytes exactly as stored.
struct PrimitiveArray {
    PrimitiveType type = PrimitiveType::Byte;
    std::vector<std::uint8_t> data;

    std::size_t length() const;
    Primitive at(std::size_t i) const;
    static PrimitiveArray ofBytes(std::vector<std::uint8_t> bytes);
    static PrimitiveArray ofBooleans(const std::vector<bool>& values);
    static PrimitiveArray ofInt32s(const std::vector<std::int32_t>& values);
};

// BinaryArray of rank 1, single or jagged.
struct BinaryArray {
    enum class Kind : std::uint8_t { Single = 0, Jagged = 1 };
    Kind kind = Kind::Jagged;
    TypeInfo item;
    std::vector<Value> elements;
};

using Object = std::variant<ClassObject, StringObject, PrimitiveArray, BinaryArray>;

// One message: the root object and every object it defines, by id.
struct Message {
    std::int32_t rootId = 1;
    std::map<std::int32_t, Object> objects;
    std::vector<std::int32_t> order;              // ids in the order their records appear (reader)
    std::map<std::int32_t, std::size_t> offsets;  // where each object's record starts (reader)

    const Object* find(std::int32_t id) const;
    const Object* root() const { return find(rootId); }
};

}  // namespace engine::nrbf
