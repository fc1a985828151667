/*
 * Turns the editor's records into file bytes and back. A throw record passes through compact JSON
 * text, which is then wrapped as the single byte array of an NRBF message; a configuration is
 * written as a class object with three integers and a reference to its name. Decoding walks the
 * same path backwards and checks the shape at each stage, stopping at the first mismatch. The JSON
 * field readers report a mismatch by throwing, and fromJson turns that into the nullopt and error
 * text that the other stages return directly.
 */
#include "editor/EditorFiles.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/serialization/JsonText.h"

#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfWriter.h"
#include "storage/SaveCodec.h"

namespace game {
namespace nrbf = engine::nrbf;
using nrbf::BinaryType;
using nrbf::PrimitiveType;

// Written as the root's class name and asked for again by decodeConfig, so the text is part of the
// file format: changing it cuts the reader off from configuration files already stored.
const std::string EditorFiles::CONFIG_CLASS = "TrickEditor+ConfigData_v1";

namespace {

// Ordered keys, and floats kept as floats so that they print in their shortest form
// that reads back to the same single-precision value.
using WriteJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                       std::int64_t, std::uint64_t, float>;
using ReadJson = nlohmann::json;

// Callers may pass a null error when they only want to know whether decoding worked, so every
// message goes through this check.
void setError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

// Thrown by the typed readers below and caught in fromJson, which keeps each field assignment
// there to a single line. It must not be thrown outside that try block, because the decoders
// promise not to throw.
struct BadField {
    std::string what;
};

// A missing or null key reads as its zero value; any other type is an error.
const ReadJson* field(const ReadJson& object, const char* key) {
    // The returned pointer refers into the parsed document, so it is valid only while that
    // document lives and is unchanged. The callers need no distinction between an absent key and
    // an explicit null.
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

bool readBool(const ReadJson& o, const char* key) {
    const ReadJson* v = field(o, key);
    if (!v) return false;
    // No conversion is attempted: a 0 or 1 in place of false or true is rejected.
    if (!v->is_boolean()) throw BadField{std::string(key) + " should be true or false"};
    return v->get<bool>();
}

float readFloat(const ReadJson& o, const char* key) {
    const ReadJson* v = field(o, key);
    if (!v) return 0;
    if (!v->is_number()) throw BadField{std::string(key) + " should be a number"};
    // The value is read as a double so that its size can be tested before narrowing. 1e39 fits a
    // double but not a float, and is refused here instead of reaching the cast. Whole numbers are
    // accepted too, so 2 reads as 2.0f.
    const double d = v->get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        throw BadField{std::string(key) + " is out of range"};
    return static_cast<float>(d);
}

std::int32_t readInt(const ReadJson& o, const char* key) {
    const ReadJson* v = field(o, key);
    if (!v) return 0;
    // True for signed and unsigned integers alike, but not for a number written with a fraction: 3
    // passes and 3.0 is rejected.
    if (!v->is_number_integer()) throw BadField{std::string(key) + " should be a whole number"};
    // The JSON library keeps non-negative integers as unsigned, and these need their own
    // comparison. Read as a signed 64-bit value, 18446744073709551615 would become -1 and pass the
    // range test below.
    if (v->is_number_unsigned()) {
        const auto u = v->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            throw BadField{std::string(key) + " is out of range"};
        return static_cast<std::int32_t>(u);
    }
    // Both limits are tested in 64 bits, before the cast, so 2147483648 or -2147483649 cannot wrap
    // into a valid-looking id.
    const auto i = v->get<std::int64_t>();
    if (i < std::numeric_limits<std::int32_t>::min() ||
        i > std::numeric_limits<std::int32_t>::max())
        throw BadField{std::string(key) + " is out of range"};
    return static_cast<std::int32_t>(i);
}

std::string readString(const ReadJson& o, const char* key) {
    const ReadJson* v = field(o, key);
    if (!v) return {};
    if (!v->is_string()) throw BadField{std::string(key) + " should be a string"};
    return v->get<std::string>();
}

// Folder "data", kind "throw" and number 3 give "data/throw3.dat". The number is not padded and
// the folder should not end with a slash.
std::string fileName(const std::string& folder, const char* kind, int n) {
    return folder + "/" + kind + std::to_string(n) + ".dat";
}

// The common first stage of both decoders. The error text is touched only on failure, so a
// caller's string keeps its old content after a successful read.
std::optional<nrbf::Message> readMessage(std::span<const std::uint8_t> bytes, std::string* error) {
    nrbf::ReadResult result = nrbf::NrbfReader::read(bytes);
    if (!result.message) setError(error, result.error.describe());
    return std::move(result.message);
}

}  // namespace

std::string EditorFiles::throwFileName(const std::string& folder, int n) {
    return fileName(folder, "throw", n);
}

std::string EditorFiles::configFileName(const std::string& folder, int n) {
    return fileName(folder, "config", n);
}

// The ordered map keeps keys in the order of assignment, so the order of these statements is the
// order in the file. A new field has to be added here and in fromJson, and a reader meeting older
// files will see it as zero.
std::string EditorFiles::toJson(const PositionData_v1& d) {
    WriteJson j = WriteJson::object();
    j["id"] = d.id;
    j["name"] = d.name;
    j["throwX"] = d.throwX;
    j["throwY"] = d.throwY;
    j["idleX"] = d.idleX;
    j["idleY"] = d.idleY;
    j["holdX"] = d.holdX;
    j["holdY"] = d.holdY;
    // Built as an array from the start so that a record without members writes [] and not null.
    WriteJson members = WriteJson::array();
    for (const ThrowData_v3& t : d.customThrows) {
        WriteJson m = WriteJson::object();
        m["dynamicHeight"] = t.dynamicHeight;
        m["same"] = t.same;
        m["height"] = t.height;
        m["targetX"] = t.targetX;
        m["targetY"] = t.targetY;
        m["useDx"] = t.useDx;
        m["dx"] = t.dx;
        members.push_back(std::move(m));
    }
    j["customThrows"] = std::move(members);
    // A name cut inside a character must not stop the save: bad bytes become U+FFFD.
    return j.dump(-1, ' ', false, WriteJson::error_handler_t::replace);
}

// Works on a local record that is returned only when all fields were read, so a bad value halfway
// through never yields a partly filled one. Keys that are not asked for are ignored.
std::optional<PositionData_v1> EditorFiles::fromJson(std::string_view text, std::string* error) {
    // Syntax and the nesting and size limits are settled here, and the parser fills the error text
    // itself; what follows judges only types and ranges.
    const auto parsed = engine::parseJson<ReadJson>(text, error, JSON_LIMITS);
    if (!parsed) return std::nullopt;
    const ReadJson& j = *parsed;
    if (!j.is_object()) {
        setError(error, "expected a JSON object");
        return std::nullopt;
    }
    try {
        PositionData_v1 d;
        d.id = readInt(j, "id");
        d.name = readString(j, "name");
        d.throwX = readFloat(j, "throwX");
        d.throwY = readFloat(j, "throwY");
        d.idleX = readFloat(j, "idleX");
        d.idleY = readFloat(j, "idleY");
        d.holdX = readFloat(j, "holdX");
        d.holdY = readFloat(j, "holdY");
        // An absent or null list leaves customThrows empty and is not an error at this level;
        // TrickEditor::loadThrow is the one to refuse a throw without members.
        if (const ReadJson* list = field(j, "customThrows")) {
            if (!list->is_array()) throw BadField{"customThrows should be an array"};
            for (const ReadJson& m : *list) {
                if (!m.is_object()) throw BadField{"customThrows should hold objects"};
                ThrowData_v3 t;
                t.dynamicHeight = readBool(m, "dynamicHeight");
                t.same = readBool(m, "same");
                t.height = readFloat(m, "height");
                t.targetX = readFloat(m, "targetX");
                t.targetY = readFloat(m, "targetY");
                t.useDx = readBool(m, "useDx");
                t.dx = readFloat(m, "dx");
                d.customThrows.push_back(t);
            }
        }
        return d;
    } catch (const BadField& bad) {
        setError(error, "expected a custom throw record: " + bad.what);
        return std::nullopt;
    }
}

std::vector<std::uint8_t> EditorFiles::encodeThrow(const PositionData_v1& data) {
    const std::string text = toJson(data);
    nrbf::Message message;
    // The characters are copied one for one into the byte array, so the array length is the text
    // length with no terminating zero.
    message.objects.emplace(1, nrbf::PrimitiveArray::ofBytes({text.begin(), text.end()}));
    return nrbf::NrbfWriter::write(message);
}

std::optional<PositionData_v1> EditorFiles::decodeThrow(std::span<const std::uint8_t> bytes,
                                                        std::string* error) {
    const auto message = readMessage(bytes, error);
    if (!message) return std::nullopt;
    // get_if gives null for a null pointer as well as for another alternative, so a missing root
    // and a root of the wrong kind take the same error path.
    const auto* array = std::get_if<nrbf::PrimitiveArray>(message->root());
    if (!array || array->type != PrimitiveType::Byte) {
        setError(error, "expected the root object to be a byte array");
        return std::nullopt;
    }
    // The view borrows the array's bytes without copying them. They belong to message, which stays
    // alive until fromJson has returned its own record.
    const std::string_view text(reinterpret_cast<const char*>(array->data.data()),
                                array->data.size());
    return fromJson(text, error);
}

// The name is stored as an object of its own: the member holds reference 2, and object 2 is the
// string. The two numbers must agree, or decodeConfig will not find the name.
std::vector<std::uint8_t> EditorFiles::encodeConfig(const ConfigData_v1& d) {
    nrbf::Message message;
    nrbf::ClassObject root{CONFIG_CLASS, SaveCodec::LIBRARY_NAME, {}};
    const nrbf::TypeInfo int32{BinaryType::Primitive, PrimitiveType::Int32, {}, {}};
    root.members = {
        {"name", {BinaryType::String, PrimitiveType::Int32, {}, {}}, nrbf::Reference{2}},
        {"topId", int32, nrbf::Primitive::int32(d.topId)},
        {"centerId", int32, nrbf::Primitive::int32(d.centerId)},
        {"bottomId", int32, nrbf::Primitive::int32(d.bottomId)},
    };
    message.objects.emplace(1, std::move(root));
    message.objects.emplace(2, nrbf::StringObject{d.name});
    return nrbf::NrbfWriter::write(message);
}

std::optional<ConfigData_v1> EditorFiles::decodeConfig(std::span<const std::uint8_t> bytes,
                                                       std::string* error) {
    const auto message = readMessage(bytes, error);
    if (!message) return std::nullopt;
    const nrbf::ClassObject* root = SaveCodec::rootClass(*message, CONFIG_CLASS, error);
    if (!root) return std::nullopt;
    ConfigData_v1 d;
    const nrbf::Member* name = SaveCodec::member(*root, "name", BinaryType::String);
    if (!name) {
        setError(error, "member name: expected a string member");
        return std::nullopt;
    }
    // A name whose value is not a reference leaves d.name empty, while a reference that does not
    // lead to a string object fails the whole record.
    if (const auto* r = std::get_if<nrbf::Reference>(&name->value)) {
        const auto* s = std::get_if<nrbf::StringObject>(message->find(r->id));
        if (!s) {
            setError(error, "member name: expected a string");
            return std::nullopt;
        }
        d.name = s->value;
    }
    // The two arrays run in parallel: position i in names is the member that fills position i in
    // ids, so they must be extended or reordered together.
    std::int32_t* ids[] = {&d.topId, &d.centerId, &d.bottomId};
    const char* names[] = {"topId", "centerId", "bottomId"};
    for (int i = 0; i < 3; ++i) {
        const nrbf::Member* m = SaveCodec::member(*root, names[i], BinaryType::Primitive);
        // The declared type is checked before std::get, which would throw if the value held
        // another alternative.
        if (!m || m->info.primitive != PrimitiveType::Int32) {
            setError(error, std::string("member ") + names[i] + ": expected a primitive Int32");
            return std::nullopt;
        }
        *ids[i] = std::get<nrbf::Primitive>(m->value).asInt32();
    }
    return d;
}

}  // namespace game
