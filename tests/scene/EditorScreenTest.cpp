#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/ConfigSelect.h"
#include "editor/CustomThrow.h"
#include "editor/DynamicRotation.h"
#include "editor/EditorFileReader.h"
#include "editor/ThrowConfig.h"
#include "editor/TrickEditor.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "presentation/PopupDialog.h"
#include "scene/EditorScreen.h"
#include "scene/GameFlow.h"
#include "scene/GameScene.h"
#include "scene/GameScreen.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"

namespace game {
namespace {

namespace fs = std::filesystem;

constexpr const char* UI = "EditorScreen/Editor/";

// The whole game as the window opens it, with the editor's screen, on a data folder.
class EditorFixture {
  public:
    explicit EditorFixture(glm::ivec2 size) : size_(size) {
        scene.input().setScreenSize(size.x, size.y);
        gs = buildGameScene(scene);
        screen = buildGameScreen(scene, gs);
        flow = buildGameFlow(scene, gs, screen);
        editorScreen = buildEditorScreen(scene, gs, screen);
        frames(3);
        // A first start asks for the privacy consent before the menu's buttons show.
        if (shown("Consent/Dialog")) press("Consent/Dialog/Panel/Accept");
    }
    ~EditorFixture() { GameManager::resetStatics(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) scene.frame(1.0 / 60.0);
    }
    TrickEditor& editor() { return *gs.editor; }
    bool shown(const std::string& path) const {
        const engine::Node* n = scene.find(path);
        return n && n->activeInHierarchy();
    }
    // A tap on the widget at `path` (from the top of the scene, or under the editor's pages).
    bool press(const std::string& path) {
        const std::string full = scene.find(path) ? path : UI + path;
        const bool ok = engine::EventSystem::current()->click(full);
        frames(2);
        return ok;
    }
    void key(engine::Key k) {
        scene.input().pressKey(k);
        frames(1);
        scene.input().releaseKey(k);
        frames(1);
    }
    // A finger on the stage beside the panel, moved by `move` pixels over a few frames.
    void drag(glm::vec2 move) {
        const glm::vec2 pixels(size_);
        const glm::vec2 start =
            size_.y > size_.x ? pixels * glm::vec2(0.5f, 0.8f) : pixels * glm::vec2(0.3f, 0.5f);
        engine::Input& in = scene.input();
        in.setMousePosition(start);
        in.pressMouse();
        frames(1);
        for (int i = 1; i <= 5; ++i) {
            in.setMousePosition(start + move * (static_cast<float>(i) / 5.0f));
            frames(1);
        }
        in.releaseMouse();
        frames(2);
    }
    // A long press on a list opens its rename field; the name is typed and confirmed.
    void rename(const std::string& list, const std::string& name) {
        engine::EventSystem& events = *engine::EventSystem::current();
        ASSERT_TRUE(events.pointerDown(UI + list + "/Dropdown"));
        frames(70);  // more than a second
        ASSERT_TRUE(shown(UI + list + "/Name")) << list;
        const auto* field = scene.find(UI + list + "/Name")->getComponent<engine::InputField>();
        for (std::size_t i = field->text().size(); i > 0; --i) key(engine::Key::Backspace);
        scene.input().addText(name);
        frames(1);
        key(engine::Key::Return);
    }
    // Opens the list at `path` and picks the entry called `text`.
    bool choose(const std::string& path, const std::string& text) {
        if (!press(path)) return false;
        auto* list = scene.find(UI + path)->getComponent<engine::Dropdown>();
        for (std::size_t i = 0; i < list->options.size(); ++i)
            if (list->options[i].text == text)
                return press("EditorScreen/Dropdown List/Content/Item " + std::to_string(i));
        return false;
    }
    // Opens a list anywhere on the screens and picks the entry called `text`; the open list
    // lies on the list's own canvas, the top of its path.
    bool pick(engine::Dropdown* list, const std::string& text) {
        if (!list) return false;
        const std::string path = list->node().path();
        if (!press(path)) return false;
        for (std::size_t i = 0; i < list->options.size(); ++i)
            if (list->options[i].text == text)
                return press(path.substr(0, path.find('/')) + "/Dropdown List/Content/Item " +
                             std::to_string(i));
        return false;
    }
    std::string shownText(const std::string& path) const {
        const auto* list = scene.find(UI + path)->getComponent<engine::Dropdown>();
        const int i = list->value();
        return i >= 0 && i < static_cast<int>(list->options.size())
                   ? list->options[static_cast<std::size_t>(i)].text
                   : std::string();
    }
    std::vector<std::string> entries(const std::string& path) const {
        std::vector<std::string> out;
        for (const auto& o : scene.find(UI + path)->getComponent<engine::Dropdown>()->options)
            out.push_back(o.text);
        return out;
    }
    engine::Node& hand(bool left) const { return GameManager::getJuggler()->getHand(left)->node(); }
    bool dialogOpen() const { return editorScreen.dialog && editorScreen.dialog->isShowing(); }
    std::string dialogText() const { return editorScreen.dialog->infoText->text; }

