#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "app/HeadlessRunner.h"
#include "editor/EditorFiles.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "game/GameManager.h"
#include "scene/PropTemplates.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// A data folder holding a custom throw shaped like the built-in cross (released where it
// releases, caught where it lands at the standard height, at the game's height) and a
// configuration that puts it into the cross slot.
class CustomThrowBotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "jscrossXXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        engine::DataFolder::setPath(dir);
        game::PositionData_v1 cross{
            3,      "Cross Copy", -0.12f,
            0.0f,   -0.26f,       -0.05f,
            -0.22f, 0.0f,         {{true, false, 0.0f, 0.29f, game::props::WORK_Y, false, 0.0f}}};
        ASSERT_TRUE(engine::files::writeAtomic(game::EditorFiles::throwFileName(dir, 0),
                                               game::EditorFiles::encodeThrow(cross)));
        ASSERT_TRUE(engine::files::writeAtomic(game::EditorFiles::configFileName(dir, 0),
                                               game::EditorFiles::encodeConfig({"Copy", 0, 3, 2})));
    }
    void TearDown() override {
        game::GameManager::resetStatics();
        fs::remove_all(dir);
        engine::DataFolder::setPath(previousFolder);
    }
    // The data folder before this test, put back after it.
    const std::string previousFolder = engine::DataFolder::path();
    std::string dir;
};

// The configuration chosen for the run, as the practice list would: the autoplayer's
// cascade then crosses with the custom throw for two minutes without a drop.
TEST_F(CustomThrowBotTest, ACustomCrossHoldsTheCascadeForTwoMinutes) {
    Options o;
    o.headless = true;
    o.bot = "cascade";
    o.props = 3;
    o.seconds = 120.0;
    o.seed = 7;
    o.config = 1;
    const BotReport r = runBot(o);
    const nlohmann::json editor = nlohmann::json::parse(r.editor);
    ASSERT_EQ(editor["selected"]["name"], "Copy");
    ASSERT_EQ(editor["configs"][0]["slots"]["center"], 3);
    EXPECT_EQ(r.result, "running");
    EXPECT_EQ(r.drops, 0);
    EXPECT_GE(r.catches, 200);
}

}  // namespace
}  // namespace app
