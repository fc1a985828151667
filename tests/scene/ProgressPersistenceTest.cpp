/*
 * These tests store progress in a data folder and check what a later load brings back. State is
 * changed through the static progress and the scene's controls, written out by an explicit save or
 * by an application event such as quit, and then either decoded straight from the files or loaded
 * into a newly built scene. The progress and the calibration are static and outlive a scene, so
 * values are reset between the two halves of a test; otherwise a leftover could pass for a loaded
 * one. Loading comes before saving, and the logged errors serve as evidence too.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/NrbfLookup.h"
#include "balance/Calibration.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/serialization/Md5.h"
#include "engine/serialization/NrbfReader.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "game/GameManager.h"
#include "game/PracticeScreen.h"
#include "presentation/BackAction.h"
#include "scene/GameFlow.h"
#include "scene/GameScene.h"
#include "scene/GameScreen.h"
#include "storage/SaveCodec.h"
#include "storage/Storage.h"

namespace game {
namespace {

namespace fs = std::filesystem;
namespace nrbf = engine::nrbf;
using savefile::arrayAt;
using savefile::member;
using savefile::root;

// Gives each test an empty data folder of its own and collects the errors logged meanwhile, so
// tests cannot see each other's saves.
class DataFolderFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "jsprogressXXXXXX").string();
        // mkdtemp replaces the trailing X's in the buffer it is given, which is why the pattern is
        // a modifiable string.
        dir_ = ::mkdtemp(pattern.data());
        engine::DataFolder::setPath(dir_);
        engine::log::setSink(
            [](engine::LogLevel level, std::string_view m, void* self) {
                // The lambda captures nothing, so the fixture travels through the sink's user
                // pointer. Lower levels are dropped, which lets a test demand an empty list.
                if (level == engine::LogLevel::Error)
                    static_cast<DataFolderFixture*>(self)->errors_.emplace_back(m);
            },
            this);
    }
    // The sink goes first because it holds a pointer to this fixture, which is destroyed after the
    // test.
    void TearDown() override {
        engine::log::setSink(nullptr, nullptr);
        fs::remove_all(dir_);
        engine::DataFolder::setPath(previousFolder);
    }
    // The data folder before this test, put back after it.
    const std::string previousFolder = engine::DataFolder::path();
    std::string dir_;
    std::vector<std::string> errors_;
};

TEST_F(DataFolderFixture, SettingsAndProgressComeBackAfterARestartAndTheFilesReadAsLaidOut) {
    {
        // The inner scope destroys the first scene before the second is built, as a real restart
        // would.
        engine::Scene scene;
        const GameScene gs = buildGameScene(scene);
        gs.gameManager->load();  // the start-up's
        scene.frame(1.0 / 60);
        GameManager::sound = true;
        GameManager::maxStreak = 17;
        gs.gameManager->heightUISlider->setValue(2.5f);
        Calibration::setValue(0.3f);
        GameManager::gameData.l[0] = GameManager::gameData.l[2] = true;
        GameManager::gameData.ca[3] = 2;
        GameManager::gameData.gpgs = false;
        GameManager::gameData.p = true;
        engine::Application::quit();  // the end of the run saves
    }
    // The calibration outlives the scene; zeroing it means the 0.3 expected at the end can only
    // come from the file.
    Calibration::setValue(0.0f);

    // The files as another program would read them.
    const savefile::SavedFiles files = savefile::readSavedFiles();
    ASSERT_TRUE(files.decoded());
    const auto& record = root(*files.save);
    EXPECT_EQ(record.name, "Version+GameData_v8");
    std::vector<std::string> names;
    for (const auto& mem : record.members) names.push_back(mem.name);
    // Comparing whole vectors checks the order of the members as well as their names.
    EXPECT_EQ(names, (std::vector<std::string>{"nO", "tO", "b", "s", "j", "c0", "l", "ca", "maxS",
                                               "maxH", "h", "cal", "gpgs", "p"}));
    const auto& l = arrayAt(*files.save, member(record, "l").value);
    const auto& ca = arrayAt(*files.save, member(record, "ca").value);
    EXPECT_EQ(l.length(), 28u);
    EXPECT_EQ(ca.length(), 29u);
    EXPECT_TRUE(l.at(2).asBool());
    EXPECT_EQ(ca.at(3).asInt32(), 2);
    // The record holds only a reference to this array, and its seven elements are in turn resolved
    // to arrays of 12: an array of arrays, not one rectangular block.
    const auto& c0 = std::get<nrbf::BinaryArray>(
        *files.save->find(std::get<nrbf::Reference>(member(record, "c0").value).id));
    ASSERT_EQ(c0.elements.size(), 7u);
    for (const auto& row : c0.elements) EXPECT_EQ(arrayAt(*files.save, row).length(), 12u);
    EXPECT_TRUE(std::get<nrbf::Primitive>(member(record, "s").value).asBool());
    EXPECT_EQ(std::get<nrbf::Primitive>(member(record, "maxS").value).asInt32(), 17);

    const auto& v = root(*files.version);
    EXPECT_EQ(v.name, "GameManager+VersionData_v1");
    const auto& digest = std::get<nrbf::StringObject>(
        *files.version->find(std::get<nrbf::Reference>(member(v, "m").value).id));
    // The digest is taken over the save file's bytes, so the version file matches exactly one
    // content of the save.
    EXPECT_EQ(digest.value, engine::Md5::hexDigest(files.saveBytes));  // 32 upper-case hex digits
    EXPECT_EQ(digest.value.find_first_not_of("0123456789ABCDEF"), std::string::npos);

    engine::Scene again;
    const GameScene gs = buildGameScene(again);
    EXPECT_FALSE(GameManager::sound);  // a new scene starts from nothing
    gs.gameManager->load();
    EXPECT_TRUE(GameManager::sound);
    EXPECT_EQ(GameManager::maxStreak, 17);
    EXPECT_FLOAT_EQ(gs.gameManager->heightUISlider->value(), 2.5f);
    EXPECT_FLOAT_EQ(Calibration::getValue(), 0.3f);
    EXPECT_TRUE(GameManager::gameData.l[2]);
    EXPECT_EQ(GameManager::gameData.ca[3], 2);
    EXPECT_FALSE(GameManager::gameData.gpgs);
    EXPECT_TRUE(GameManager::gameData.p);
    EXPECT_TRUE(errors_.empty());
}

// The rest reading taken on the calibration screen is stored in the save file as `cal` and
// is the neutral tilt again after a restart on the same data folder: the device held the
// same way reads level.
TEST_F(DataFolderFixture, TheCalibratedRestIsSavedAndLevelsTheSameTiltAfterARestart) {
    constexpr float REST = 0.2f;  // g to the side while the player holds the phone at rest
    std::string saveFile;
    {
        engine::Scene scene;
        scene.input().setScreenSize(720, 1280);
        GameScene gs = buildGameScene(scene);
        GameScreen screen = buildGameScreen(scene, gs);
        buildGameFlow(scene, gs, screen);
        gs.gameManager->load();
        scene.frame(1.0 / 60);
        // A first start asks for the privacy consent before the menu's buttons show.
        ASSERT_TRUE(engine::EventSystem::current()->click("Consent/Dialog/Panel/Accept"));
        scene.frame(1.0 / 60);
        ASSERT_TRUE(engine::EventSystem::current()->click("MenuScreen/Menu/Settings"));
        scene.frame(1.0 / 60);
        ASSERT_TRUE(engine::EventSystem::current()->click("SettingsScreen/Panel/Calibrate"));
        scene.input().setAcceleration({REST, -0.98f, 0.0f});
        // The tilt is the same in all 20 frames, so the average equals REST.
        for (int i = 0; i < 20; ++i) scene.frame(1.0 / 60);  // the screen averages its readings
        ASSERT_TRUE(engine::EventSystem::current()->click("GameScreen/CalibrationScreen/Confirm"));
        // The confirmed rest is taken off the reading: 0.2 held at a rest of 0.2 reads 0.
        EXPECT_NEAR(Calibration::read(scene.input()), 0.0f, 1e-5f);
        // Copied out because the scene and its manager are gone when the file is read below.
        saveFile = gs.gameManager->saveFile;
        engine::Application::quit();  // the end of the run saves
        // Comes after the quit, which has to save the live state before it is cleared.
        GameManager::resetStatics();
    }
    Calibration::reset();

    const auto bytes = engine::files::readBytes(saveFile);
    ASSERT_TRUE(bytes);
    const auto stored = SaveCodec::decodeGameData(*bytes);
    ASSERT_TRUE(stored);
    EXPECT_NEAR(stored->cal, REST, 1e-5f);

    engine::Scene again;
    again.input().setAcceleration({REST, -0.98f, 0.0f});
    const GameScene gs = buildGameScene(again);
    // With a neutral rest the raw sideways 0.2 comes through; after the load the same tilt must
    // read 0.
    EXPECT_FLOAT_EQ(Calibration::read(again.input()), REST);  // nothing loaded yet
    gs.gameManager->load();
    EXPECT_NEAR(Calibration::getValue(), REST, 1e-5f);
    EXPECT_NEAR(Calibration::read(again.input()), 0.0f, 1e-5f);
    EXPECT_TRUE(errors_.empty());
    GameManager::resetStatics();
    Calibration::reset();
}

// What a stored record asks is shown within what the screens offer: at least two props, the
// stored carousel index clamped to the props on offer, at most the last character.
TEST_F(DataFolderFixture, StoredPropCountItemAndCharacterAreShownWithinTheirRanges) {
    struct Case {
        int nO, tO, j;
        int props;
        int item;  // -1: the last item on offer
        bool lastCharacter;
    };
    // In the first row a stored count of 0 is shown as 2 props and index 1 stays 1. In the third,
    // character 99 becomes the last one. In the last two, index 99 ends at the last item and -5 at
    // 0.
    const Case cases[] = {
        {0, 1, 0, 2, 1, false},   {1, 6, 1, 2, 6, false},  {7, 0, 99, 7, 0, true},
        {4, 99, 0, 4, -1, false}, {3, -5, 0, 3, 0, false},
    };
    for (const Case& c : cases) {
        // The stored index differs in every row, so it is enough to tell which case failed.
        SCOPED_TRACE(c.tO);
        Version::GameData_v8 record;
        record.nO = c.nO;
        record.tO = c.tO;
        record.j = c.j;
        engine::Scene scene;
        GameScene gs = buildGameScene(scene);
        GameScreen screen = buildGameScreen(scene, gs);
        buildGameFlow(scene, gs, screen);
        // Written after the scene is built but before its first frame, since that frame does the
        // loading.
        ASSERT_TRUE(Storage::save(
            record, engine::DataFolder::file(engine::Device::uniqueIdentifier() + ".dat"),
            engine::DataFolder::file("version.dat")));
        scene.frame(1.0 / 60);  // the start-up loads
        PracticeScreen& practice = *gs.gameManager->practiceScreen;
        EXPECT_EQ(practice.getNumberOfObjects(), c.props);
        const int shown = practice.selectedItem();
        if (c.item >= 0) {
            EXPECT_EQ(shown, c.item);
        } else {
            // The number of items is not written into the test: asking for one more and staying
            // put shows that the end was reached.
            practice.selectItem(shown + 1);  // nothing on offer beyond it
            EXPECT_EQ(practice.selectedItem(), shown);
            // Index 6 is accepted unchanged in the second row, so a clamped 99 must land beyond
            // it.
            EXPECT_GT(shown, 6);
        }
        const int characters = static_cast<int>(gs.gameManager->jugglers.size());
        EXPECT_EQ(gs.gameManager->currentJuggler, c.lastCharacter ? characters - 1 : c.j);
        GameManager::resetStatics();
    }
}

TEST_F(DataFolderFixture, NothingIsWrittenBeforeTheProgressWasLoaded) {
    engine::Scene first;
    GameScene gs = buildGameScene(first);
    gs.gameManager->load();
    GameManager::maxStreak = 12;
    gs.gameManager->save();
    engine::Scene second;
    // This scene has not loaded, so a save at its quit would put fresh values over the stored 12.
    gs = buildGameScene(second);
    engine::Application::quit();  // a quit before the start-up load keeps what is stored
    gs.gameManager->load();
    EXPECT_EQ(GameManager::maxStreak, 12);
}

TEST_F(DataFolderFixture, LosingTheFocusOrGoingToTheBackgroundSaves) {
    engine::Scene scene;
    const GameScene gs = buildGameScene(scene);
    gs.gameManager->load();
    scene.frame(1.0 / 60);
    const std::string versionFile = engine::DataFolder::file("version.dat");
    engine::Application::focus(true);  // regaining the focus does nothing
    // Also shows that neither the load nor the first frame wrote the file, so the next check
    // proves the save on losing focus.
    EXPECT_FALSE(fs::exists(versionFile));
    engine::Application::focus(false);
    EXPECT_TRUE(fs::exists(versionFile));
    // Removed so that its return can only be the work of the pause.
    fs::remove(versionFile);
    engine::Application::pause(true);
    EXPECT_TRUE(fs::exists(versionFile));

    int minimised = 0;
    engine::Application::setBackend({[&] { ++minimised; }, nullptr, nullptr});
    BackAction::onExit().invoke();
    // The backend's callback refers to the local counter and must not outlive it.
    engine::Application::setBackend({});
    EXPECT_EQ(minimised, 1);
}

TEST_F(DataFolderFixture, AnUnwritableDataFolderIsToldOnceAndThePreviousFilesStay) {
    engine::Scene scene;
    const GameScene gs = buildGameScene(scene);
    gs.gameManager->load();
    scene.frame(1.0 / 60);
    GameManager::maxStreak = 5;
    // A good save first, so there are earlier files to compare with after the failed ones.
    gs.gameManager->save();
    const std::string saveFile = gs.gameManager->saveFile;
    const auto before = engine::files::readBytes(saveFile);
    ASSERT_TRUE(before);

    // Reading and entering stay allowed, but no file can be created or renamed in the folder.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    // A superuser is not bound by permission bits, so the saves would succeed and the test would
    // prove nothing.
    if (::access(dir_.c_str(), W_OK) == 0) GTEST_SKIP() << "running as a user who writes anywhere";
    GameManager::maxStreak = 9;
    for (int i = 0; i < 3; ++i) gs.gameManager->save();
    // Restored before the checks, so the save can be read back and the folder removed whatever
    // they find.
    fs::permissions(dir_, fs::perms::owner_all);
    // Only the start of the message is matched, as the reason after the colon comes from the
    // failure itself. Three failed saves must yield one such message.
    const auto told = std::count_if(errors_.begin(), errors_.end(), [&](const std::string& e) {
        return e.rfind("progress cannot be saved in " + dir_ + ": ", 0) == 0;
    });
    EXPECT_EQ(told, 1);
    // Equal bytes mean the streak of 9 never reached the file, not even in part.
    EXPECT_EQ(engine::files::readBytes(saveFile), before);
    scene.frame(1.0 / 60);  // and the game plays on
}

TEST_F(DataFolderFixture, ADataFolderThatIsAFileIsToldWithTheReason) {
    // A plain file takes the folder's name; the stream below is a temporary, so it is closed
    // before the game looks at the path.
    fs::remove_all(dir_);
    { std::ofstream(dir_) << "not a folder"; }
    engine::Scene scene;
    const GameScene gs = buildGameScene(scene);
    gs.gameManager->load();
    gs.gameManager->save();
    gs.gameManager->save();
    // Stops here on an empty list, because the failure message below reads its last element.
    ASSERT_FALSE(errors_.empty());
    const std::string line = "progress cannot be saved in " + dir_ + ": it is a file, not a folder";
    EXPECT_EQ(std::count(errors_.begin(), errors_.end(), line), 1) << errors_.back();
    fs::remove(dir_);
    fs::create_directories(dir_);
}

}  // namespace
}  // namespace game
