/*
 * Runs the preference store against real files in a temporary folder and checks what it returns
 * after a flush, a reload, a damaged file or a change of data folder. The store and the data
 * folder path are reached through static calls, so their state outlives a single test. The fixture
 * therefore points the path at an empty folder and reloads before the test body, then reloads,
 * deletes the folder and restores the path afterwards.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <utility>

#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/Prefs.h"

namespace {

class PrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("prefs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The seed in the name can repeat between runs, so a run that ended early may have left a
        // folder with this name.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::DataFolder::setPath(dir_.string());
        engine::Prefs::reload();
    }
    void TearDown() override {
        engine::Prefs::reload();
        std::filesystem::remove_all(dir_);
        engine::DataFolder::setPath(previousFolder);
    }
    std::filesystem::path dir_;
    // The data folder before this test, put back after it.
    const std::string previousFolder = engine::DataFolder::path();
};

TEST_F(PrefsTest, ValuesSurviveAFlushAndReload) {
    engine::Prefs::setString("Language", "German");
    engine::Prefs::setInt("SelectedConfig", 3);
    ASSERT_TRUE(engine::Prefs::flush());
    engine::Prefs::reload();
    EXPECT_EQ(engine::Prefs::getString("Language"), "German");
    EXPECT_EQ(engine::Prefs::getInt("SelectedConfig"), 3);
    EXPECT_EQ(engine::Prefs::getInt("Language", -1), -1) << "a string is not an int";
}

TEST_F(PrefsTest, DamagedFileYieldsDefaultsAndIsReplacedByTheNextFlush) {
    const auto path = dir_ / "prefs.json";
    // In order: text cut off inside a string, bytes that are not JSON, valid JSON that is an array
    // instead of an object, and an empty file.
    for (const char* damage : {"{\"Language\": \"Ger", "\x01\x02\xff", "[1,2,3]", ""}) {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the reload.
        std::ofstream(path, std::ios::binary) << damage;
        engine::Prefs::reload();
        EXPECT_EQ(engine::Prefs::getString("Language", "fallback"), "fallback") << damage;
        engine::Prefs::setInt("SelectedConfig", 1);
        ASSERT_TRUE(engine::Prefs::flush());
        engine::Prefs::reload();
        EXPECT_EQ(engine::Prefs::getInt("SelectedConfig"), 1);
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / "prefs.json.tmp"));
}

// Something other than a file where the preferences live: the game starts on defaults at
// once and keeps running, whether or not it can later write its own file there.
TEST_F(PrefsTest, NoFileAtThePathYieldsDefaultsWithoutWaitingOrReading) {
    const auto path = dir_ / "prefs.json";
    // Opening a pipe that has no writer normally blocks, and the device never reaches an end, so a
    // plain read to the end would hang here.
    const std::pair<const char*, void (*)(const std::filesystem::path&)> cases[] = {
        {"folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
        {"pipe", [](const std::filesystem::path& p) { ::mkfifo(p.c_str(), 0600); }},
        {"link to a device",
         [](const std::filesystem::path& p) {
             std::filesystem::create_symlink("/dev/urandom", p);
         }},
        {"nesting beyond any preferences",
         [](const std::filesystem::path& p) {
             std::ofstream(p) << "{\"Language\": " << std::string(100000, '[');
         }},
    };
    for (const auto& [name, make] : cases) {
        // Removes a link itself, not its target, and accepts a missing path on the first pass.
        std::filesystem::remove_all(path);
        make(path);
        engine::Prefs::reload();
        EXPECT_EQ(engine::Prefs::getString("Language", "fallback"), "fallback") << name;
        engine::Prefs::setString("Language", "German");
        // The result is left unchecked because the write may fail here; the value just set must be
        // readable either way.
        engine::Prefs::flush();
        EXPECT_EQ(engine::Prefs::getString("Language"), "German") << name;
    }
}

// Preferences belong to their data folder: a value set (flushed or not) in one folder is not
// seen in the next, and coming back reads the first folder's own file.
TEST_F(PrefsTest, EachDataFolderHasItsOwnPreferences) {
    // Lies inside the first folder, so TearDown removes both.
    const auto other = dir_ / "other";
    std::filesystem::create_directories(other);
    engine::Prefs::setInt("SelectedConfig", 2);
    ASSERT_TRUE(engine::Prefs::flush());
    engine::Prefs::setString("Language", "German");  // not flushed

    // No reload follows: changing the path alone must switch the preferences.
    engine::DataFolder::setPath(other.string());
    EXPECT_FALSE(engine::Prefs::hasKey("SelectedConfig"));
    EXPECT_FALSE(engine::Prefs::hasKey("Language"));
    engine::Prefs::setInt("SelectedConfig", 5);
    ASSERT_TRUE(engine::Prefs::flush());

    engine::DataFolder::setPath(dir_.string());
    EXPECT_EQ(engine::Prefs::getInt("SelectedConfig"), 2);
    EXPECT_FALSE(engine::Prefs::hasKey("Language")) << "never written to this folder";
}

}  // namespace