    engine::Scene scene;
    GameScene gs;
    GameScreen screen;
    GameFlow flow;
    EditorScreen editorScreen;

  private:
    glm::ivec2 size_;
};

float distance(glm::vec3 a, glm::vec3 b) {
    return glm::length(a - b);
}

// A data folder of the test's own; the one before is put back afterwards.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "jseditorXXXXXX").string();
        path = ::mkdtemp(pattern.data());
        engine::DataFolder::setPath(path);
    }
    ~ScratchFolder() {
        fs::remove_all(path);
        engine::DataFolder::setPath(previous_);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string path;

  private:
    std::string previous_ = engine::DataFolder::path();
};

class EditorScreenTest : public ::testing::TestWithParam<glm::ivec2> {};

// The editor played through its widgets and the stage: a throw made by dragging the hands,
// with a height, a same-hand catch and a second member; a configuration that uses it,
// renamed; a rename declined and a throw deleted, each after a question; then a restart.
TEST_P(EditorScreenTest, APlayersThrowsAndConfigurationsComeBackAfterARestart) {
    ScratchFolder folder;
    int id = -1;
    float height = 0.0f;
    glm::vec3 releaseMoved(0.0f);
    std::vector<std::string> throwNames, configNames;
    {
        EditorFixture f(GetParam());
        ASSERT_TRUE(f.press("MenuScreen/Menu/Editor"));
        ASSERT_TRUE(f.shown(std::string(UI) + "Slot"));
        EXPECT_FALSE(f.shown("MenuScreen/Menu"));
        TrickEditor& e = f.editor();
        const std::size_t before = e.customRoots().size();

        ASSERT_TRUE(f.press("Slot/ThrowSelect/Add"));
        ASSERT_EQ(e.currentPage, TrickEditor::RELEASE);
        ASSERT_TRUE(e.customRoot);
        EXPECT_EQ(e.customRoot->name(), "Throw 1");
        DynamicRotation& release = *e.releaseRootTrf;
        const glm::vec3 releaseStart = release.getPivot()->localPosition();
        f.drag({120.0f, 60.0f});
        releaseMoved = release.getPivot()->localPosition();
        EXPECT_GT(releaseMoved.x, releaseStart.x + 0.05f) << "right on the screen is +x";
        EXPECT_GT(releaseMoved.y, releaseStart.y + 0.02f);
        EXPECT_LT(distance(f.hand(false).position(), release.getHand()->getPosition(false)), 1e-3f)
            << "the throwing hand follows the release rig";

        ASSERT_TRUE(f.press("Release/Nav/Next"));
        ASSERT_EQ(e.currentPage, TrickEditor::CATCH);
        DynamicRotation& catchRig = *e.catchRootTrf;
        const float catchStart = catchRig.getPivot()->localPosition().x;
        const float leftStart = f.hand(true).position().x;
        f.drag({-100.0f, 0.0f});
        // The catch rig stands mirrored for the other hand: the pivot goes the other way in its
        // own frame, the catching hand goes the finger's way.
        EXPECT_GT(catchRig.getPivot()->localPosition().x, catchStart + 0.05f);
        EXPECT_LT(f.hand(true).position().x, leftStart - 0.05f);
        EXPECT_LT(distance(f.hand(true).position(), catchRig.getHand()->getPosition(true)), 1e-3f);
        EXPECT_TRUE(e.throwLine->activeInHierarchy()) << "the preview shows the flight";

        ASSERT_TRUE(f.press("End/Height/Slider"));  // a tap in the middle of the slider
        CustomThrow* first = e.customThrow.get();
        ASSERT_TRUE(first);
        EXPECT_NEAR(first->height, e.heightSlider->value(), 1e-5f);
        EXPECT_GT(first->height, 1.0f);
        ASSERT_TRUE(f.press("End/Same"));
        EXPECT_TRUE(first->same);
        EXPECT_LT(distance(f.hand(false).position(), catchRig.getHand()->getPosition(false)), 1e-3f)
            << "a same-hand catch is the throwing hand's";

        ASSERT_TRUE(f.press("End/Multiplexes/Add"));
        ASSERT_EQ(e.customThrows.size(), 2u);
        EXPECT_EQ(f.scene.find(std::string(UI) + "End/Multiplexes/Select/Count/Text")
                      ->getComponent<engine::Text>()
                      ->text,
                  "2 / 2");
        ASSERT_TRUE(f.press("End/Same"));  // the second member crosses to the other hand
        EXPECT_FALSE(e.customThrow->same);
        EXPECT_TRUE(first->same);

        ASSERT_TRUE(f.press("End/Actions/Store"));
        EXPECT_EQ(e.currentPage, TrickEditor::MENU);
        ASSERT_EQ(e.customRoots().size(), before + 1);
        EXPECT_EQ(f.shownText("Slot/ThrowSelect/Dropdown"), "Throw 1");
        id = e.getThrowIdFromName("Throw 1");
        EXPECT_GE(id, TrickEditor::FIRST_CUSTOM_ID);
        const auto group = CustomThrow::fetchCustomThrows(e.getCustomParent("Throw 1"));
        ASSERT_EQ(group.size(), 2u);
        for (const CustomThrow* m : group) EXPECT_EQ(m->id, id);
        EXPECT_TRUE(fs::exists(folder.path + "/throw" + std::to_string(before) + ".dat"));

        // A new configuration with the throw in its cross slot, given a name of its own.
        ASSERT_TRUE(f.press("Slot/ConfigSelect/Add"));
        EXPECT_EQ(f.shownText("Slot/ConfigSelect/Dropdown"), "New Config 0");
        EXPECT_EQ(f.shownText("Slot/Center/Dropdown"), "Cross (default)");
        ASSERT_TRUE(f.choose("Slot/Center/Dropdown", "Throw 1"));
        ASSERT_TRUE(e.selectedConfig);
        EXPECT_EQ(e.selectedConfig->getThrow(ThrowConfig::Slot::Center)->id, id);
        f.rename("Slot/ConfigSelect", "Mine");
        EXPECT_EQ(f.shownText("Slot/ConfigSelect/Dropdown"), "Mine");
        EXPECT_FALSE(f.dialogOpen()) << "a free name needs no question";

        // Taking a name already in use asks first; the answer no leaves everything as it was.
        const auto configsBefore = f.entries("Slot/ConfigSelect/Dropdown");
        f.rename("Slot/ConfigSelect", "Multiplex");
        ASSERT_TRUE(f.dialogOpen());
        EXPECT_NE(f.dialogText().find("'Multiplex'"), std::string::npos) << f.dialogText();
        EXPECT_FALSE(f.shown(std::string(UI) + "Slot")) << "the controls hide while it asks";
        ASSERT_TRUE(f.press("EditorDialog/Dialog/Panel/Answers/No"));
        EXPECT_FALSE(f.dialogOpen());
        EXPECT_TRUE(f.shown(std::string(UI) + "Slot"));
        EXPECT_EQ(f.entries("Slot/ConfigSelect/Dropdown"), configsBefore);
        EXPECT_EQ(f.shownText("Slot/ConfigSelect/Dropdown"), "Mine");

        // Deleting a throw a configuration uses says how many use it; yes puts the built-in
        // throw back into that slot.
        ThrowConfig* custom = e.getConfig("Custom");
        ASSERT_TRUE(custom);
        const int highSame = e.getThrowIdFromName("High Same");
        ASSERT_EQ(custom->getThrow(ThrowConfig::Slot::Top)->id, highSame);
        ASSERT_TRUE(f.choose("Slot/ThrowSelect/Dropdown", "High Same"));
        ASSERT_TRUE(f.press("Slot/ThrowSelect/Remove"));
        ASSERT_TRUE(f.dialogOpen());
        EXPECT_NE(f.dialogText().find("'High Same'"), std::string::npos);
        EXPECT_NE(f.dialogText().find(" 1 "), std::string::npos) << f.dialogText();
        ASSERT_TRUE(f.press("EditorDialog/Dialog/Panel/Answers/Yes"));
        EXPECT_FALSE(e.throwExists("High Same"));
        EXPECT_EQ(custom->getThrow(ThrowConfig::Slot::Top)->id, ThrowConfig::SAME);

        // Leaving the editor: the back key on its menu page closes it.
        f.key(engine::Key::Escape);
        EXPECT_FALSE(f.shown(std::string(UI) + "Slot"));
        EXPECT_TRUE(f.shown("MenuScreen/Menu"));

        // The practice settings' list of configurations takes the new one.
        ASSERT_TRUE(f.press("MenuScreen/Menu/Practice"));
        ASSERT_TRUE(f.pick(f.gs.gameManager->configSelect->configDropdown.get(), "Mine"));
        EXPECT_EQ(f.gs.gameManager->configSelect->getConfig(), e.getConfig("Mine"));
        f.gs.gameManager->save();
        throwNames = f.entries("Slot/ThrowSelect/Dropdown");
        configNames = f.entries("Slot/ConfigSelect/Dropdown");
        height = first->height;
        EXPECT_EQ(throwNames, (std::vector<std::string>{"Throw 1", "Two Up"}));
        EXPECT_EQ(configNames, (std::vector<std::string>{"Custom", "Mine", "Multiplex"}));
    }

    // The files, read by their layout alone: the throw with both members, the configuration
    // with the throw's id in its cross slot.
    bool sawThrow = false, sawConfig = false;
    for (int n = 0; fs::exists(folder.path + "/throw" + std::to_string(n) + ".dat"); ++n) {
        const auto json = editor_files::readThrowFile(
            *engine::files::readBytes(folder.path + "/throw" + std::to_string(n) + ".dat"));
        if (json.at("name") != "Throw 1") continue;
        sawThrow = true;
        EXPECT_EQ(json.at("id"), id);
        ASSERT_EQ(json.at("customThrows").size(), 2u);
        EXPECT_EQ(json["customThrows"][0].at("same"), true);
        EXPECT_EQ(json["customThrows"][1].at("same"), false);
        EXPECT_FLOAT_EQ(json["customThrows"][0].at("height").get<float>(), height);
        EXPECT_FLOAT_EQ(json.at("throwX").get<float>(), releaseMoved.x);
    }
    for (int n = 0; fs::exists(folder.path + "/config" + std::to_string(n) + ".dat"); ++n) {
        const ConfigData_v1 c = editor_files::readConfigFile(
            *engine::files::readBytes(folder.path + "/config" + std::to_string(n) + ".dat"));
        if (c.name != "Mine") continue;
        sawConfig = true;
        EXPECT_EQ(c.centerId, id);
        EXPECT_EQ(c.topId, ThrowConfig::SAME);
        EXPECT_EQ(c.bottomId, ThrowConfig::LOW);
    }
    EXPECT_TRUE(sawThrow && sawConfig);

    // A fresh start on the same data folder finds the player's throws and configurations.
    EditorFixture again(GetParam());
    ASSERT_TRUE(again.press("MenuScreen/Menu/Editor"));
    TrickEditor& e2 = again.editor();
    EXPECT_EQ(again.entries("Slot/ThrowSelect/Dropdown"), throwNames);
    EXPECT_EQ(again.entries("Slot/ConfigSelect/Dropdown"), configNames);
    EXPECT_EQ(e2.getThrowIdFromName("Throw 1"), id);
    const auto members = CustomThrow::fetchCustomThrows(e2.getCustomParent("Throw 1"));
    ASSERT_EQ(members.size(), 2u);
    EXPECT_TRUE(members[0]->same);
    EXPECT_FALSE(members[1]->same);
    EXPECT_FLOAT_EQ(members[0]->height, height);
    const engine::Node* pivot = e2.getCustomParent("Throw 1")->find("Release/HandPivot");
    ASSERT_TRUE(pivot);
    EXPECT_NEAR(pivot->localPosition().x, releaseMoved.x, 1e-5f);
    EXPECT_NEAR(pivot->localPosition().y, releaseMoved.y, 1e-5f);
    ThrowConfig* mine = e2.getConfig("Mine");
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->getThrow(ThrowConfig::Slot::Center)->id, id);
    EXPECT_EQ(e2.getConfig("Custom")->getThrow(ThrowConfig::Slot::Top)->id, ThrowConfig::SAME);
    again.key(engine::Key::Escape);
    ASSERT_TRUE(again.press("MenuScreen/Menu/Practice"));
    const ConfigSelect& select = *again.gs.gameManager->configSelect;
    EXPECT_EQ(select.getConfig(), mine) << "the chosen configuration is chosen again";
}

