/*
 * Converts the save record and the version record to and from NRBF messages, the format of .NET's
 * BinaryFormatter. Encoding builds the object graph by hand: the root class is object 1, its
 * scalars sit inline, and its arrays and strings are separate objects reached by id. Decoding
 * reads the message, checks the root's class name and pulls members by name through Fields. Fields
 * remembers any failure, so a decoder reads on and tests ok once before it returns a record.
 */
#include "storage/SaveCodec.h"

#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfWriter.h"

namespace game {
namespace nrbf = engine::nrbf;
using nrbf::BinaryType;
using nrbf::PrimitiveType;

const std::string SaveCodec::LIBRARY_NAME =
    "JuggleStageGame, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// rootClass compares the stored class name with these two constants, so changing one makes files
// already written undecodable.
const std::string SaveCodec::GAME_DATA_CLASS = "Version+GameData_v8";
const std::string SaveCodec::VERSION_DATA_CLASS = "GameManager+VersionData_v1";

namespace {

// The type is stored both in the member's info and in the value; taking both from value keeps them
// in step. Fields::scalar checks the one in the info.
nrbf::Member primitive(const char* name, nrbf::Primitive value) {
    return {name, {BinaryType::Primitive, value.type, {}, {}}, value};
}

// Makes only the pointer: the caller must also add an object under the same id to the message.
nrbf::Member reference(const char* name, nrbf::TypeInfo info, std::int32_t id) {
    return {name, std::move(info), nrbf::Reference{id}};
}

void setError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

// Typed access to the members of one class object while decoding. A getter that finds a missing or
// mistyped member reports it through bad and returns a zero, null or nullopt, so callers may read
// on but must test ok before they use the values. The message and the object are held by reference
// and must outlive this.
class Fields {
  public:
    Fields(const nrbf::Message& message, const nrbf::ClassObject& object, std::string* error)
        : message_(message), object_(object), error_(error) {}

    bool ok() const { return ok_; }

    std::int32_t int32(const std::string& name) {
        return scalar(name, PrimitiveType::Int32).asInt32();
    }
    bool boolean(const std::string& name) { return scalar(name, PrimitiveType::Boolean).asBool(); }
    float single(const std::string& name) { return scalar(name, PrimitiveType::Single).asSingle(); }

    // A member that refers to a string; nullopt for a null member.
    std::optional<std::string> string(const std::string& name) {
        const nrbf::Member* m = SaveCodec::member(object_, name, BinaryType::String);
        // The comma operator runs bad first and then yields the nullopt that is returned.
        if (!m) return bad(name, "a string member"), std::nullopt;
        // A null member is valid and leaves ok alone, unlike a missing one; both return nullopt,
        // so only ok tells them apart.
        if (std::holds_alternative<nrbf::Null>(m->value)) return std::nullopt;
        const auto* s = as<nrbf::StringObject>(m->value);
        if (!s) return bad(name, "a string"), std::nullopt;
        return s->value;
    }

    // A primitive array member of exactly `length` elements of `type`.
    const nrbf::PrimitiveArray* array(const std::string& name, PrimitiveType type,
                                      std::size_t length) {
        const nrbf::Member* m = SaveCodec::member(object_, name, BinaryType::PrimitiveArray);
        if (!m || m->info.primitive != type) return bad(name, "a primitive array member"), nullptr;
        return arrayAt(m->value, name, type, length);
    }

    // Separate from array because the rows of c0 are elements of another array, not members that
    // can be looked up. Here name serves only the error text.
    const nrbf::PrimitiveArray* arrayAt(const nrbf::Value& v, const std::string& name,
                                        PrimitiveType type, std::size_t length) {
        const auto* a = as<nrbf::PrimitiveArray>(v);
        // The exact length check is what lets callers index the result up to the size of their own
        // fixed array.
        if (!a || a->type != type || a->length() != length) {
            bad(name, "an array of " + std::to_string(length) + " " + nrbf::primitiveName(type));
            return nullptr;
        }
        return a;
    }

    // Follows v to the object it refers to and returns it if it holds a T. An inline value, an
    // unknown id or another kind of object gives null. The pointer leads into the message and is
    // valid only as long as that is.
    template <class T>
    const T* as(const nrbf::Value& v) const {
        const auto* r = std::get_if<nrbf::Reference>(&v);
        if (!r) return nullptr;
        const nrbf::Object* o = message_.find(r->id);
        return o ? std::get_if<T>(o) : nullptr;
    }

    void bad(const std::string& name, const std::string& expected) {
        // Only the first failure is written, so later ones do not hide where decoding went wrong.
        if (ok_) setError(error_, "member " + name + ": expected " + expected);
        ok_ = false;
    }

