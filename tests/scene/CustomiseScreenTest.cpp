#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../game/storage/TempFolder.h"
#include "customization/CharacterOption.h"
#include "customization/CharacterSelect.h"
#include "customization/SelectBinary.h"
#include "customization/SelectDress.h"
#include "customization/SkinColor.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "scene/CharacterCustomiser.h"
#include "scene/CharacterLooks.h"
#include "scene/CustomiseScreen.h"
#include "scene/GameScene.h"
#include "scene/GameScreen.h"
#include "simulation/Juggler.h"

namespace game {
namespace {

// The practice scene with the customisation screen open, at a window size.
class CustomiseFixture {
  public:
    CustomiseFixture(int width, int height) : width_(width), height_(height) {
        scene.input().setScreenSize(width, height);
        gs = buildGameScene(scene);
        screen = buildGameScreen(scene, gs);
        customise = buildCustomiseScreen(scene, *screen.canvas, gs);
        customise.toggleCustomize();
        frames(2);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) scene.frame(1.0 / 60.0);
    }

    // Taps the widget at `path` under the screen's panel; false when it is not on screen.
    bool tap(const std::string& path) {
        engine::Node* n = customise.panel->find(path);
        if (!n || !n->activeInHierarchy()) return false;
        const engine::Rect r = n->getComponent<engine::RectTransform>()->screenRect();
        const glm::vec2 c = r.center();
        if (c.x < 0 || c.y < 0 || c.x > static_cast<float>(width_) ||
            c.y > static_cast<float>(height_))
            return false;
        scene.input().setMousePosition(c);
        scene.input().pressMouse();
        frames(1);
        scene.input().releaseMouse();
        frames(1);
        return true;
    }

    CharacterSelect& looks() { return *customise.customiser->looks(); }

    bool rowShown(std::size_t option) {
        const engine::Node* n = customise.panel->find("Option" + std::to_string(option));
        return n && n->activeInHierarchy();
    }
    SelectDress* outfit() {
        for (auto& o : looks().characterOptions)
            if (auto* d = dynamic_cast<SelectDress*>(o.get())) return d;
        return nullptr;
    }
    std::size_t indexOf(const CharacterOption* option) {
        const auto& all = looks().characterOptions;
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].get() == option) return i;
        return all.size();
    }
    // Steps the outfit on with its arrow until it is (or is not) the dress.
    bool wearDress(bool wear) {
        SelectDress* top = outfit();
        const std::string arrow = "Option" + std::to_string(indexOf(top)) + "/Right";
        for (int k = 0; k < 40 && (top->current() == top->dressIndex) != wear; ++k)
            if (!tap(arrow)) return false;
        return (top->current() == top->dressIndex) == wear;
    }

    engine::Scene scene;
    GameScene gs;
    GameScreen screen;
    CustomiseScreen customise;

  private:
    int width_, height_;
};

class CustomiseScreenTest : public ::testing::TestWithParam<glm::ivec2> {};

TEST_P(CustomiseScreenTest, TheArrowsWalkEveryOptionOfEveryCharacterRoundItsWholeRange) {
    CustomiseFixture f(GetParam().x, GetParam().y);
    for (int c = 0; c < CHARACTER_COUNT; ++c) {
        EXPECT_EQ(f.customise.customiser->nameText->text, characterName(c));
        for (std::size_t i = 0; i < f.looks().characterOptions.size(); ++i) {
            CharacterOption& o = *f.looks().characterOptions[i];
            // The lower garments' row shows only while the outfit is not the dress.
            if (!f.rowShown(i)) {
                ASSERT_TRUE(f.wearDress(false)) << i;
            }
            const std::string right = "Option" + std::to_string(i) + "/Right";
            std::set<int> seen = {o.getValue()};
            const int start = o.getValue();
            // The arrows move by pattern, the colour button through its colourings.
            const std::string colour = "Option" + std::to_string(i) + "/Value";
            for (int step = 0; step < 40; ++step) {
                for (int k = 0; k < 3; ++k) {
                    ASSERT_TRUE(f.tap(colour)) << colour;
                    seen.insert(o.getValue());
                }
                ASSERT_TRUE(f.tap(right)) << right;
                if (o.getValue() == start) break;
                seen.insert(o.getValue());
            }
            if (dynamic_cast<SkinColor*>(&o)) {
                // Steps of 11 from anywhere reach both ends of the tone range.
                EXPECT_TRUE(seen.count(0) && seen.count(99)) << o.node().name();
            } else {
                auto* binary = dynamic_cast<SelectBinary*>(&o);
                EXPECT_EQ(static_cast<int>(seen.size()), binary ? binary->maxValue() : o.getCount())
                    << o.node().name();
            }
            const int before = o.getValue();
            ASSERT_TRUE(f.tap("Option" + std::to_string(i) + "/Left"));
            EXPECT_NE(o.getValue(), before) << o.node().name();
        }
        ASSERT_TRUE(f.tap("Character/Right"));
        EXPECT_TRUE(f.gs.gameManager->jugglers[static_cast<std::size_t>((c + 1) % CHARACTER_COUNT)]
                        ->node()
                        .activeInHierarchy());
    }
    EXPECT_EQ(f.customise.customiser->current(), 0);
}