// The back key undoes one step at a time: the question, the page, the edit, the rename,
// and only then the editor; a character without custom throws stands aside meanwhile.
TEST(EditorBackTest, BackStepsOutOfTheEditorOneStepAtATime) {
    ScratchFolder folder;
    EditorFixture f({1280, 720});
    GameManager& gm = *f.gs.gameManager;
    ASSERT_FALSE(gm.jugglers.back()->hasCustomThrowSupport);
    gm.currentJuggler = static_cast<int>(gm.jugglers.size()) - 1;
    GameManager::juggler = gm.jugglers.back();
    ASSERT_TRUE(f.press("MenuScreen/Menu/Editor"));
    EXPECT_EQ(gm.currentJuggler, 0) << "the next character has custom throws";
    TrickEditor& e = f.editor();
    const std::size_t throws = e.customRoots().size();

    ASSERT_TRUE(f.press("Slot/ThrowSelect/Add"));
    ASSERT_TRUE(f.press("Release/Nav/Next"));
    ASSERT_EQ(e.currentPage, TrickEditor::CATCH);
    f.key(engine::Key::Escape);
    EXPECT_EQ(e.currentPage, TrickEditor::RELEASE);
    f.key(engine::Key::Escape);
    EXPECT_EQ(e.currentPage, TrickEditor::MENU);
    EXPECT_EQ(e.customRoots().size(), throws) << "backing out of the first page drops the edit";

    engine::EventSystem& events = *engine::EventSystem::current();
    ASSERT_TRUE(events.pointerDown(std::string(UI) + "Slot/ThrowSelect/Dropdown"));
    f.frames(70);
    ASSERT_TRUE(f.shown(std::string(UI) + "Slot/ThrowSelect/Name"));
    f.key(engine::Key::Escape);
    EXPECT_FALSE(f.shown(std::string(UI) + "Slot/ThrowSelect/Name"));
    EXPECT_TRUE(f.shown(std::string(UI) + "Slot/ThrowSelect/Dropdown"));

    const std::vector<std::string> configs = f.entries("Slot/ConfigSelect/Dropdown");
    ASSERT_TRUE(f.press("Slot/ConfigSelect/Remove"));
    ASSERT_TRUE(f.dialogOpen());
    f.key(engine::Key::Escape);
    EXPECT_FALSE(f.dialogOpen());
    EXPECT_EQ(f.entries("Slot/ConfigSelect/Dropdown"), configs) << "back declines";
    EXPECT_TRUE(f.shown(std::string(UI) + "Slot"));

    f.key(engine::Key::Escape);
    EXPECT_FALSE(f.shown(std::string(UI) + "Slot"));
    EXPECT_TRUE(f.shown("MenuScreen/Menu"));
    EXPECT_EQ(gm.currentJuggler, static_cast<int>(gm.jugglers.size()) - 1);
}

