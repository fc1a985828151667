/*
 * Follows saved progress through three runs of the game that share one data folder within one
 * process. Because the process stays the same, static state is reset between runs, so what the
 * last run shows must have come through the files. The first run sets values and quits, the second
 * is a headless campaign that loads and saves over them, and the third only loads. Between the
 * last two, the files are decoded directly and compared with the values noted on the way.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "../game/storage/TempFolder.h"
#include "app/HeadlessRunner.h"
#include "balance/Calibration.h"
#include "customization/CharacterOption.h"
#include "customization/CharacterSelect.h"
#include "engine/core/Application.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/serialization/Md5.h"
#include "engine/serialization/NrbfReader.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "game/PracticeScreen.h"
#include "scene/GameFlow.h"
#include "scene/GameScene.h"
#include "scene/GameScreen.h"
#include "simulation/Juggler.h"
#include "tests/support/NrbfLookup.h"

namespace app {
namespace {

namespace fs = std::filesystem;
namespace nrbf = engine::nrbf;
using game::GameManager;
using savefile::arrayAt;
using savefile::member;
using savefile::root;

// The game as the window opens it, on whatever the data folder holds.
struct Start {
    // Declared first and so destroyed last, after the parts below that were built on it.
    engine::Scene scene;
    game::GameScene gs;
    game::GameScreen screen;
    game::GameFlow flow;
    Start() {
        gs = game::buildGameScene(scene);
        screen = game::buildGameScreen(scene, gs);
        flow = game::buildGameFlow(scene, gs, screen);
        scene.frame(1.0 / 60);  // the start-up loads the progress
    }
    // The statics outlive this object; without the reset the next start in this process could find
    // the previous run's values in them.
    ~Start() { GameManager::resetStatics(); }
    GameManager& gm() { return *gs.gameManager; }
    // Gives null when the character has no selection component, while a character index out of
    // range or an empty option list throws from at().
    game::CharacterOption* firstOption(int character) {
        auto* select = gm().jugglers.at(static_cast<std::size_t>(character))
                           ->node()
                           .getComponentInChildren<game::CharacterSelect>(true);
        return select ? select->characterOptions.at(0).get() : nullptr;
    }
};

// std::get throws if the member is not stored as a primitive, so a changed layout fails the test
// instead of yielding a wrong number.
int int32Of(const nrbf::ClassObject& c, const std::string& name) {
    return std::get<nrbf::Primitive>(member(c, name).value).asInt32();
}

// The player sets up the game, quits, wins the first levels through the screens in a
// second run, quits again and starts a third time: every setting and all the progress are
// back, and the files read as their layouts say with a reader of their own.
TEST(ProgressRestart, WonLevelsAndSettingsSurviveRestartsOnTheSameDataFolder) {
    // mkdtemp replaces the six X characters in place, so the pattern must be a writable string
    // that ends in them.
    std::string pattern = (fs::temp_directory_path() / "jsrestartXXXXXX").string();
    const std::string dir = ::mkdtemp(pattern.data());
    const game::testing::DataFolderInUse inUse(dir);
    int option = 0;
    int clubItem = -1;  // the carousel's index of the club the player picks
    {
        Start s;
        ASSERT_TRUE(s.gm().practiceScreen && s.gm().heightUISlider && s.gm().gpgsToggle);
        // Characters 1 and 2 are used below, so at least three must exist.
        ASSERT_GE(s.gm().jugglers.size(), 3u);
        s.gm().practiceScreen->setNumberOfObjects(5);
        s.gm().practiceScreen->selectKind(game::JugglerObject::Type::CLUB);
        clubItem = s.gm().practiceScreen->selectedItem();
        s.gm().heightUISlider->setValue(2.5f);
        GameManager::sound = true;
        s.gm().gpgsToggle->setIsOnWithoutNotify(false);
        GameManager::gameData.p = true;  // the consent popup's accept
        game::Calibration::setValue(0.25f);
        s.gm().currentJuggler = 2;
        game::CharacterOption* o = s.firstOption(1);
        ASSERT_NE(o, nullptr);
        // One step away from the starting value, so a default can't pass for a restored choice.
        // The value is read back on the next line, and that is what the later checks expect.
        o->setValue(o->getValue() + 1);
        option = o->getValue();
        GameManager::maxStreak = 9;
        engine::Application::quit();
    }
    // The calibration is set apart from GameManager's reset, so it is cleared by hand; the 0.25
    // expected in the third run must then come from the folder.
    game::Calibration::setValue(0.0f);

    Options run;
    run.headless = true;
    run.bot = "campaign";
    run.seed = 1;
    run.seconds = 90.0;
    const BotReport report = runBot(run);  // its end is a quit, which saves
    ASSERT_NE(report.progress.find("\"levels\": [\"done\", \"done\""), std::string::npos)
        << report.progress;
    // A challenge puts its own height on the slider; what the slider showed at the quit
    // is what comes back.
    const std::size_t at = report.progress.find("\"height\": ");
    ASSERT_NE(at, std::string::npos);
    // The searched text, from its opening quote to the space after the colon, is 10 characters
    // long, so the number starts at that offset. stof stops at the first character that can't
    // belong to it.
    const float height = std::stof(report.progress.substr(at + 10));
    GameManager::resetStatics();
    game::Calibration::setValue(0.0f);

    // Read before the third start, so these are the files as the campaign's quit left them. The
    // references taken below point into this object.
    const savefile::SavedFiles files = savefile::readSavedFiles();
    ASSERT_TRUE(files.decoded());
    const auto& record = root(*files.save);
    // The 5 was set in the first run, so finding it here shows that the campaign's save kept it.
    EXPECT_EQ(int32Of(record, "nO"), 5);
    EXPECT_EQ(int32Of(record, "tO"), clubItem);
    EXPECT_EQ(int32Of(record, "j"), 2);
    EXPECT_EQ(int32Of(record, "maxS"), 9);
    // The expected height went through the report's decimal text, hence the tolerance.
    EXPECT_NEAR(std::get<nrbf::Primitive>(member(record, "h").value).asSingle(), height, 1e-3f);
    const auto& l = arrayAt(*files.save, member(record, "l").value);
    const auto& ca = arrayAt(*files.save, member(record, "ca").value);
    ASSERT_EQ(l.length(), 28u);
    ASSERT_EQ(ca.length(), 29u);
    EXPECT_TRUE(l.at(0).asBool() && l.at(1).asBool());
    EXPECT_FALSE(l.at(27).asBool());
    // The rows are arrays of their own: the member holds a reference, find looks up its id, and
    // each element is resolved the same way.
    const auto& c0 = std::get<nrbf::BinaryArray>(
        *files.save->find(std::get<nrbf::Reference>(member(record, "c0").value).id));
    ASSERT_EQ(c0.elements.size(), 7u);
    for (const auto& row : c0.elements) EXPECT_EQ(arrayAt(*files.save, row).length(), 12u);
    // Row 1, entry 0 belongs to the option that firstOption(1) changed in the first run.
    EXPECT_EQ(arrayAt(*files.save, c0.elements[1]).at(0).asInt32(), option);
    const auto& v = root(*files.version);
    const auto& digest = std::get<nrbf::StringObject>(
        *files.version->find(std::get<nrbf::Reference>(member(v, "m").value).id));
    // The version file holds the MD5 of the save file's raw bytes, written as 32 uppercase hex
    // digits, so any change to the save needs a new digest.
    EXPECT_EQ(digest.value, engine::Md5::hexDigest(files.saveBytes));
    EXPECT_EQ(digest.value.size(), 32u);
    EXPECT_EQ(digest.value.find_first_not_of("0123456789ABCDEF"), std::string::npos);

    Start again;
    const game::LevelManager& levels = *again.flow.levelManager;
    EXPECT_TRUE(levels.isDone(0) && levels.isDone(1));
    EXPECT_GT(GameManager::level, 2);
    for (int k = 0; k < 2; ++k) EXPECT_EQ(levels.starsOf(k), 3) << k;
    // The level number counts from one and the star lists from zero: level 3 is entry 2.
    EXPECT_EQ(levels.starsOf(GameManager::level - 1), ca.at(GameManager::level - 1).asInt32());
    EXPECT_EQ(GameManager::maxStreak, 9);
    EXPECT_EQ(again.gm().practiceScreen->getNumberOfObjects(), 5);
    EXPECT_EQ(again.gm().practiceScreen->selectedKind(), game::JugglerObject::Type::CLUB);
    EXPECT_NEAR(again.gm().heightUISlider->value(), height, 1e-3f);
    EXPECT_TRUE(GameManager::sound);
    EXPECT_TRUE(GameManager::hasConsent());
    EXPECT_FALSE(again.gm().gpgsToggle->isOn());
    EXPECT_FLOAT_EQ(game::Calibration::getValue(), 0.25f);
    EXPECT_EQ(again.gm().currentJuggler, 2);
    EXPECT_EQ(again.firstOption(1)->getValue(), option);
    // Put back to zero so that later tests in this process don't inherit the restored 0.25.
    game::Calibration::setValue(0.0f);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace app
