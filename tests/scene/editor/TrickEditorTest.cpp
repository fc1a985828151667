/*
 * Drives the trick editor against real files in a temporary data folder and checks what it keeps,
 * renames, repairs or refuses to write. A test usually loads, creates or deletes throws and
 * configurations, and saves; it then decodes the files directly or restarts the scene and loads
 * again to see what survived. Building the scene does not load the editor, so a test can put files
 * in the folder first or try to save too early. The fixture shares the folder, the scene and the
 * editor pointer, and collects logged errors across restarts.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "EditorFileReader.h"
#include "editor/CustomThrow.h"
#include "editor/DynamicRotation.h"
#include "editor/EditorFiles.h"
#include "editor/ThrowConfig.h"
#include "editor/TrickEditor.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "game/GameManager.h"
#include "scene/GameScene.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using Slot = ThrowConfig::Slot;
using Bytes = std::vector<std::uint8_t>;
using editor_files::readConfigFile;
using editor_files::readThrowFile;

// The game scene on a data folder of its own; restart() builds it again on the same folder.
class TrickEditorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters inside the buffer it is given, so the pattern has
        // to be a writable string.
        std::string pattern = (fs::temp_directory_path() / "jseditorXXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        engine::DataFolder::setPath(dir);
        // The lambda captures nothing; the fixture is handed over as the last argument and comes
        // back as self. Messages are copied into strings, as a string_view does not own its text.
        engine::log::setSink(
            [](engine::LogLevel level, std::string_view m, void* self) {
                if (level == engine::LogLevel::Error)
                    static_cast<TrickEditorTest*>(self)->errors.emplace_back(m);
            },
            this);
        start();
    }
    // The scene goes first, while its folder and the log sink are still in place. The sink holds a
    // pointer to this fixture, so it must be removed before the fixture is gone.
    void TearDown() override {
        scene.reset();
        GameManager::resetStatics();
        engine::log::setSink(nullptr, nullptr);
        fs::remove_all(dir);
        engine::DataFolder::setPath(previousFolder);
    }
    // Leaves the editor unloaded: each test calls load() itself once its files are in place. The
    // editor pointer is taken anew here because the scene is replaced.
    void start() {
        scene = std::make_unique<engine::Scene>();
        gs = buildGameScene(*scene);
        scene->frame(1.0 / 60.0);
        editor = gs.editor;
    }
    // The old scene and the statics are cleared before the new scene is built. Nodes,
    // configurations and throws fetched earlier are dead after this call, so tests look them up
    // again by name; the folder and the errors list carry over.
    void restart() {
        scene.reset();
        GameManager::resetStatics();
        start();
    }
    std::string file(const std::string& name) const { return dir + "/" + name; }
    // A failed ASSERT_TRUE returns only from this helper: the test is marked as failed but its
    // body runs on.
    void write(const std::string& name, const Bytes& bytes) const {
        ASSERT_TRUE(engine::files::writeAtomic(file(name), bytes));
    }
    // A missing file reads as empty bytes, the same as an empty one, so tests that care about
    // presence ask files::exists.
    Bytes read(const std::string& name) const {
        return engine::files::readBytes(file(name)).value_or(Bytes{});
    }
    // The slot's throw id, as the configuration file would store it.
    static int slotId(const ThrowConfig& c, Slot s) {
        // An empty slot gives -100, an id no test expects, so a comparison fails instead of
        // following a null pointer.
        const DefaultThrow* t = c.getThrow(s);
        return t ? t->id : -100;
    }
    // Members alternate between crossing and same-hand, each 0.1 higher than the last: two members
    // give a crossing throw at 1.5 and a same-hand one at 1.6.
    static PositionData_v1 record(int id, const std::string& name, int members = 1) {
        PositionData_v1 p{id, name, -0.12f, 0.0f, -0.26f, -0.05f, -0.22f, 0.0f, {}};
        for (int i = 0; i < members; ++i)
            p.customThrows.push_back(
                {false, i % 2 == 1, 1.5f + 0.1f * static_cast<float>(i), 0.3f, 1.08f, false, 0});
        return p;
    }

    // The data folder before this test, put back after it.
    const std::string previousFolder = engine::DataFolder::path();
    std::string dir;
    std::vector<std::string> errors;
    std::unique_ptr<engine::Scene> scene;
    GameScene gs;
    TrickEditor* editor = nullptr;
};

// --- first start, restart, files ---

TEST_F(TrickEditorTest, FirstStartMakesTheReadyMadeTricksAndTheyComeBackAfterARestart) {
    // The test never calls a save, yet it reads the files below: the first load also has to write
    // what it made.
    editor->load();
    ASSERT_EQ(editor->throwDB.size(), 2u);
    EXPECT_EQ(editor->getNameFromId(3), "High Same");
    EXPECT_EQ(editor->getNameFromId(4), "Two Up");
    ThrowConfig* custom = editor->getConfig("Custom");
    ThrowConfig* multiplex = editor->getConfig("Multiplex");
    ASSERT_TRUE(custom && multiplex);
    EXPECT_EQ(slotId(*custom, Slot::Top), 3);
    EXPECT_EQ(slotId(*custom, Slot::Center), ThrowConfig::CROSS);
    EXPECT_EQ(slotId(*multiplex, Slot::Bottom), 4);
    EXPECT_TRUE(multiplex->getThrow(Slot::Bottom)->isMultiplex());

    // The files, read by offsets as they are laid out.
    const nlohmann::ordered_json high = readThrowFile(read("throw0.dat"));
    // ordered_json keeps the keys as they stand in the file, so this comparison fixes their order
    // as well as their names.
    std::vector<std::string> keys;
    for (const auto& [k, v] : high.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "throwX", "throwY", "idleX", "idleY",
                                              "holdX", "holdY", "customThrows"}));
    EXPECT_EQ(high["id"], 3);
    EXPECT_EQ(high["name"], "High Same");
    ASSERT_EQ(high["customThrows"].size(), 1u);
    EXPECT_EQ(high["customThrows"][0]["same"], true);
    const nlohmann::ordered_json two = readThrowFile(read("throw1.dat"));
    EXPECT_EQ(two["customThrows"].size(), 2u);
    const ConfigData_v1 c0 = readConfigFile(read("config0.dat"));
    const ConfigData_v1 c1 = readConfigFile(read("config1.dat"));
    // After the name come the ids for top, center and bottom, matching the slots checked above: 3
    // is High Same on top, and 4 in the other file is Two Up at the bottom.
    EXPECT_EQ(c0, (ConfigData_v1{"Custom", 3, 1, 2}));
    EXPECT_EQ(c1, (ConfigData_v1{"Multiplex", 0, 1, 4}));
    EXPECT_FALSE(engine::files::exists(file("throw2.dat")));

    // Taken by value, since the node itself does not outlive the restart. The later comparison is
    // exact, so positions and heights must come through the file unchanged.
    const PositionData_v1 before = editor->createPositionData(*editor->getCustomParent("Two Up"));
    restart();
    editor->load();
    ASSERT_EQ(editor->throwDB.size(), 2u);
    EXPECT_EQ(editor->createPositionData(*editor->getCustomParent("Two Up")), before);
    ASSERT_TRUE(editor->getConfig("Multiplex"));
    EXPECT_EQ(slotId(*editor->getConfig("Multiplex"), Slot::Bottom), 4);
    EXPECT_EQ(slotId(*editor->getConfig("Custom"), Slot::Top), 3);
    // Covers both sessions, as restart() does not clear the list.
    EXPECT_TRUE(errors.empty());
}

TEST_F(TrickEditorTest, FreeIdsAndFreeNames) {
    editor->load();
    struct Case {
        std::vector<int> ids;
        int expected;
    };
    // Ids 3 and up are the player's; the first free one is taken.
    const Case cases[] = {{{}, 3}, {{3}, 4}, {{3, 4, 5}, 6}, {{3, 5}, 4}, {{5, 3, 4}, 6}, {{7}, 3}};
    // A gap is filled before the end is extended, and the order of the list does not matter: 3 and
    // 5 give 4, while 5, 3, 4 give 6. The entries have null nodes, so the search must rest on ids
    // alone.
    for (const Case& c : cases) {
        editor->throwDB.clear();
        for (int id : c.ids) editor->throwDB.emplace_back(id, nullptr);
        EXPECT_EQ(editor->getAvailableThrowId(), c.expected) << c.ids.size();
    }
    // The last case leaves id 7 with a null node in throwDB, so the list is refreshed before names
    // are looked up.
    editor->updateThrowList(false);
    EXPECT_EQ(editor->createName(), "Throw 1") << "a new throw is counted from one";
    // Names 1, 2 and 4 leave 3 free; once that is taken too, the next free name is 5.
    for (const char* name : {"Throw 1", "Throw 2", "Throw 4"})
        editor->createThrow(record(editor->getAvailableThrowId(), name));
    EXPECT_EQ(editor->createName(), "Throw 3");
    editor->createThrow(record(editor->getAvailableThrowId(), editor->createName()));
    EXPECT_EQ(editor->createName(), "Throw 5");
    // Configuration names count from zero, unlike throw names.
    EXPECT_EQ(editor->createConfigName(), "New Config 0");
    editor->newConfig("New Config 0");
    editor->updateConfigList();
    EXPECT_EQ(editor->createConfigName(), "New Config 1");
}

// The second of three throws goes, and it sat in two configurations: both fall back to
// their own throw, the files are renumbered and the others keep their ids.
TEST_F(TrickEditorTest, DeletingAThrowUsedByConfigurations) {
    editor->load();
    engine::Node* a = editor->createThrow(record(10, "A"));
    engine::Node* b = editor->createThrow(record(11, "B"));
    ASSERT_TRUE(a && b);
    // Ready-made 3 and 4 come first: the new ones are the third and fourth throw.
    ThrowConfig* one = editor->createConfig({"One", 11, 11, 2});
    // Throw 11 now sits in three slots, two of One and one of Other. The count expected below is 2
    // because it counts configurations, not slots.
    ThrowConfig* other = editor->createConfig({"Other", 0, 11, 10});
    ASSERT_TRUE(one && other);
    editor->saveThrows();
    editor->saveConfigs();
    ASSERT_TRUE(engine::files::exists(file("throw3.dat")));
    EXPECT_EQ(editor->countThrowInConfigs(11), 2);
    EXPECT_EQ(editor->countThrowInConfigs(10), 1);

    editor->destroyThrow(*b);
    EXPECT_EQ(editor->countThrowInConfigs(11), 0);
    // Compared by address: the slot must give back the configuration's own throw object, not
    // merely one with the same id.
    EXPECT_EQ(one->getThrow(Slot::Top), one->throwTop.get());
    EXPECT_EQ(one->getThrow(Slot::Center), one->throwCenter.get());
    EXPECT_FALSE(one->customParent.contains(Slot::Center));
    EXPECT_EQ(slotId(*other, Slot::Bottom), 10);
    // File numbers follow the position in the list, not the id: 3, 4, 10 and 11 filled throw0 to
    // throw3. With 11 gone three throws remain, so throw2.dat holds 10 and the leftover throw3.dat
    // must be removed, or the next load would bring B back.
    editor->saveThrows();
    EXPECT_TRUE(engine::files::exists(file("throw2.dat")));
    EXPECT_FALSE(engine::files::exists(file("throw3.dat")));
    EXPECT_EQ(readThrowFile(read("throw2.dat"))["id"], 10);

    scene->frame(1.0 / 60.0);
    // The configuration files written earlier still name 11, so they are saved again before the
    // restart.
    editor->saveConfigs();
    restart();
    editor->load();
    EXPECT_FALSE(editor->throwExists("B"));
    EXPECT_EQ(editor->getThrowIdFromName("A"), 10);
    EXPECT_EQ(slotId(*editor->getConfig("One"), Slot::Center), ThrowConfig::CROSS);
    EXPECT_EQ(slotId(*editor->getConfig("Other"), Slot::Bottom), 10);
}

// A damaged throw file among good ones: the others load (also those after it), the bad
// one is kept aside, and a save does not lose what could be read.
TEST_F(TrickEditorTest, DamagedFilesCostNothingElse) {
    editor->load();
    // Five is stored after Two Up, so it only comes back if loading carries on past the damaged
    // file.
    editor->createThrow(record(5, "Five"));
    editor->createConfig({"Uses Five", 5, 1, 2});
    editor->saveThrows();
    editor->saveConfigs();
    const Bytes garbage = {0x00, 0x01, 0x02, 0x03};
    write("throw1.dat", garbage);  // Two Up's file
    write("config0.dat", garbage);
    restart();
    editor->load();
    EXPECT_TRUE(editor->throwExists("High Same"));
    EXPECT_TRUE(editor->throwExists("Five"));
    EXPECT_FALSE(editor->throwExists("Two Up"));
    // The unreadable bytes are kept unchanged under the old name with .damaged added.
    EXPECT_EQ(read("throw1.dat.damaged"), garbage);
    EXPECT_EQ(read("config0.dat.damaged"), garbage);
    ASSERT_TRUE(editor->getConfig("Uses Five"));
    EXPECT_EQ(slotId(*editor->getConfig("Uses Five"), Slot::Top), 5);
    EXPECT_FALSE(errors.empty());
    // The configuration naming the lost throw falls back to its own throw.
    ASSERT_TRUE(editor->getConfig("Multiplex"));
    EXPECT_EQ(slotId(*editor->getConfig("Multiplex"), Slot::Bottom), ThrowConfig::LOW);
}

TEST_F(TrickEditorTest, NothingIsWrittenBeforeTheFilesWereRead) {
    write("throw0.dat", EditorFiles::encodeThrow(record(3, "Mine")));
    write("config0.dat", EditorFiles::encodeConfig({"Mine", 3, 1, 2}));
    const Bytes throwBefore = read("throw0.dat"), configBefore = read("config0.dat");
    // The editor has not loaded yet and knows nothing of these files; a save that went through
    // would replace them with a state that never contained them.
    editor->save();
    editor->saveThrows();
    EXPECT_EQ(read("throw0.dat"), throwBefore);
    EXPECT_EQ(read("config0.dat"), configBefore);
    // Existing files are no first start: nothing ready-made is added.
    editor->load();
    // The ready-made throws would have raised this to 3.
    EXPECT_EQ(editor->throwDB.size(), 1u);
    EXPECT_FALSE(editor->getConfig("Custom"));  // saved configurations without it
    EXPECT_EQ(slotId(*editor->getConfig("Mine"), Slot::Top), 3);
}

TEST_F(TrickEditorTest, RecordsThatMergeOrUpdate) {
    // Two files share id 7, with one and two members, so the merged root must hold three.
    PositionData_v1 first = record(7, "First", 1), second = record(7, "Second", 2);
    second.customThrows[0].useDx = true;
    second.customThrows[0].dx = 0.4f;
    write("throw0.dat", EditorFiles::encodeThrow(first));
    write("throw1.dat", EditorFiles::encodeThrow(second));
    write("config0.dat", EditorFiles::encodeConfig({"Custom", 0, 7, 2}));
    // A member stored before the lateral offset existed.
    const std::string old =
        R"({"id":8,"name":"Old","customThrows":[{"dynamicHeight":false,"same":false,)"
        R"("height":1.5,"targetX":0.3,"targetY":1.1}]})";
    // The text is parsed and encoded again, so fromJson has to supply the fields it lacks. The
    // checks at the end expect useDx off and dx at exactly zero.
    write("throw2.dat", EditorFiles::encodeThrow(*EditorFiles::fromJson(old)));
    editor->load();
    // Same id: one root, named by the later record, holding all three members.
    ASSERT_EQ(editor->throwDB.size(), 2u);
    engine::Node* merged = editor->getCustomParent("Second");
    ASSERT_TRUE(merged);
    EXPECT_EQ(CustomThrow::fetchCustomThrows(merged).size(), 3u);
    EXPECT_EQ(editor->allConfigs().size(), 1u);  // the scene's "Custom", updated
    EXPECT_EQ(slotId(*editor->getConfig("Custom"), Slot::Center), 7);
    const auto oldGroup = CustomThrow::fetchCustomThrows(editor->getCustomParent("Old"));
    ASSERT_EQ(oldGroup.size(), 1u);
    EXPECT_FALSE(oldGroup[0]->useDx);
    EXPECT_EQ(oldGroup[0]->dx, 0.0f);
}

}  // namespace
}  // namespace game
