/*
 * Turns the bytes of one message into a Message, or into the offset and wording of the first thing
 * that did not fit. read() sets up a Decoder for a single pass: decode() checks the header and
 * then dispatches record by record, and the handlers advance the shared cursor pos_ and store
 * finished objects under their ids. The helpers report trouble by throwing Failure, which run()
 * turns into a ReadError. A library must be defined before it is named, while object references
 * may point forward, so they are collected on the way and checked in finish().
 */
#include "engine/serialization/NrbfReader.h"

#include <set>
#include <utility>

namespace engine::nrbf {
namespace {

// Carries an error from any depth of the decoder up to run(), so the helpers can return plain
// values.
struct Failure {
    ReadError error;
};

std::string hexByte(std::uint8_t b) {
    static const char* digits = "0123456789ABCDEF";
    return std::string("0x") + digits[b >> 4] + digits[b & 0x0F];
}

class Decoder {
  public:
    // Keeps only a view, so the caller's bytes must stay alive until run() returns.
    explicit Decoder(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // Call once per Decoder: finish() moves message_ out and pos_ stays at the end. On failure the
    // message stays empty, endOffset stays 0, and the objects decoded so far go away with the
    // decoder.
    ReadResult run() {
        ReadResult result;
        try {
            Message message = decode();
            result.message = std::move(message);
            result.endOffset = pos_;
        } catch (const Failure& f) {
            result.error = f.error;
        }
        return result;
    }

  private:
    [[noreturn]] void fail(std::size_t at, std::string expected) const {
        throw Failure{{at, std::move(expected)}};
    }

    // Each advance of pos_ follows a check against the bytes left, so pos_ cannot pass the size
    // and the subtraction cannot wrap. New read helpers must keep to that order.
    std::size_t left() const { return bytes_.size() - pos_; }

    void need(std::size_t n, const char* what) const {
        if (left() < n) fail(pos_, std::string(what) + ", found the end of the data");
    }

    std::uint8_t u8(const char* what) {
        need(1, what);
        return bytes_[pos_++];
    }

    std::int32_t i32(const char* what) {
        need(4, what);
        std::uint32_t v = 0;
        // The lowest byte comes first: 10 01 00 00 gives 0x10 + (0x01 << 8) = 272. Working on an
        // unsigned value keeps the shift into the top bit well defined.
        for (int b = 0; b < 4; ++b) v |= std::uint32_t{bytes_[pos_ + b]} << (8 * b);
        pos_ += 4;
        return static_cast<std::int32_t>(v);
    }

    // A count that must be 0 or more and fit the bytes left at minSize bytes per item.
    std::int32_t count(const char* what, std::size_t minSize) {
        const std::size_t at = pos_;
        const std::int32_t n = i32(what);
        if (n < 0) fail(at, std::string(what) + " of 0 or more, got " + std::to_string(n));
        // The product is taken in 64 bits so that a large count cannot wrap and slip through. With
        // 10 bytes left and minSize 2, a count of 5 passes and 6 fails, before the caller reserves
        // memory for the items.
        if (static_cast<std::uint64_t>(n) * minSize > left())
            fail(at, std::string(what) + " that fits the " + std::to_string(left()) +
                         " bytes left, got " + std::to_string(n));
        return n;
    }

    // The length prefix holds seven bits per byte, lowest first, and a set high bit means another
    // byte follows: AC 02 gives 0x2C + (0x02 << 7) = 300. The length counts bytes, not characters.
    std::string string(const char* what) {
        const std::size_t at = pos_;
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            const std::uint8_t b = u8(what);
            // The fifth byte may fill only bits 28 to 30, which keeps the length within 31 bits.
            // Refusing its high bit as well ends the loop here at the latest.
            if (i == 4 && (b & 0xF8) != 0)
                fail(at, std::string(what) + " with a valid length prefix");
            length |= std::uint32_t{b & 0x7Fu} << (7 * i);
            if (!(b & 0x80)) break;
        }
        if (length > left())
            fail(at, std::string(what) + " of at most " + std::to_string(left()) +
                         " bytes, got a length of " + std::to_string(length));
        std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        return s;
    }

    PrimitiveType primitiveType(const char* what) {
        const std::size_t at = pos_;
        const std::uint8_t t = u8(what);
        // A size of 0 marks a kind that is not carried. Refusing it here means the later size
        // products and reads work with a real element size.
        if (primitiveSize(static_cast<PrimitiveType>(t)) == 0)
            fail(at, std::string(what) + " of fixed size, got " + hexByte(t));
        return static_cast<PrimitiveType>(t);
    }

