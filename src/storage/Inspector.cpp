/*
 * Recognises a file by its content and turns it into JSON, or reports an error with an offset. A
 * first non-blank '{' means a cloud blob; everything else must parse as an NRBF message, whose
 * root object decides the rest. A byte array is a custom throw with JSON text inside, a known
 * record class must first pass the game's own decoder, and other roots go straight to Printer,
 * which walks the object graph by id.
 */
#include "storage/Inspector.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <set>

#include <nlohmann/json.hpp>

#include "editor/EditorFiles.h"
#include "engine/serialization/JsonText.h"
#include "engine/serialization/NrbfReader.h"
#include "engine/storage/Files.h"
#include "storage/CloudSave.h"
#include "storage/SaveCodec.h"

namespace game {
namespace nrbf = engine::nrbf;

namespace {

// Ordered members, and floats printed in their shortest single-precision form.
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                  std::int64_t, std::uint64_t, float>;

// The root has depth 0, so objects at depths 0 to 32 are printed and one at depth 33 is only named
// by its id.
constexpr int MAX_DEPTH = 32;
// Far above the longest of the files the game writes.
constexpr std::size_t MAX_FILE_BYTES = std::size_t{16} << 20;

Inspector::Result failure(std::size_t offset, const std::string& expected) {
    return {false, {}, "offset " + std::to_string(offset) + ": expected " + expected};
}

// The float's shortest decimal form, so that 0.1f prints as 0.1: the fewest significant
// digits that read back as the same float (nine always do).
double shortest(float f) {
    char text[32];
    // For 0.25f one digit does not read back as the same float, but two give "0.25" and end the
    // loop. NaN equals nothing, itself included, so it falls through to the nine-digit form.
    for (int digits = 1; digits < 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(f));
        if (std::strtof(text, nullptr) == f) return std::strtod(text, nullptr);
    }
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(f));
    return std::strtod(text, nullptr);
}

Json primitive(const nrbf::Primitive& p) {
    switch (p.type) {
        case nrbf::PrimitiveType::Boolean:
            return p.asBool();
        case nrbf::PrimitiveType::Single:
            return shortest(p.asSingle());
        case nrbf::PrimitiveType::Double:
            return p.asDouble();
        case nrbf::PrimitiveType::Byte:
        case nrbf::PrimitiveType::UInt16:
        case nrbf::PrimitiveType::UInt32:
        case nrbf::PrimitiveType::UInt64:
            // The raw bits keep a UInt64 above the signed 64-bit range from being printed as a
            // negative number.
            return p.bits;
        default:
            return p.asInt64();
    }
}

class Printer {
  public:
    explicit Printer(const nrbf::Message& message) : message_(message) {}

    Json object(std::int32_t id, int depth) {
        // In the test below the insert comes last, so an unknown id or an object that is too deep
        // is not marked as printed. An object cut off by depth can therefore still be printed in
        // full if a shorter path reaches it later.
        const nrbf::Object* o = message_.find(id);
        // Each object is printed once, where it is first met; later references, cycles
        // and chains too deep to be data only name it, so the output stays as small as
        // the input however the objects point at each other.
        if (!o || depth > MAX_DEPTH || !printed_.insert(id).second) return Json{{"$ref", id}};
        // The overloads for strings and primitive arrays accept a depth they ignore, so that this
        // one call fits each kind of object.
        return std::visit([&](const auto& v) { return print(v, depth); }, *o);
    }

  private:
    Json value(const nrbf::Value& v, int depth) {
        if (const auto* p = std::get_if<nrbf::Primitive>(&v)) return primitive(*p);
        // Depth grows only here, on following a reference; members and elements are handled at
        // their owner's depth.
        if (const auto* r = std::get_if<nrbf::Reference>(&v)) return object(r->id, depth + 1);
        return nullptr;
    }

    Json print(const nrbf::ClassObject& c, int depth) {
        Json members = Json::object();
        for (const nrbf::Member& m : c.members) members[m.name] = value(m.value, depth);
        return Json{{"class", c.name}, {"members", std::move(members)}};
    }
    Json print(const nrbf::StringObject& s, int) { return s.value; }
    Json print(const nrbf::PrimitiveArray& a, int) {
        Json out = Json::array();
        for (std::size_t i = 0; i < a.length(); ++i) out.push_back(primitive(a.at(i)));
        return out;
    }
    Json print(const nrbf::BinaryArray& a, int depth) {
        Json out = Json::array();
        for (const nrbf::Value& e : a.elements) out.push_back(value(e, depth));
        return out;
    }

    // Held by reference, so the message must outlive the printer.
    const nrbf::Message& message_;
    // Ids already printed. The set is never cleared, so a second walk needs a new Printer.
    std::set<std::int32_t> printed_;
};