// The editor opened from the menu on a wide window, on a scratch data folder.
class OpenEditorTest : public ::testing::Test {
  protected:
    OpenEditorTest() { EXPECT_TRUE(f.press("MenuScreen/Menu/Editor")); }

    ScratchFolder folder;
    EditorFixture f{{1280, 720}};
    TrickEditor& e = f.editor();
};

// Editing works on a copy: dropping it leaves the throw, its file and the configurations.
TEST_F(OpenEditorTest, DiscardingAnEditLeavesTheThrowAsItWas) {
    engine::Node* source = e.getCustomParent("Two Up");
    ASSERT_TRUE(source);
    const int id = e.getThrowIdFromName("Two Up");
    const glm::vec3 pivot = source->find("Release/HandPivot")->localPosition();
    auto read = [&](const char* name) {
        return engine::files::readBytes(folder.path + "/" + name).value_or(engine::files::Bytes{});
    };
    const auto file = read("throw1.dat");
    ASSERT_FALSE(file.empty());
    ASSERT_TRUE(f.choose("Slot/ThrowSelect/Dropdown", "Two Up"));
    ASSERT_TRUE(f.press("Slot/ThrowSelect/Edit"));
    ASSERT_EQ(e.currentPage, TrickEditor::RELEASE);
    EXPECT_NE(e.customRoot.get(), source);
    f.drag({150.0f, 40.0f});
    ASSERT_TRUE(f.press("Release/Nav/Next"));
    ASSERT_TRUE(f.press("End/Multiplexes/Add"));
    ASSERT_TRUE(f.press("End/Actions/Discard"));
    EXPECT_EQ(e.currentPage, TrickEditor::MENU);
    f.frames(1);
    ASSERT_EQ(e.getCustomParent("Two Up"), source);
    EXPECT_EQ(source->find("Release/HandPivot")->localPosition(), pivot);
    EXPECT_EQ(CustomThrow::fetchCustomThrows(source).size(), 2u);
    EXPECT_EQ(read("throw1.dat"), file);
    EXPECT_EQ(e.getConfig("Multiplex")->getThrow(ThrowConfig::Slot::Bottom)->id, id);
}

