/*
 * Checks how a selection component fills a dropdown from the ThrowConfig nodes under a parent and
 * keeps the chosen index in the preferences. The fixture builds the list node switched off; a test
 * first adds configurations and stored values, then activates the list, and reads the options, the
 * chosen configuration and the stored number. Preferences live in a temporary data folder, so a
 * choice stored by one test does not reach another.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "editor/ConfigSelect.h"
#include "editor/ThrowConfig.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Dropdown.h"

namespace game {
namespace {

class ConfigSelectTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Named after the running test, so that tests of this fixture do not share a folder.
        dir = std::filesystem::temp_directory_path() /
              ("config-select-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::DataFolder::setPath(dir.string());
        // Reloaded after the folder changes, so that values read from the previous folder do not
        // linger.
        engine::Prefs::reload();
        // Off until the test has made its configurations and preferences, since activating the
        // list is what reads them.
        list.setActive(false);
        list.addComponent<engine::Dropdown>();
        select = &list.addComponent<ConfigSelect>();
        select->configParent = &configs;
    }
    void TearDown() override {
        engine::Prefs::reload();
        std::filesystem::remove_all(dir);
        engine::DataFolder::setPath(previousFolder);
    }
    // The data folder before this test, put back after it.
    const std::string previousFolder = engine::DataFolder::path();

    ThrowConfig& config(const char* name) {
        return scene.createNode(name, &configs).addComponent<ThrowConfig>();
    }
    const engine::Dropdown& dropdown() const { return *select->configDropdown; }

    std::filesystem::path dir;
    engine::Scene scene;
    // These references are initialised by calls on scene, so they must stay declared after it.
    engine::Node& configs = scene.createNode("Configs");
    engine::Node& list = scene.createNode("ConfigList");
    ConfigSelect* select = nullptr;
};

TEST_F(ConfigSelectTest, ListsDefaultThenConfigurationsByName) {
    config("zig");
    ThrowConfig& b = config("Box");
    // Created out of order on purpose. "apple" before "Box" also shows that case is ignored, as a
    // plain byte comparison would put the capital first.
    config("apple");
    list.setActive(true);
    ASSERT_EQ(dropdown().options.size(), 4u);
    EXPECT_EQ(dropdown().options[0].text, "Default");
    EXPECT_EQ(dropdown().options[1].text, "apple");
    EXPECT_EQ(dropdown().options[2].text, "Box");
    EXPECT_EQ(dropdown().options[3].text, "zig");
    EXPECT_EQ(select->getConfig(), nullptr);  // "Default": the prop's own configuration
    EXPECT_TRUE(ConfigSelect::isDefaultConfig(select->getConfig()));

    // Index 0 is "Default", so 2 is the second configuration by name, "Box".
    select->configDropdown->setValue(2);
    EXPECT_EQ(select->getConfig(), &b);
    EXPECT_FALSE(ConfigSelect::isDefaultConfig(&b));
    EXPECT_EQ(engine::Prefs::getInt(ConfigSelect::SELECTED_CONFIG_PREF), 2);
}

TEST_F(ConfigSelectTest, StoredChoiceIsClampedToTheList) {
    // Three options will exist, "Default", "one" and "two", so 5 is clamped to index 2.
    engine::Prefs::setInt(ConfigSelect::SELECTED_CONFIG_PREF, 5);
    config("one");
    ThrowConfig& two = config("two");
    list.setActive(true);
    EXPECT_EQ(dropdown().value(), 2);
    EXPECT_EQ(select->getConfig(), &two);
}

TEST_F(ConfigSelectTest, WithoutConfigurationsOnlyDefault) {
    engine::Prefs::setInt(ConfigSelect::SELECTED_CONFIG_PREF, 3);
    list.setActive(true);
    ASSERT_EQ(dropdown().options.size(), 1u);
    EXPECT_EQ(dropdown().value(), 0);
    EXPECT_EQ(select->getConfig(), nullptr);
}

// The command line's choice for one run: used instead of the stored one, clamped like it,
// never stored; a choice the player then makes is stored and wins.
TEST_F(ConfigSelectTest, ARunsChoiceIsUsedButNotStored) {
    engine::Prefs::setInt(ConfigSelect::SELECTED_CONFIG_PREF, 1);
    ThrowConfig& a = config("a");
    ThrowConfig& b = config("b");
    struct Case {
        int runChoice;
        const ThrowConfig* expected;
    };
    // With options 0 to 2, 9 is clamped to 2 and gives b; 0 is a real choice of "Default",
    // although 1 is stored; -1 means no choice for this run, so the stored 1 gives a.
    const Case cases[] = {{2, &b}, {9, &b}, {0, nullptr}, {-1, &a}};
    for (const Case& c : cases) {
        select->runChoice = c.runChoice;
        list.setActive(true);
        EXPECT_EQ(select->getConfig(), c.expected) << c.runChoice;
        EXPECT_EQ(engine::Prefs::getInt(ConfigSelect::SELECTED_CONFIG_PREF), 1);
        // Switched off again so that the next case's activation applies its own choice.
        list.setActive(false);
    }
    select->runChoice = 2;
    list.setActive(true);
    select->configDropdown->setValue(0);
    // runChoice is still 2 here; reopening the list must nevertheless keep the 0 the player
    // picked.
    list.setActive(false);
    list.setActive(true);
    EXPECT_EQ(select->getConfig(), nullptr);
    EXPECT_EQ(engine::Prefs::getInt(ConfigSelect::SELECTED_CONFIG_PREF), 0);
}

TEST_F(ConfigSelectTest, MissingDropdownMeansDefault) {
    engine::Node& bare = scene.createNode("Bare");
    auto& s = bare.addComponent<ConfigSelect>();
    EXPECT_EQ(s.getConfig(), nullptr);
}

}  // namespace
}  // namespace game
