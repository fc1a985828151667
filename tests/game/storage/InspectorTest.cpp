/*
 * Checks that stored files of each kind come out of the inspector as readable JSON, and that
 * damaged ones give a single line naming the offset. Good files are built with the game's own
 * encoders, inspected, and the printed text is parsed again to compare class names, member order
 * and values. Bad files start from the same encoders and are then cut, patched or filled with
 * oversized JSON.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "editor/EditorFiles.h"
#include "storage/CloudSave.h"
#include "storage/Inspector.h"
#include "storage/SaveCodec.h"

namespace game {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Json = nlohmann::ordered_json;

// Uses EXPECT because ASSERT cannot be used in a function that returns a value; a failed
// inspection yields a null Json instead.
Json inspected(const Bytes& bytes) {
    const Inspector::Result r = Inspector::inspect(bytes);
    EXPECT_TRUE(r.ok) << r.error;
    return r.ok ? Json::parse(r.json) : Json();
}

// A throw file whose record's name is replaced by the JSON value given (padded with
// spaces to the name's length, so that the file's lengths still hold).
Bytes throwFileWith(const std::string& value) {
    // The name is a run of x, which needs no escaping in JSON, so the quoted text can be found
    // again byte for byte. With its two quotes it is two bytes longer than the value, and the two
    // spaces written below fill that gap.
    PositionData_v1 p;
    p.name = std::string(value.size(), 'x');
    Bytes bytes = EditorFiles::encodeThrow(p);
    const std::string quoted = '"' + p.name + '"';
    const auto at = std::search(bytes.begin(), bytes.end(), quoted.begin(), quoted.end());
    std::copy(value.begin(), value.end(), at);
    *(at + static_cast<std::ptrdiff_t>(value.size())) = ' ';
    *(at + static_cast<std::ptrdiff_t>(value.size()) + 1) = ' ';
    return bytes;
}

std::string nested(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// Each member brings its own comma and the last comma becomes the closing brace, so count must be
// at least 1.
std::string manyKeys(std::size_t count) {
    std::string text = "{";
    for (std::size_t k = 0; k < count; ++k) text += "\"k" + std::to_string(k) + "\":0,";
    text.back() = '}';
    return text;
}

// Json is the ordered variant, which keeps members as they were parsed; the plain one would sort
// them and hide a wrong order.
std::vector<std::string> keys(const Json& object) {
    std::vector<std::string> out;
    for (const auto& [key, value] : object.items()) out.push_back(key);
    return out;
}

TEST(Inspector, PrintsEveryKindOfFileWithMembersInStoredOrder) {
    Version::GameData_v8 data;
    data.c0[6][11] = 9;
    data.l[2] = true;
    data.h = 0.1f;
    const Json save = inspected(SaveCodec::encode(data));
    EXPECT_EQ(save["class"], "Version+GameData_v8");
    EXPECT_EQ(keys(save["members"]),
              (std::vector<std::string>{"nO", "tO", "b", "s", "j", "c0", "l", "ca", "maxS", "maxH",
                                        "h", "cal", "gpgs", "p"}));
    EXPECT_EQ(save["members"]["c0"][6][11], 9);
    EXPECT_EQ(save["members"]["l"][2], true);
    EXPECT_EQ(save["members"]["ca"].size(), 29u);
    EXPECT_FLOAT_EQ(save["members"]["h"].get<float>(), 0.1f);

    const Json version = inspected(SaveCodec::encode(Version::VersionData_v1{1, 2, 1, "ABCD"}));
    EXPECT_EQ(version["class"], "GameManager+VersionData_v1");
    EXPECT_EQ(version["members"]["m"], "ABCD");
    // A version record without a digest must print m as null, not as an empty string.
    EXPECT_TRUE(inspected(SaveCodec::encode(Version::VersionData_v1{}))["members"]["m"].is_null());

    const Json config = inspected(EditorFiles::encodeConfig({"Flash", 0, 4, 2}));
    EXPECT_EQ(config["class"], "TrickEditor+ConfigData_v1");
    EXPECT_EQ(config["members"],
              (Json{{"name", "Flash"}, {"topId", 0}, {"centerId", 4}, {"bottomId", 2}}));

    PositionData_v1 p;
    p.id = 3;
    p.name = "Throw 0";
    p.customThrows.push_back({});
    const Json throwFile = inspected(EditorFiles::encodeThrow(p));
    EXPECT_EQ(throwFile["class"], "TrickEditor+PositionData_v1");
    EXPECT_EQ(throwFile["members"]["name"], "Throw 0");
    EXPECT_EQ(keys(throwFile["members"]["customThrows"][0]).back(), "dx");

    const std::string blob = CloudSave::toJson(CloudSave::fromGameData(data));
    const Json cloud = inspected(Bytes(blob.begin(), blob.end()));
    EXPECT_EQ(cloud["class"], "CloudSave+CloudData");
    EXPECT_EQ(cloud["members"]["level"][2], 1);
}

TEST(Inspector, UndecodableFilesGiveOneLineWithTheOffset) {
    Bytes save = SaveCodec::encode(Version::GameData_v8{});
    // The class record starts at 17 + 76 = 93, and its type byte and 4-byte id end at 98. Only two
    // bytes are left there, too few for the class name.
    save.resize(100);
    PositionData_v1 p;
    p.name = "x";
    Bytes badThrow = EditorFiles::encodeThrow(p);
    // With a bracket in place of the brace, the first key still reads as a string in an array. The
    // text only breaks at the colon after it, which is why the table expects 32 and not 27.
    badThrow[27] = '[';  // the JSON text starts at 27
    Bytes notJson = EditorFiles::encodeThrow(p);
    notJson[28] = '!';
    const std::string badBlob = "{\"level\":[1]}";
    const std::string deepBlob = "{\"level\":" + nested(100000) + ",\"ca\":[]}";
    const std::string keysBlob = manyKeys(100000);
    const struct {
        const char* name;
        Bytes bytes;
        const char* error;
    } cases[] = {
        {"empty", {}, "offset 0: expected a serialization header record"},
        {"cut save file", save, "offset 98: expected a class name"},
        {"throw text broken", badThrow, "offset 32: expected JSON text"},
        {"throw text not JSON", notJson, "offset 28: expected JSON text"},
        {"cloud blob", Bytes(badBlob.begin(), badBlob.end()), "offset 0: expected"},
        {"cloud blob nested deep", Bytes(deepBlob.begin(), deepBlob.end()),
         "offset 0: expected JSON text nested at most 2 deep"},
        {"cloud blob with many keys", Bytes(keysBlob.begin(), keysBlob.end()),
         "offset 0: expected JSON text with at most 16 members in an object"},
        {"throw record nested deep", throwFileWith(nested(100000)),
         "offset 27: expected JSON text nested at most 3 deep"},
        {"throw record with many keys", throwFileWith(manyKeys(100000)),
         "offset 27: expected JSON text with at most 64 members in an object"},
    };
    for (const auto& c : cases) {
        const Inspector::Result r = Inspector::inspect(c.bytes);
        EXPECT_FALSE(r.ok) << c.name;
        // Looks for the expected text at position 0 only, so it is a prefix test and a row may
        // leave out the end of the message.
        EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << c.name << ": " << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << c.name;
    }
    EXPECT_FALSE(Inspector::inspectFile("/nonexistent/file.dat").ok);
}

}  // namespace
}  // namespace game