    Primitive primitive(PrimitiveType type) {
        const auto size = static_cast<std::size_t>(primitiveSize(type));
        need(size, "a primitive value");
        std::uint64_t bits = 0;
        for (std::size_t b = 0; b < size; ++b) bits |= std::uint64_t{bytes_[pos_ + b]} << (8 * b);
        // Taken before pos_ moves on, so a bad Boolean is reported at its own byte.
        const std::size_t at = pos_;
        pos_ += size;
        if (type == PrimitiveType::Boolean && bits > 1)
            fail(at, "a Boolean of 0 or 1, got " + std::to_string(bits));
        return {type, bits};
    }

    BinaryType binaryType() {
        const std::size_t at = pos_;
        const std::uint8_t t = u8("a binary type");
        if (t > 7) fail(at, "a binary type from 0 to 7, got " + hexByte(t));
        return static_cast<BinaryType>(t);
    }

    // Reads what follows the type byte for the kinds that have extra information; info.type must
    // be set already. String, Object, ObjectArray and StringArray have none, so nothing is
    // consumed for them.
    void typeInfo(TypeInfo& info) {
        switch (info.type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                info.primitive = primitiveType("a primitive type");
                break;
            case BinaryType::SystemClass:
                info.className = string("a class name");
                break;
            case BinaryType::Class: {
                info.className = string("a class name");
                info.library = libraryName();
                break;
            }
            default:
                break;
        }
    }

    // Resolves the stream's id to a name at once, so the object model holds library names and does
    // not depend on the stream's numbering.
    std::string libraryName() {
        const std::size_t at = pos_;
        const std::int32_t id = i32("a library id");
        auto it = libraries_.find(id);
        if (it == libraries_.end())
            fail(at, "the id of a library defined before, got " + std::to_string(id));
        return it->second;
    }

    std::int32_t newObjectId() {
        const std::size_t at = pos_;
        const std::int32_t id = i32("an object id");
        // Libraries and objects draw from the same set, so neither can take an id the other has
        // used. Negative ids are accepted; only 0 and repeats are refused.
        if (id == 0 || !used_.insert(id).second)
            fail(at, "a new nonzero object id, got " + std::to_string(id));
        // Every record that defines an id has it right behind its type byte.
        message_.offsets.emplace(id, at - 1);
        return id;
    }

    // Pass listed as true when the caller has already put the id into order, or it would appear
    // there twice.
    void define(std::int32_t id, Object object, bool listed = false) {
        message_.objects.emplace(id, std::move(object));
        if (!listed) message_.order.push_back(id);
    }

    // The id gets an entry in offsets but none in objects, so a root id or reference that names a
    // library fails in finish().
    void library() {
        const std::int32_t id = newObjectId();
        libraries_.emplace(id, string("a library name"));
    }

    // The value of a member or array element that is not a primitive: a string, a
    // reference or a null record, possibly after library records.
    Value referenceValue() {
        for (;;) {
            const std::size_t at = pos_;
            const std::uint8_t t = u8("a string, reference or null record");
            switch (static_cast<RecordType>(t)) {
                case RecordType::BinaryLibrary:
                    library();
                    continue;
                case RecordType::BinaryObjectString: {
                    const std::int32_t id = newObjectId();
                    define(id, StringObject{string("a string")});
                    return Reference{id};
                }
                case RecordType::MemberReference: {
                    // Remembered with the id so that finish() can point at the reference itself,
                    // long after the cursor has moved on.
                    const std::size_t idAt = pos_;
                    const std::int32_t id = i32("a referenced object id");
                    references_.emplace_back(id, idAt);
                    return Reference{id};
                }
                case RecordType::ObjectNull:
                    return Null{};
                default:
                    fail(at, "a string, reference or null record, got " + hexByte(t));
            }
        }
    }

    // Primitive values stand bare in the stream, without a record byte, so only the declared type
    // tells how many bytes to take.
    Value value(const TypeInfo& info) {
        if (info.type == BinaryType::Primitive) return primitive(info.primitive);
        return referenceValue();
    }

    // The record is grouped by kind of information, not by member, hence the separate loops. For
    // an Int32 x and a String y it holds both names, the type bytes 0 and 1, the primitive type 8
    // for x, the library id, then four bytes for x and a record for y.
    void classRecord() {
        ClassObject c;
        const std::int32_t id = newObjectId();
        // Listed where its record starts, before the strings written inside it.
        message_.order.push_back(id);
        c.name = string("a class name");
        // Each member needs at least a name byte and a type byte.
        const std::int32_t n = count("a member count", 2);
        c.members.resize(static_cast<std::size_t>(n));
        for (Member& m : c.members) m.name = string("a member name");
        for (Member& m : c.members) m.info.type = binaryType();
        for (Member& m : c.members) typeInfo(m.info);
        c.library = libraryName();
        for (Member& m : c.members) m.value = value(m.info);
        // Stored only now that its values are complete. A member may still refer to this very
        // object, because references are checked at the end.
        define(id, std::move(c), true);
    }