INSTANTIATE_TEST_SUITE_P(Orientations, CustomiseScreenTest,
                         ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(720, 1280)));

TEST(CustomiseScreenCameraTest, TheFaceButtonSwitchesTheCloseUpAndDoneClosesTheScreen) {
    CustomiseFixture f(1280, 720);
    ASSERT_TRUE(f.tap("Footer/FaceCam"));
    EXPECT_TRUE(f.customise.customiser->faceCam());
    const glm::vec3 close = f.gs.camera->node().position();
    EXPECT_GT(close.y, 1.5f);
    EXPECT_LT(glm::length(close - glm::vec3(0.0f, 1.6f, 0.0f)), 1.2f);
    ASSERT_TRUE(f.tap("Footer/Done"));
    EXPECT_FALSE(f.customise.panel->activeSelf());
    EXPECT_FALSE(f.customise.customiser->faceCam());
}

// Degrees the character on show stands turned from facing the audience.
float turnOf(const engine::Node& n) {
    const glm::vec3 f = n.localRotation() * glm::vec3(0.0f, 0.0f, -1.0f);
    return glm::degrees(std::atan2(-f.x, -f.z));
}

// A drag across the stage beside the panel turns the character on show; the next one
// comes on unturned and takes the turn, and the screen opens again on an unturned figure.
TEST_P(CustomiseScreenTest, DraggingBesideThePanelTurnsTheCharacterOnShow) {
    const glm::ivec2 size = GetParam();
    CustomiseFixture f(size.x, size.y);
    engine::Node* surface = f.customise.panel->find("TurnSurface");
    ASSERT_TRUE(surface);
    const engine::Rect r = surface->getComponent<engine::RectTransform>()->screenRect();
    const glm::vec2 c = r.center();
    ASSERT_TRUE(c.x > 0 && c.y > 0 && c.x < static_cast<float>(size.x) &&
                c.y < static_cast<float>(size.y))
        << "the surface lies on the screen";
    engine::Input& in = f.scene.input();
    auto drag = [&](float dx) {
        in.setMousePosition(c);
        in.pressMouse();
        f.frames(1);
        for (int i = 1; i <= 4; ++i) {
            in.setMousePosition(c + glm::vec2(dx * static_cast<float>(i) / 4.0f, 0.0f));
            f.frames(1);
        }
        in.releaseMouse();
        f.frames(1);
    };
    engine::Node& first = f.gs.gameManager->jugglers[0]->node();
    drag(100.0f);
    const float turned = turnOf(first);
    EXPECT_GT(std::fabs(turned), 20.0f) << "100 px turns the figure well round";
    drag(-100.0f);
    EXPECT_NEAR(turnOf(first), 0.0f, 0.5f) << "back as far the other way";
    drag(100.0f);

    f.customise.customiser->nextJuggler();
    engine::Node& second = f.gs.gameManager->jugglers[1]->node();
    EXPECT_NEAR(turnOf(first), 0.0f, 1e-3f);
    drag(-60.0f);
    EXPECT_NEAR(turnOf(second), -0.6f * turned, 0.5f);
    f.customise.toggleCustomize();
    f.customise.toggleCustomize();
    EXPECT_NEAR(turnOf(second), 0.0f, 1e-3f);
}

// Which parts of every character show, and in which material.
std::map<std::string, std::string> looksOf(const GameScene& gs) {
    std::map<std::string, std::string> out;
    for (std::size_t c = 0; c < gs.gameManager->jugglers.size(); ++c)
        for (auto* r :
             gs.gameManager->jugglers[c]->node().getComponentsInChildren<engine::MeshRenderer>(
                 true)) {
            const engine::Material* m = r->materialAt(0);
            // A garment put away, its sleeves with it, keeps whatever fabric it last had.
            bool shown = true;
            for (const engine::Node* n = &r->node(); n != &gs.gameManager->jugglers[c]->node();
                 n = n->parent())
                shown = shown && n->activeSelf();
            out[std::to_string(c) + r->node().name()] = !shown ? "off"
                                                        : m ? m->name + std::to_string(m->color.x)
                                                            : "";
        }
    return out;
}

