/*
 * Drives the settings screen inside a full game scene, through the widgets and the back stack a
 * player would use. The fixture points preferences at a temporary folder, forces English and
 * builds the game scene, game screen, menu node, back handler and settings screen in that order,
 * since later builders take the earlier results. Language, sound and the data folder are reached
 * through static calls, so they outlive a single scene; teardown puts back English and the former
 * folder.
 */
#include <gtest/gtest.h>

#include "../game/storage/TempFolder.h"
#include "balance/CalibrationScreen.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/GameManager.h"
#include "game/SettingsScreen.h"
#include "localization/Localization.h"
#include "presentation/BackAction.h"
#include "scene/GameScene.h"
#include "scene/GameScreen.h"
#include "scene/SettingsWidgets.h"

namespace game {
namespace {

class SettingsScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The path has to change before the reload, so that preferences are read from this test's
        // own folder.
        engine::DataFolder::setPath(folder.path());
        engine::Prefs::reload();
        Localization::SetLanguage(SystemLanguage::English);
        gs = buildGameScene(scene);
        screen = buildGameScreen(scene, gs);
        menu = &scene.createNode("MenuButtons");
        scene.createNode("Navigation").addComponent<BackAction>();
        settings = &buildSettingsScreen(scene, screen, menu);
        scene.frame(1.0 / 60.0);
    }
    void TearDown() override {
        Localization::SetLanguage(SystemLanguage::English);
        engine::DataFolder::setPath(previousFolder);
    }
    // Looks the node up anew on each call and dereferences it unchecked, so the settings screen
    // must have been built.
    std::string header() {
        return scene.find("SettingsScreen/Panel/Header/Text")->getComponent<engine::Text>()->text;
    }
    BackAction& back() { return *scene.findComponent<BackAction>(true); }

    // The data folder before this test, put back after it.
    const std::string previousFolder = engine::DataFolder::path();
    // Declared ahead of the scene and so destroyed after it: the folder object outlives everything
    // built in the scene.
    testing::TempFolder folder;
    engine::Scene scene;
    GameScene gs;
    GameScreen screen;
    engine::Node* menu = nullptr;
    SettingsScreen* settings = nullptr;
};

// Picking a language relabels the open screen at once and is kept for the next start.
TEST_F(SettingsScreenTest, ALanguageChoiceRelabelsTheOpenScreenAndOutlastsARestart) {
    settings->open();
    scene.frame(1.0 / 60.0);
    EXPECT_EQ(header(), "Settings");
    auto* list =
        scene.find("SettingsScreen/Panel/Language/Dropdown")->getComponent<engine::Dropdown>();
    ASSERT_NE(list, nullptr);
    // -1 stands for "not in the list"; the assertion after the loop stops the test before it could
    // reach setValue.
    int hungarian = -1;
    for (std::size_t i = 0; i < list->options.size(); ++i)
        if (list->options[i].text == "Magyar") hungarian = static_cast<int>(i);
    ASSERT_GE(hungarian, 0);
    list->setValue(hungarian);
    EXPECT_EQ(Localization::GetLanguage(), SystemLanguage::Hungarian);
    EXPECT_EQ(header(), Localization::Translate("SETTINGS"));
    // Without this, the check above would also hold if both sides had stayed English.
    EXPECT_NE(header(), "Settings");

    engine::Prefs::reload();  // a new start reads the file the choice was written to
    Localization::reset();
    Localization::Init();
    EXPECT_EQ(Localization::GetLanguage(), SystemLanguage::Hungarian);
}

// Settings, then calibration, then back twice: each back closes exactly the latest screen.
TEST_F(SettingsScreenTest, BackLeavesCalibrationForTheSettingsAndTheSettingsForTheMenu) {
    ASSERT_NE(screen.calibration, nullptr);
    const std::size_t before = back().depth();
    settings->open();
    EXPECT_TRUE(settings->isOpen());
    EXPECT_FALSE(menu->activeSelf());
    ASSERT_TRUE(engine::EventSystem::current()->click("SettingsScreen/Panel/Calibrate"));
    // Calibration takes the place of the settings instead of lying over them, so the first back
    // has to reopen them.
    EXPECT_FALSE(settings->isOpen());
    EXPECT_TRUE(screen.calibration->node().activeSelf());
    back().back(true);
    EXPECT_FALSE(screen.calibration->node().activeSelf());
    EXPECT_TRUE(settings->isOpen());
    back().back(true);
    EXPECT_FALSE(settings->isOpen());
    EXPECT_TRUE(menu->activeSelf());
    // Two screens opened and two backs taken leave the stack as deep as it began.
    EXPECT_EQ(back().depth(), before);
}

// Every shipped language labels every text of the open settings from its own table.
TEST_F(SettingsScreenTest, EveryShippedLanguageLabelsTheSettingsWithoutMarkers) {
    settings->open();
    scene.frame(1.0 / 60.0);
    const auto languages = Localization::languageList();
    // Keeps the loop from passing on an empty or shortened list.
    ASSERT_GE(languages.size(), 5u);
    for (SystemLanguage l : languages) {
        // No frame runs before the texts are read, so the relabelling has to happen within this
        // call.
        Localization::SetLanguage(l);
        for (auto* t : scene.findComponents<engine::Text>()) {
            if (!t->node().activeInHierarchy()) continue;
            EXPECT_EQ(t->text.find(" missing in "), std::string::npos) << t->text;
            EXPECT_EQ(t->text.find(" is not supported"), std::string::npos) << t->text;
        }
        if (l != SystemLanguage::English) {
            EXPECT_NE(header(), "Settings") << languageName(l);
        }
    }
}

TEST_F(SettingsScreenTest, TheSoundSwitchShowsAndSetsTheSound) {
    // Set before opening, as the switch is expected to show on, and the single click then turns it
    // off.
    GameManager::sound = true;
    settings->open();
    EXPECT_TRUE(settings->soundToggle->isOn());
    ASSERT_TRUE(engine::EventSystem::current()->click("SettingsScreen/Panel/Sound/Switch"));
    EXPECT_FALSE(GameManager::soundEnabled());
}

}  // namespace
}  // namespace game