// The catch page's rules: the drag region, the least height, the dynamic height and the
// member controls at their limits.
TEST_F(OpenEditorTest, TheCatchPageKeepsItsLimits) {
    ASSERT_TRUE(f.press("Slot/ThrowSelect/Add"));
    ASSERT_TRUE(f.press("Release/Nav/Next"));
    ASSERT_EQ(e.currentPage, TrickEditor::CATCH);

    // A drag far past the region leaves the pivot on its edge, in the drag's direction.
    engine::Node& pivot = *e.catchRootTrf->getPivot();
    e.updateHand({-3.0f, 0.0f, 0.0f});  // the mirrored rig: the pivot goes to +x
    EXPECT_NEAR(glm::length(pivot.localPosition() - e.offset), e.maxDistance, 1e-5f);
    EXPECT_GT(pivot.localPosition().x, e.offset.x + 0.49f);

    // Raising the catch point raises the least height, and the height with it.
    e.heightSlider->setValue(e.heightSlider->minValue());
    const float least = e.heightSlider->minValue();
    e.updateHand({0.0f, 0.2f, 0.0f});
    f.frames(2);
    EXPECT_GT(e.heightSlider->minValue(), least + 0.05f);
    EXPECT_FLOAT_EQ(e.heightSlider->value(), e.heightSlider->minValue());
    EXPECT_FLOAT_EQ(e.customThrow->height, e.heightSlider->value());

    // A dynamic height hides the slider; the preview flies at the default height then.
    ASSERT_TRUE(f.press("End/Dynamic"));
    EXPECT_TRUE(e.customThrow->dynamicHeight);
    EXPECT_FALSE(f.shown(std::string(UI) + "End/Height/Slider"));
    ASSERT_TRUE(f.press("End/Dynamic"));
    EXPECT_TRUE(f.shown(std::string(UI) + "End/Height/Slider"));

    // Members: five at most, the selector wraps both ways, one member hides it.
    auto count = [&] {
        return f.scene.find(std::string(UI) + "End/Multiplexes/Select/Count/Text")
            ->getComponent<engine::Text>()
            ->text;
    };
    EXPECT_FALSE(f.shown(std::string(UI) + "End/Multiplexes/Select"));
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(f.press("End/Multiplexes/Add"));
    EXPECT_EQ(e.customThrows.size(), 5u);
    EXPECT_FALSE(e.addMultiplexButton->interactable());
    EXPECT_FALSE(f.press("End/Multiplexes/Add"));
    EXPECT_EQ(count(), "5 / 5");
    ASSERT_TRUE(f.press("End/Multiplexes/Select/Next"));
    EXPECT_EQ(count(), "1 / 5");
    ASSERT_TRUE(f.press("End/Multiplexes/Select/Previous"));
    EXPECT_EQ(count(), "5 / 5");
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(f.press("End/Multiplexes/Remove"));
    EXPECT_EQ(e.customThrows.size(), 1u);
    EXPECT_FALSE(e.removeMultiplexButton->interactable());
    EXPECT_TRUE(e.addMultiplexButton->interactable());
    EXPECT_FALSE(f.shown(std::string(UI) + "End/Multiplexes/Select"));
    EXPECT_EQ(count(), "1 / 1");
}