// Under the dress the lower garments' row goes away, so that stepping it cannot bring the
// skirt or the shorts out through the dress; taking the dress off brings both back.
TEST(CustomiseDressTest, TheLowerGarmentsRowGoesUnderTheDress) {
    CustomiseFixture f(720, 1280);
    SelectDress* top = f.outfit();
    ASSERT_NE(top, nullptr);
    const std::size_t bottomRow = f.indexOf(top->bottomSelect.get());
    ASSERT_TRUE(f.wearDress(false));
    ASSERT_TRUE(f.rowShown(bottomRow));
    ASSERT_TRUE(f.tap("Option" + std::to_string(bottomRow) + "/Right"));
    const int bottom = top->bottomSelect->getValue();
    engine::Node* worn = top->bottomSelect->getCurrentTarget();
    ASSERT_TRUE(worn && worn->activeSelf());

    ASSERT_TRUE(f.wearDress(true));
    EXPECT_FALSE(f.rowShown(bottomRow));
    EXPECT_FALSE(f.tap("Option" + std::to_string(bottomRow) + "/Right"));
    EXPECT_FALSE(worn->activeSelf());

    ASSERT_TRUE(f.wearDress(false));
    EXPECT_TRUE(f.rowShown(bottomRow));
    EXPECT_EQ(top->bottomSelect->getValue(), bottom);
    EXPECT_TRUE(worn->activeSelf());
}

// At the first start there is no save: each character wears its own look, not the first
// value of every option (which would dress all three alike).
TEST(CustomiseSaveTest, AtTheFirstStartEveryCharacterWearsItsOwnLook) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "jsfirstXXXXXX").string();
    const std::string dir = ::mkdtemp(pattern.data());
    const testing::DataFolderInUse inUse(dir);
    CustomiseFixture f(1280, 720);
    f.gs.gameManager->load();
    f.frames(2);
    std::set<std::vector<int>> looks;
    for (int c = 0; c < CHARACTER_COUNT; ++c) {
        EXPECT_EQ(f.looks().values(), f.looks().defaultValues) << c;
        looks.insert(f.looks().values());
        ASSERT_TRUE(f.tap("Character/Right"));
    }
    EXPECT_EQ(looks.size(), static_cast<std::size_t>(CHARACTER_COUNT));
    fs::remove_all(dir);
}

// Every option of every character moved with its arrows, the first character in the dress,
// saved; a fresh start on the same data folder wears exactly the same.
TEST(CustomiseSaveTest, EveryCharactersLookComesBackAfterARestart) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "jslooksXXXXXX").string();
    const std::string dir = ::mkdtemp(pattern.data());
    const testing::DataFolderInUse inUse(dir);
    std::vector<std::vector<int>> values;
    std::map<std::string, std::string> look;
    {
        CustomiseFixture f(1280, 720);
        f.gs.gameManager->load();
        for (int c = 0; c < CHARACTER_COUNT; ++c) {
            CharacterSelect& s = f.looks();
            for (std::size_t i = 0; i < s.characterOptions.size(); ++i) {
                const std::string row = "Option" + std::to_string(i);
                if (!f.rowShown(i)) {
                    ASSERT_TRUE(f.wearDress(false)) << i;
                }
                for (std::size_t k = 0; k < 1 + i % 3 + static_cast<std::size_t>(c); ++k)
                    ASSERT_TRUE(f.tap(row + "/Right"));
                ASSERT_TRUE(f.tap(row + "/Value"));
            }
            if (c == 0) {
                ASSERT_TRUE(f.wearDress(true));
            }
            values.push_back(s.values());
            ASSERT_TRUE(f.tap("Character/Right"));
        }
        look = looksOf(f.gs);
        EXPECT_EQ(look["0Shorts"] + look["0Skirt"], "offoff");  // under the dress
        f.gs.gameManager->save();
    }
    CustomiseFixture again(1280, 720);
    again.gs.gameManager->load();
    again.frames(2);
    for (int c = 0; c < CHARACTER_COUNT; ++c) {
        EXPECT_EQ(again.looks().values(), values[static_cast<std::size_t>(c)]) << c;
        ASSERT_TRUE(again.tap("Character/Right"));
    }
    EXPECT_EQ(looksOf(again.gs), look);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace game