  private:
    nrbf::Primitive scalar(const std::string& name, PrimitiveType type) {
        const nrbf::Member* m = SaveCodec::member(object_, name, BinaryType::Primitive);
        if (!m || m->info.primitive != type) {
            bad(name, std::string("a primitive ") + nrbf::primitiveName(type));
            // A zero of the requested type gives the accessor that is chained onto this call
            // something to read.
            return {type, 0};
        }
        // Relies on a member whose info says Primitive also holding a Primitive; std::get throws
        // on anything else.
        return std::get<nrbf::Primitive>(m->value);
    }

    const nrbf::Message& message_;
    const nrbf::ClassObject& object_;
    std::string* error_;
    bool ok_ = true;
};

std::optional<nrbf::Message> readMessage(std::span<const std::uint8_t> bytes, std::string* error) {
    nrbf::ReadResult result = nrbf::NrbfReader::read(bytes);
    if (!result.message) setError(error, result.error.describe());
    return std::move(result.message);
}

}  // namespace

const nrbf::Member* SaveCodec::member(const nrbf::ClassObject& object, const std::string& name,
                                      BinaryType type) {
    for (const nrbf::Member& m : object.members) {
        // The first member with this name decides: if its type differs, the result is null and the
        // search does not go on. The pointer leads into object.members.
        if (m.name == name) return m.info.type == type ? &m : nullptr;
    }
    return nullptr;
}

const nrbf::ClassObject* SaveCodec::rootClass(const nrbf::Message& message,
                                              const std::string& className, std::string* error) {
    const nrbf::Object* root = message.root();
    const auto* c = root ? std::get_if<nrbf::ClassObject>(root) : nullptr;
    if (!c || c->name != className) {
        // The name that was found is added only when the root is a class object; a missing root or
        // another kind has none to show.
        setError(error, "expected the root object to be of class " + className +
                            (c ? ", got " + c->name : ""));
        return nullptr;
    }
    return c;
}

std::vector<std::uint8_t> SaveCodec::encode(const Version::GameData_v8& d) {
    // Object ids are fixed: 1 for the root, 100 for the outer array of c0, 101 for l, 102 for ca
    // and 200 + i for row i of c0, so seven rows take 200 to 206. A new array member needs an id
    // outside these.
    nrbf::Message message;
    message.rootId = 1;
    const nrbf::TypeInfo intArray{BinaryType::PrimitiveArray, PrimitiveType::Int32, {}, {}};
    const nrbf::TypeInfo boolArray{BinaryType::PrimitiveArray, PrimitiveType::Boolean, {}, {}};
    nrbf::ClassObject root{GAME_DATA_CLASS, LIBRARY_NAME, {}};
    // This list sets the order of the members in the message. The decoder looks them up by name,
    // so a renamed member breaks reading while a moved one does not.
    root.members = {
        primitive("nO", nrbf::Primitive::int32(d.nO)),
        primitive("tO", nrbf::Primitive::int32(d.tO)),
        primitive("b", nrbf::Primitive::boolean(d.b)),
        primitive("s", nrbf::Primitive::boolean(d.s)),
        primitive("j", nrbf::Primitive::int32(d.j)),
        reference("c0", {BinaryType::SystemClass, PrimitiveType::Int32, "System.Int32[][]", {}},
                  100),
        reference("l", boolArray, 101),
        reference("ca", intArray, 102),
        primitive("maxS", nrbf::Primitive::int32(d.maxS)),
        primitive("maxH", nrbf::Primitive::single(d.maxH)),
        primitive("h", nrbf::Primitive::single(d.h)),
        primitive("cal", nrbf::Primitive::single(d.cal)),
        primitive("gpgs", nrbf::Primitive::boolean(d.gpgs)),
        primitive("p", nrbf::Primitive::boolean(d.p)),
    };
    message.objects.emplace(1, std::move(root));
    nrbf::BinaryArray rows{nrbf::BinaryArray::Kind::Jagged, intArray, {}};
    // Each row becomes an object of its own, and the outer array holds only references to the
    // rows.
    for (std::size_t i = 0; i < d.c0.size(); ++i) {
        const auto id = static_cast<std::int32_t>(200 + i);
        rows.elements.push_back(nrbf::Reference{id});
        message.objects.emplace(id, nrbf::PrimitiveArray::ofInt32s(
                                        std::vector<std::int32_t>(d.c0[i].begin(), d.c0[i].end())));
    }
    message.objects.emplace(100, std::move(rows));
    message.objects.emplace(
        101, nrbf::PrimitiveArray::ofBooleans(std::vector<bool>(d.l.begin(), d.l.end())));
    message.objects.emplace(
        102, nrbf::PrimitiveArray::ofInt32s(std::vector<std::int32_t>(d.ca.begin(), d.ca.end())));
    return nrbf::NrbfWriter::write(message);
}

std::vector<std::uint8_t> SaveCodec::encode(const Version::VersionData_v1& d) {
    nrbf::Message message;
    message.rootId = 1;
    nrbf::ClassObject root{VERSION_DATA_CLASS, LIBRARY_NAME, {}};
    root.members = {
        primitive("major", nrbf::Primitive::int32(d.major)),
        primitive("minor", nrbf::Primitive::int32(d.minor)),
        primitive("build", nrbf::Primitive::int32(d.build)),
        {"m", {BinaryType::String, PrimitiveType::Int32, {}, {}}, nrbf::Null{}},
    };
    // m starts as an inline null and becomes a reference to object 2 only when it is set. back()
    // finds it because m is last in the list above, so a member added after it would be
    // overwritten instead.
    if (d.m) {
        root.members.back().value = nrbf::Reference{2};
        message.objects.emplace(2, nrbf::StringObject{*d.m});
    }
    // The root is moved into the message last, because the step above may still change its
    // members.
    message.objects.emplace(1, std::move(root));
    return nrbf::NrbfWriter::write(message);
}

std::optional<Version::GameData_v8> SaveCodec::decodeGameData(std::span<const std::uint8_t> bytes,
                                                              std::string* error) {
    const auto message = readMessage(bytes, error);
    if (!message) return std::nullopt;
    const nrbf::ClassObject* root = rootClass(*message, GAME_DATA_CLASS, error);
    if (!root) return std::nullopt;
    Fields f(*message, *root, error);
    Version::GameData_v8 d;
    d.nO = f.int32("nO");
    d.tO = f.int32("tO");
    d.b = f.boolean("b");
    d.s = f.boolean("s");
    d.j = f.int32("j");
    d.maxS = f.int32("maxS");
    d.maxH = f.single("maxH");
    d.h = f.single("h");
    d.cal = f.single("cal");
    d.gpgs = f.boolean("gpgs");
    d.p = f.boolean("p");
    // The size of d.l is both the length demanded of the stored array and the loop bound, so at(k)
    // stays in range. ca is read the same way.
    if (const auto* l = f.array("l", PrimitiveType::Boolean, d.l.size())) {
        for (std::size_t k = 0; k < d.l.size(); ++k) d.l[k] = l->at(k).asBool();
    }
    if (const auto* ca = f.array("ca", PrimitiveType::Int32, d.ca.size())) {
        for (std::size_t k = 0; k < d.ca.size(); ++k) d.ca[k] = ca->at(k).asInt32();
    }
    // c0 cannot go through f.array, since its member type is SystemClass and its elements are
    // references. The outer array is checked here and each row by arrayAt.
    const nrbf::Member* c0 = member(*root, "c0", BinaryType::SystemClass);
    const nrbf::BinaryArray* rows = c0 ? f.as<nrbf::BinaryArray>(c0->value) : nullptr;
    if (!rows || rows->elements.size() != d.c0.size() ||
        rows->item.type != BinaryType::PrimitiveArray) {
        f.bad("c0", "a jagged array of 7 rows");
    } else {
        // A failure in an earlier member also ends this loop at once, as the record will be
        // refused anyway.
        for (std::size_t i = 0; i < d.c0.size() && f.ok(); ++i) {
            const auto* row =
                f.arrayAt(rows->elements[i], "c0", PrimitiveType::Int32, d.c0[i].size());
            // The test of row skips the copy when arrayAt has refused the row; ok is then false
            // and ends the outer loop.
            for (std::size_t k = 0; row && k < d.c0[i].size(); ++k)
                d.c0[i][k] = row->at(k).asInt32();
        }
    }
    // The one place where all the reads above are judged; until here d may hold zeros in place of
    // bad members.
    if (!f.ok()) return std::nullopt;
    return d;
}

std::optional<Version::VersionData_v1> SaveCodec::decodeVersionData(
    std::span<const std::uint8_t> bytes, std::string* error) {
    const auto message = readMessage(bytes, error);
    if (!message) return std::nullopt;
    const nrbf::ClassObject* root = rootClass(*message, VERSION_DATA_CLASS, error);
    if (!root) return std::nullopt;
    Fields f(*message, *root, error);
    Version::VersionData_v1 d;
    d.major = f.int32("major");
    d.minor = f.int32("minor");
    d.build = f.int32("build");
    // An unset m is a normal value: encode writes it as null, and it comes back as nullopt with ok
    // still true.
    d.m = f.string("m");
    if (!f.ok()) return std::nullopt;
    return d;
}

}  // namespace game