// Looking through the members of a multiplex on the catch page changes none of them: the
// shipped "Two Up" stored after stepping through its members, at once or after the hands
// have moved, holds exactly what its file held (each member's catch point, hand, height).
TEST(EditorBrowseTest, SteppingThroughTheMembersOfAThrowChangesNothing) {
    struct Case {
        const char* name;
        std::vector<const char*> presses;
        int framesBetween;
    };
    const Case cases[] = {
        {"next", {"Next"}, 0},
        {"previous", {"Previous"}, 0},
        {"next twice", {"Next", "Next"}, 0},
        {"next and back after the hands moved", {"Next", "Previous"}, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        EditorFixture f({1280, 720});
        ASSERT_TRUE(f.press("MenuScreen/Menu/Editor"));
        TrickEditor& e = f.editor();
        auto members = [&] {
            for (int n = 0; fs::exists(folder.path + "/throw" + std::to_string(n) + ".dat"); ++n) {
                const auto json = editor_files::readThrowFile(
                    *engine::files::readBytes(folder.path + "/throw" + std::to_string(n) + ".dat"));
                if (json.at("name") == "Two Up") return json.at("customThrows");
            }
            return nlohmann::ordered_json();
        };
        const nlohmann::ordered_json before = members();
        ASSERT_EQ(before.size(), 2u);
        ASSERT_TRUE(f.choose("Slot/ThrowSelect/Dropdown", "Two Up"));
        ASSERT_TRUE(f.press("Slot/ThrowSelect/Edit"));
        ASSERT_TRUE(f.press("Release/Nav/Next"));
        ASSERT_EQ(e.currentPage, TrickEditor::CATCH);
        f.frames(c.framesBetween);
        for (const char* p : c.presses) {
            ASSERT_TRUE(f.press(std::string("End/Multiplexes/Select/") + p));
            f.frames(c.framesBetween);
        }
        ASSERT_TRUE(f.press("End/Actions/Store"));
        ASSERT_EQ(e.currentPage, TrickEditor::MENU);
        const nlohmann::ordered_json after = members();
        ASSERT_EQ(after.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE("member " + std::to_string(i + 1));
            for (const char* key : {"targetX", "targetY", "height", "dx"})
                EXPECT_FLOAT_EQ(after[i].at(key).get<float>(), before[i].at(key).get<float>())
                    << key;
            for (const char* key : {"same", "useDx", "dynamicHeight"})
                EXPECT_EQ(after[i].at(key), before[i].at(key)) << key;
        }
    }
}

// Names on the menu page: new configurations take the first free number; taking another
// throw's name replaces it everywhere it was used, after saying how often that is.
TEST_F(OpenEditorTest, NewNamesAndNamesTakenOver) {
    ASSERT_TRUE(f.press("Slot/ConfigSelect/Add"));
    ASSERT_TRUE(f.press("Slot/ConfigSelect/Add"));
    EXPECT_EQ(f.shownText("Slot/ConfigSelect/Dropdown"), "New Config 1");
    ASSERT_TRUE(f.choose("Slot/ConfigSelect/Dropdown", "New Config 0"));
    ASSERT_TRUE(f.press("Slot/ConfigSelect/Remove"));
    ASSERT_TRUE(f.press("EditorDialog/Dialog/Panel/Answers/Yes"));
    EXPECT_FALSE(e.configExists("New Config 0"));
    ASSERT_TRUE(f.press("Slot/ConfigSelect/Add"));
    EXPECT_EQ(f.shownText("Slot/ConfigSelect/Dropdown"), "New Config 0") << "the free number again";

    // Two Up sits in two configurations; High Same takes its name.
    ASSERT_TRUE(f.choose("Slot/Bottom/Dropdown", "Two Up"));
    const int twoUp = e.getThrowIdFromName("Two Up");
    const int highSame = e.getThrowIdFromName("High Same");
    ASSERT_EQ(e.countThrowInConfigs(twoUp), 2);
    ASSERT_TRUE(f.choose("Slot/ThrowSelect/Dropdown", "High Same"));
    f.rename("Slot/ThrowSelect", "Two Up");
    ASSERT_TRUE(f.dialogOpen());
    EXPECT_NE(f.dialogText().find(" 2 "), std::string::npos) << f.dialogText();
    ASSERT_TRUE(f.press("EditorDialog/Dialog/Panel/Answers/Yes"));
    f.frames(1);
    EXPECT_EQ(e.getThrowIdFromName("Two Up"), highSame);
    EXPECT_EQ(e.customRoots().size(), 1u);
    for (const char* name : {"Multiplex", "New Config 0"})
        EXPECT_EQ(e.getConfig(name)->getThrow(ThrowConfig::Slot::Bottom)->id, highSame) << name;
    EXPECT_EQ(f.shownText("Slot/Bottom/Dropdown"), "Two Up");
    EXPECT_TRUE(fs::exists(folder.path + "/throw0.dat"));
    EXPECT_FALSE(fs::exists(folder.path + "/throw1.dat")) << "the files are numbered afresh";
}

// Tapping on through the pages where Next stands never bounces back a page, the last page
// included: Previous keeps its half of the row. The catch page gives its height in metres.
TEST_F(OpenEditorTest, NextAndPreviousKeepTheirPlacesAndHeightsHaveAUnit) {
    ASSERT_TRUE(f.press("Slot/ThrowSelect/Add"));
    auto rectOf = [&](const std::string& path) {
        const engine::Node* n = f.scene.find(UI + path);
        return n && n->activeInHierarchy() ? n->getComponent<engine::RectTransform>()->screenRect()
                                           : engine::Rect{};
    };
    const engine::Rect previous = rectOf("Release/Nav/Previous");
    ASSERT_GT(previous.width(), 0.0f);
    for (const char* page : {"Release", "End", "Idle"}) {
        const engine::Rect shown = rectOf(std::string(page) + "/Nav/Previous");
        EXPECT_FLOAT_EQ(shown.min.x, previous.min.x) << page;
        EXPECT_FLOAT_EQ(shown.width(), previous.width()) << page;
        if (std::string(page) == "End") {
            const auto* value = f.scene.find(std::string(UI) + "End/Height/Slider/Value/Text");
            ASSERT_TRUE(value);
            const std::string text = value->getComponent<engine::Text>()->text;
            ASSERT_GT(text.size(), 2u);
            EXPECT_EQ(text.substr(text.size() - 2), " m") << text;
        }
        if (std::string(page) != "Idle") {
            ASSERT_TRUE(f.press(std::string(page) + "/Nav/Next"));
        }
    }
    ASSERT_EQ(e.currentPage, TrickEditor::IDLE);
    // Two taps where Next stands, as a player walking through the pages makes them.
    const glm::vec2 next = rectOf("Idle/Nav/Next").center();
    for (int tap = 0; tap < 2; ++tap) {
        f.scene.input().setMousePosition(next);
        f.scene.input().pressMouse();
        f.frames(1);
        f.scene.input().releaseMouse();
        f.frames(2);
        EXPECT_EQ(e.currentPage, TrickEditor::HOLD) << "tap " << tap;
    }
    const engine::Rect last = rectOf("Hold/Nav/Previous");
    EXPECT_FLOAT_EQ(last.min.x, previous.min.x);
    EXPECT_FLOAT_EQ(last.width(), previous.width());
}

INSTANTIATE_TEST_SUITE_P(Orientations, EditorScreenTest,
                         ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(720, 1280)));

}  // namespace
}  // namespace game