std::string dump(const Json& j) {
    // With replace, bytes that are not valid UTF-8 come out as the replacement character; the
    // library's default handler would throw on them.
    return j.dump(2, ' ', false, Json::error_handler_t::replace);
}

Inspector::Result cloudBlob(std::span<const std::uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string error;
    const auto cloud = CloudSave::fromJson(text, &error);
    if (!cloud) {
        // An error that already starts with an offset is passed on as it is. Others are reported
        // at offset 0, and their leading "expected ", nine characters, is cut because failure adds
        // its own.
        if (error.rfind("offset ", 0) == 0) return {false, {}, error};
        return failure(
            0, "a cloud save blob: " + error.substr(error.rfind("expected ", 0) == 0 ? 9 : 0));
    }
    Json members = Json::object();
    members["level"] = cloud->level;
    members["ca"] = cloud->ca;
    return {true, dump(Json{{"class", "CloudSave+CloudData"}, {"members", members}}), {}};
}

// Checks and prints a custom throw. Errors placed within the text are shifted to file offsets by
// textAt: with endOffset 100 and 60 payload bytes the text starts at 100 - 1 - 60 = 39, so an
// error at 5 is reported at 44.
Inspector::Result throwFile(std::span<const std::uint8_t> bytes, const nrbf::ReadResult& read,
                            const nrbf::PrimitiveArray& array) {
    // The text is the array's payload, which ends right before the message end record.
    const std::size_t textAt = read.endOffset - 1 - array.data.size();
    std::string error;
    // Only success matters here and the decoded throw is dropped. The text is parsed again below,
    // so that the output shows the members as they are stored.
    if (!EditorFiles::decodeThrow(bytes, &error)) {
        if (error.rfind("offset ", 0) == 0) {
            // Seven characters skip "offset ", and stoul stops at the first character after the
            // digits.
            const std::size_t at = std::stoul(error.substr(7));
            return failure(textAt + at, error.substr(error.find("expected ") + 9));
        }
        return failure(textAt, error.substr(error.rfind("expected ", 0) == 0 ? 9 : 0));
    }
    const std::string_view text(reinterpret_cast<const char*>(array.data.data()),
                                array.data.size());
    const auto record = engine::parseJson<Json>(text, &error, EditorFiles::JSON_LIMITS);
    if (!record) return failure(textAt, "JSON text");
    return {true, dump(Json{{"class", "TrickEditor+PositionData_v1"}, {"members", *record}}), {}};
}

}  // namespace

Inspector::Result Inspector::inspect(std::span<const std::uint8_t> bytes) {
    std::size_t first = 0;
    while (first < bytes.size() && std::isspace(bytes[first])) ++first;
    // The size test comes first, so empty or blank input is not indexed and goes on to the NRBF
    // reader.
    if (first < bytes.size() && bytes[first] == '{') return cloudBlob(bytes);

    const nrbf::ReadResult read = nrbf::NrbfReader::read(bytes);
    if (!read.message) return {false, {}, read.error.describe()};
    const nrbf::Message& message = *read.message;
    const nrbf::Object* root = message.root();
    const std::size_t rootAt =
        message.offsets.count(message.rootId) ? message.offsets.at(message.rootId) : 0;

    // std::get_if returns null for a null pointer, so a message whose root is not found skips this
    // branch and the next.
    if (const auto* array = std::get_if<nrbf::PrimitiveArray>(root);
        array && array->type == nrbf::PrimitiveType::Byte) {
        return throwFile(bytes, read, *array);
    }
    // Known records must also be what the game would accept.
    if (const auto* c = std::get_if<nrbf::ClassObject>(root)) {
        // A class name other than the three below leaves usable true, so an unknown record is
        // printed rather than refused.
        std::string error;
        bool usable = true;
        if (c->name == SaveCodec::GAME_DATA_CLASS)
            usable = SaveCodec::decodeGameData(bytes, &error).has_value();
        if (c->name == SaveCodec::VERSION_DATA_CLASS)
            usable = SaveCodec::decodeVersionData(bytes, &error).has_value();
        if (c->name == EditorFiles::CONFIG_CLASS)
            usable = EditorFiles::decodeConfig(bytes, &error).has_value();
        if (!usable) return failure(rootAt, c->name + " record: " + error);
    }
    return {true, dump(Printer(message).object(message.rootId, 0)), {}};
}

Inspector::Result Inspector::inspectFile(const std::string& path) {
    std::string error;
    const auto bytes = engine::files::readBytes(path, MAX_FILE_BYTES, &error);
    if (!bytes) return failure(0, "a readable file (" + error + ")");
    return inspect(*bytes);
}

}  // namespace game
