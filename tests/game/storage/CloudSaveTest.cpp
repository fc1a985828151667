/*
 * Checks the cloud save's text form and how it merges into a local record. One test fixes the
 * exact JSON and reads it back, the next merges a cloud blob into local data, and the last feeds
 * in text that must be refused. A refusal has to leave the local record as it was and log exactly
 * one error.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "storage/CloudSave.h"

namespace game {
namespace {

// Marks levels 0 to finished - 1 as done, so finished may be 28 at most, and gives all 29 ca
// entries the same value.
CloudSave::CloudData cloudWith(int finished, int stars) {
    CloudSave::CloudData c;
    for (int i = 0; i < finished; ++i) c.level[i] = 1;
    for (int i = 0; i < 29; ++i) c.ca[i] = stars;
    return c;
}

TEST(CloudSave, BlobIsCompactJsonWithLevelThenCa) {
    Version::GameData_v8 d;
    d.l[1] = true;
    d.ca[28] = 3;
    const std::string json = CloudSave::toJson(CloudSave::fromGameData(d));
    EXPECT_EQ(json,
              "{\"level\":[0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"
              "\"ca\":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,3]}");
    const auto back = CloudSave::fromJson(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, CloudSave::fromGameData(d));
}

TEST(CloudSave, MergeKeepsLocalFinishedLevelsAndTakesTheCloudsIndices) {
    Version::GameData_v8 local;
    for (int i = 0; i < 5; ++i) local.l[i] = true;
    local.ca.fill(2);
    CloudSave::CloudData cloud = cloudWith(2, 1);
    cloud.level[10] = 7;  // any value but 0 counts as finished
    ASSERT_TRUE(CloudSave::merge(local, CloudSave::toJson(cloud)));
    for (int i = 0; i < 28; ++i) EXPECT_EQ(local.l[i], i < 5 || i == 10) << i;
    for (int i = 0; i < 29; ++i) EXPECT_EQ(local.ca[i], 1) << i;
}

std::string manyKeys(std::size_t count) {
    std::string text = "{\"level\":[],\"ca\":[]";
    for (std::size_t k = 0; k < count; ++k) text += ",\"k" + std::to_string(k) + "\":0";
    return text + "}";
}

TEST(CloudSave, UnreadableBlobsAreLoggedAndChangeNothing) {
    const std::string tooShort = "{\"level\":[0],\"ca\":[0]}";
    const std::string good = CloudSave::toJson(cloudWith(3, 2));
    // The lists must hold exactly 28 and 29 numbers, level first and nothing after ca. 22e442 is
    // valid JSON grammar but too large for a double.
    const std::string cases[] = {
        "",
        "null",
        "22e442",
        "[]",
        tooShort,
        "{\"ca\":[],\"level\":[]}",
        good.substr(0, good.size() - 1),
        good.substr(0, good.size() - 1) + ",\"extra\":1}",
        "{\"level\":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"x\"],\"ca\":[]}",
        "{\"level\":" + std::string(28 * 2, '[') + "}",
        // Nesting and member counts no blob can hold, refused before a tree is built.
        "{\"level\":" + std::string(100000, '[') + std::string(100000, ']') + ",\"ca\":[]}",
        manyKeys(100000),
    };
    for (const std::string& blob : cases) {
        Version::GameData_v8 local;
        local.l[0] = true;
        local.ca.fill(4);
        const Version::GameData_v8 before = local;
        testing::LogCapture log;
        EXPECT_FALSE(CloudSave::merge(local, blob)) << blob;
        EXPECT_EQ(local, before) << blob;
        EXPECT_EQ(log.errors.size(), 1u) << blob;
    }
    // Every cut of a good blob is refused.
    for (std::size_t n = 0; n < good.size(); ++n) {
        EXPECT_FALSE(CloudSave::fromJson(std::string_view(good).substr(0, n))) << n;
    }
    // Integers beyond 32 bits are refused rather than wrapped.
    std::string big = good;
    // The last 2 in the text is the final ca entry. 4294967298 is 2^32 + 2, so a reader that kept
    // only the low 32 bits would get 2 again and the error would go unseen.
    big.replace(big.rfind('2'), 1, "4294967298");
    EXPECT_FALSE(CloudSave::fromJson(big));
}

}  // namespace
}  // namespace game
