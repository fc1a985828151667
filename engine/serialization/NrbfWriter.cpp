/*
 * Turns a Message into stream bytes by walking its object graph breadth first from the root. run()
 * writes the header, then takes ids off queue_; writing one object may queue others behind it, and
 * the end record follows when the queue is empty. ids_ remembers the stream id given to each
 * object, and next_ numbers objects and libraries alike, so the order of calls decides the ids in
 * the output. Objects that cannot be reached from the root are not written.
 */
#include "engine/serialization/NrbfWriter.h"

#include <cassert>
#include <deque>
#include <map>
#include <string>

namespace engine::nrbf {
namespace {

class Encoder {
  public:
    explicit Encoder(const Message& message) : message_(message) {}

    std::vector<std::uint8_t> run() {
        // Has to come before any library() call, while next_ is still 1.
        const std::int32_t root = assign(message_.rootId);
        u8(RecordType::SerializedStreamHeader);
        i32(root);
        // A header id, then format version 1.0 as major and minor, the only version the reader
        // accepts.
        i32(-1);
        i32(1);
        i32(0);
        queue_.push_back(message_.rootId);
        while (!queue_.empty()) {
            const std::int32_t id = queue_.front();
            queue_.pop_front();
            writeObject(id);
        }
        u8(RecordType::MessageEnd);
        return std::move(out_);
    }

  private:
    // The caller must pass a message in which the root and each reachable reference name an
    // existing object.
    const Object& object(std::int32_t id) const {
        const Object* o = message_.find(id);
        assert(o && "a reference names an object the message does not hold");
        return *o;
    }

    // An id seen before keeps its first number; next_ advances only when a new entry is made.
    std::int32_t assign(std::int32_t id) {
        auto [it, added] = ids_.try_emplace(id, next_);
        if (added) ++next_;
        return it->second;
    }

    void u8(std::uint8_t v) { out_.push_back(v); }
    void u8(RecordType v) { out_.push_back(static_cast<std::uint8_t>(v)); }
    void u8(BinaryType v) { out_.push_back(static_cast<std::uint8_t>(v)); }
    void u8(PrimitiveType v) { out_.push_back(static_cast<std::uint8_t>(v)); }
    void i32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int b = 0; b < 4; ++b) out_.push_back(static_cast<std::uint8_t>(u >> (8 * b)));
    }
    // Writes the length seven bits at a time, lowest first, with the high bit set while more
    // follow: 300 becomes AC 02. The do loop runs at least once, so an empty string still gets its
    // length byte 0.
    void string(const std::string& s) {
        auto n = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            if (n) b |= 0x80;
            out_.push_back(b);
        } while (n);
        out_.insert(out_.end(), s.begin(), s.end());
    }
    void primitive(const Primitive& p) {
        const int size = primitiveSize(p.type);
        for (int b = 0; b < size; ++b) out_.push_back(static_cast<std::uint8_t>(p.bits >> (8 * b)));
    }

    // On the first use of a name this writes a whole library record into the output, so call it
    // between records, not in the middle of one.
    std::int32_t library(const std::string& name) {
        auto it = libraries_.find(name);
        if (it != libraries_.end()) return it->second;
        const std::int32_t id = next_++;
        libraries_.emplace(name, id);
        u8(RecordType::BinaryLibrary);
        i32(id);
        string(name);
        return id;
    }

    void typeInfo(const TypeInfo& info) {
        switch (info.type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                u8(info.primitive);
                break;
            case BinaryType::SystemClass:
                string(info.className);
                break;
            case BinaryType::Class:
                string(info.className);
                // Only looks the id up: writeObject() must have passed the name to library()
                // before starting the record, or at() throws.
                i32(libraries_.at(info.library));
                break;
            default:
                break;
        }
    }

    // A non-primitive value: strings inline where first met, everything else by
    // reference, queued for later.
    void reference(const Value& value) {
        if (std::holds_alternative<Null>(value)) {
            u8(RecordType::ObjectNull);
            return;
        }
        const std::int32_t id = std::get<Reference>(value).id;
        // Must be asked before assign(), which makes every id known. If two members of the root
        // class share one string and there is one library, the root is 1, the library 2 and the
        // string 3: the first member carries the string record, the second a reference to 3. Other
        // objects are queued on first meeting only, so each is written once.
        const bool known = ids_.count(id) != 0;
        const std::int32_t newId = assign(id);
        if (!known && std::holds_alternative<StringObject>(object(id))) {
            u8(RecordType::BinaryObjectString);
            i32(newId);
            string(std::get<StringObject>(object(id)).value);
            return;
        }
        if (!known) queue_.push_back(id);
        u8(RecordType::MemberReference);
        i32(newId);
    }

    void value(const TypeInfo& info, const Value& v) {
        if (info.type == BinaryType::Primitive) {
            assert(std::holds_alternative<Primitive>(v));
            primitive(std::get<Primitive>(v));
        } else {
            reference(v);
        }
    }

    void writeObject(std::int32_t id) {
        const std::int32_t newId = ids_.at(id);
        const Object& o = object(id);
        if (const auto* c = std::get_if<ClassObject>(&o)) {
            // All libraries the record names are defined first, since a library record cannot
            // stand between the parts of the class header.
            const std::int32_t lib = library(c->library);
            for (const Member& m : c->members) {
                if (m.info.type == BinaryType::Class) library(m.info.library);
            }
            u8(RecordType::ClassWithMembersAndTypes);
            i32(newId);
            string(c->name);
            i32(static_cast<std::int32_t>(c->members.size()));
            // Separate passes, because the format keeps all names together, then all type bytes,
            // then the extra type information.
            for (const Member& m : c->members) string(m.name);
            for (const Member& m : c->members) u8(m.info.type);
            for (const Member& m : c->members) typeInfo(m.info);
            i32(lib);
            for (const Member& m : c->members) value(m.info, m.value);
        } else if (const auto* s = std::get_if<StringObject>(&o)) {
            // Reached only when the root itself is a string; reference() writes the others in
            // place and does not queue them.
            u8(RecordType::BinaryObjectString);
            i32(newId);
            string(s->value);
        } else if (const auto* p = std::get_if<PrimitiveArray>(&o)) {
            u8(RecordType::ArraySinglePrimitive);
            i32(newId);
            i32(static_cast<std::int32_t>(p->length()));
            u8(p->type);
            out_.insert(out_.end(), p->data.begin(), p->data.end());
        } else if (const auto* a = std::get_if<BinaryArray>(&o)) {
            if (a->item.type == BinaryType::Class) library(a->item.library);
            u8(RecordType::BinaryArray);
            i32(newId);
            u8(static_cast<std::uint8_t>(a->kind));
            // The rank; the model holds one-dimensional arrays only.
            i32(1);
            i32(static_cast<std::int32_t>(a->elements.size()));
            u8(a->item.type);
            typeInfo(a->item);
            for (const Value& e : a->elements) value(a->item, e);
        }
    }

    const Message& message_;
    std::vector<std::uint8_t> out_;
    // An entry means the object has been written or is waiting in queue_.
    std::map<std::int32_t, std::int32_t> ids_;  // the message's ids -> stream ids
    std::map<std::string, std::int32_t> libraries_;
    std::deque<std::int32_t> queue_;
    std::int32_t next_ = 1;
};

}  // namespace

std::vector<std::uint8_t> NrbfWriter::write(const Message& message) {
    return Encoder(message).run();
}

}  // namespace engine::nrbf