    void arraySinglePrimitive() {
        PrimitiveArray a;
        const std::int32_t id = newObjectId();
        const std::size_t lengthAt = pos_;
        const std::int32_t length = i32("an array length");
        if (length < 0)
            fail(lengthAt, "an array length of 0 or more, got " + std::to_string(length));
        a.type = primitiveType("a primitive element type");
        // The length can be judged only once the element type is known, so the check comes after
        // both, though its error points back at the length. Three Int32 elements need 3 * 4 = 12
        // bytes.
        const std::uint64_t size = static_cast<std::uint64_t>(length) * primitiveSize(a.type);
        if (size > left())
            fail(lengthAt, "an array length that fits the " + std::to_string(left()) +
                               " bytes left, got " + std::to_string(length));
        const std::size_t at = pos_;
        a.data.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_),
                      bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + size));
        pos_ += size;
        if (a.type == PrimitiveType::Boolean) {
            // Boolean elements take one byte each, so the index is also the distance from the
            // start of the data.
            for (std::size_t i = 0; i < a.data.size(); ++i)
                if (a.data[i] > 1) fail(at + i, "a Boolean of 0 or 1");
        }
        define(id, std::move(a));
    }

    void binaryArray() {
        BinaryArray a;
        const std::int32_t id = newObjectId();
        const std::size_t kindAt = pos_;
        const std::uint8_t kind = u8("an array kind");
        if (kind > 1) fail(kindAt, "a single or jagged array kind (0 or 1), got " + hexByte(kind));
        a.kind = static_cast<BinaryArray::Kind>(kind);
        const std::size_t rankAt = pos_;
        const std::int32_t rank = i32("an array rank");
        if (rank != 1) fail(rankAt, "an array rank of 1, got " + std::to_string(rank));
        // The element type is not known yet, but even a null takes one record byte, so one byte
        // per element already bounds the length. For primitives the check below tightens this by
        // their size.
        const std::int32_t length = count("an array length", 1);
        a.item.type = binaryType();
        typeInfo(a.item);
        if (a.item.type == BinaryType::Primitive &&
            static_cast<std::uint64_t>(length) * primitiveSize(a.item.primitive) > left())
            fail(pos_, "array elements that fit the bytes left");
        a.elements.reserve(static_cast<std::size_t>(length));
        for (std::int32_t i = 0; i < length; ++i) a.elements.push_back(value(a.item));
        define(id, std::move(a));
    }

    Message decode() {
        const std::uint8_t first = u8("a serialization header record (0x00)");
        if (first != 0) fail(0, "a serialization header record (0x00), got " + hexByte(first));
        message_.rootId = i32("a root id");
        // The header id is read to step over it; its value is not used.
        i32("a header id");
        const std::size_t versionAt = pos_;
        const std::int32_t major = i32("a major version");
        const std::int32_t minor = i32("a minor version");
        if (major != 1 || minor != 0) fail(versionAt, "format version 1.0");
        // Leaves only through the message end record or a failure: data that stops early makes
        // u8() fail.
        for (;;) {
            const std::size_t at = pos_;
            const std::uint8_t t = u8("a record type");
            switch (static_cast<RecordType>(t)) {
                case RecordType::MessageEnd:
                    return finish(at);
                case RecordType::BinaryLibrary:
                    library();
                    break;
                case RecordType::ClassWithMembersAndTypes:
                    classRecord();
                    break;
                case RecordType::BinaryObjectString: {
                    const std::int32_t id = newObjectId();
                    define(id, StringObject{string("a string")});
                    break;
                }
                case RecordType::BinaryArray:
                    binaryArray();
                    break;
                case RecordType::ArraySinglePrimitive:
                    arraySinglePrimitive();
                    break;
                default:
                    fail(at, "a record type, got " + hexByte(t));
            }
        }
    }

    Message finish(std::size_t endAt) {
        if (!message_.objects.count(message_.rootId))
            fail(endAt,
                 "the root object " + std::to_string(message_.rootId) + " before the message end");
        // Done after the last record because an object may be referenced before its own record
        // appears. The first dangling reference in stream order is the one reported.
        for (const auto& [id, at] : references_) {
            if (!message_.objects.count(id))
                fail(at, "a reference to an object of the message, got " + std::to_string(id));
        }
        return std::move(message_);
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    Message message_;
    std::map<std::int32_t, std::string> libraries_;
    // Ids taken so far, by libraries as well as objects.
    std::set<std::int32_t> used_;
    // Each referenced id with the offset where it was read.
    std::vector<std::pair<std::int32_t, std::size_t>> references_;
};

}  // namespace

std::string ReadError::describe() const {
    return "offset " + std::to_string(offset) + ": expected " + expected;
}

ReadResult NrbfReader::read(std::span<const std::uint8_t> bytes) {
    return Decoder(bytes).run();
}

}  // namespace engine::nrbf
