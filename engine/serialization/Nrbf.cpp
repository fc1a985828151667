/*
 * Stores primitive values as a type plus 64 raw bits, and arrays of them as packed bytes, lowest
 * byte first. primitiveSize links the two: length and at use it to step through the bytes, and at
 * rebuilds the same bits that the Primitive factories store. The as... methods then interpret
 * those bits by type.
 */
#include "engine/serialization/Nrbf.h"

#include <cassert>

namespace engine::nrbf {

int primitiveSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Double:
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        default:
            // Types without a fixed width here, such as Char, Decimal and String.
            // PrimitiveArray::length gives 0 for them.
            return 0;
    }
}

const char* primitiveName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
            return "Boolean";
        case PrimitiveType::Byte:
            return "Byte";
        case PrimitiveType::Char:
            return "Char";
        case PrimitiveType::Decimal:
            return "Decimal";
        case PrimitiveType::Double:
            return "Double";
        case PrimitiveType::Int16:
            return "Int16";
        case PrimitiveType::Int32:
            return "Int32";
        case PrimitiveType::Int64:
            return "Int64";
        case PrimitiveType::SByte:
            return "SByte";
        case PrimitiveType::Single:
            return "Single";
        case PrimitiveType::TimeSpan:
            return "TimeSpan";
        case PrimitiveType::DateTime:
            return "DateTime";
        case PrimitiveType::UInt16:
            return "UInt16";
        case PrimitiveType::UInt32:
            return "UInt32";
        case PrimitiveType::UInt64:
            return "UInt64";
        case PrimitiveType::Null:
            return "Null";
        case PrimitiveType::String:
            return "String";
    }
    // Reached by a value that no case lists, for instance one cast from an unknown number.
    return "?";
}

Primitive Primitive::boolean(bool v) {
    return {PrimitiveType::Boolean, v ? 1u : 0u};
}

Primitive Primitive::int32(std::int32_t v) {
    // Going through the unsigned type leaves the upper 32 bits zero: -1 is stored as 0xFFFFFFFF,
    // just as at() would read it from four bytes.
    return {PrimitiveType::Int32, static_cast<std::uint32_t>(v)};
}

Primitive Primitive::single(float v) {
    // Copies the bit pattern instead of converting the number: 1.0f is stored as 0x3F800000.
    return {PrimitiveType::Single, __builtin_bit_cast(std::uint32_t, v)};
}

float Primitive::asSingle() const {
    return __builtin_bit_cast(float, static_cast<std::uint32_t>(bits));
}

double Primitive::asDouble() const {
    // Floating types must be told apart first, since asInt64 would return their bit pattern as a
    // number.
    if (type == PrimitiveType::Single) return asSingle();
    if (type == PrimitiveType::Double) return __builtin_bit_cast(double, bits);
    // Whole numbers beyond 2^53 may be rounded here.
    return static_cast<double>(asInt64());
}

std::int64_t Primitive::asInt64() const {
    switch (type) {
        case PrimitiveType::SByte:
            // The upper bits are zero, so the narrow cast has to restore the sign: 0xFF becomes -1
            // where a direct widening would give 255.
            return static_cast<std::int8_t>(bits);
        case PrimitiveType::Int16:
            return static_cast<std::int16_t>(bits);
        case PrimitiveType::Int32:
            return asInt32();
        case PrimitiveType::Int64:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
        case PrimitiveType::UInt64:
            return static_cast<std::int64_t>(bits);
        default:
            // Smaller unsigned types need no sign, so a UInt16 of 0xFFFF stays 65535.
            return static_cast<std::int64_t>(bits);
    }
}

std::size_t PrimitiveArray::length() const {
    const int size = primitiveSize(type);
    // Bytes left over after the last whole element are not counted.
    return size > 0 ? data.size() / static_cast<std::size_t>(size) : 0;
}

Primitive PrimitiveArray::at(std::size_t i) const {
    const auto size = static_cast<std::size_t>(primitiveSize(type));
    // The check is gone in builds with NDEBUG, so callers must keep i below length().
    assert(size > 0 && (i + 1) * size <= data.size());
    std::uint64_t bits = 0;
    // The first byte is the lowest: an Int32 stored as 2C 01 00 00 gives 0x12C, which is 300.
    for (std::size_t b = 0; b < size; ++b) bits |= std::uint64_t{data[i * size + b]} << (8 * b);
    return {type, bits};
}

PrimitiveArray PrimitiveArray::ofBytes(std::vector<std::uint8_t> bytes) {
    return {PrimitiveType::Byte, std::move(bytes)};
}

PrimitiveArray PrimitiveArray::ofBooleans(const std::vector<bool>& values) {
    PrimitiveArray a{PrimitiveType::Boolean, {}};
    // vector<bool> may pack its values as bits, so each is written out as a byte of its own.
    for (bool v : values) a.data.push_back(v ? 1 : 0);
    return a;
}

PrimitiveArray PrimitiveArray::ofInt32s(const std::vector<std::int32_t>& values) {
    PrimitiveArray a{PrimitiveType::Int32, {}};
    for (std::int32_t v : values) {
        const auto u = static_cast<std::uint32_t>(v);
        // Shifting gives the byte order that at() expects, whatever the machine's own order.
        for (int b = 0; b < 4; ++b) a.data.push_back(static_cast<std::uint8_t>(u >> (8 * b)));
    }
    return a;
}

// Null for an unknown id. The pointer leads into the message's own objects, so it must not outlive
// the message.
const Object* Message::find(std::int32_t id) const {
    auto it = objects.find(id);
    return it == objects.end() ? nullptr : &it->second;
}

}  // namespace engine::nrbf
