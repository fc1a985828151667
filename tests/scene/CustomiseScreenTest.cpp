#include <set>
#include <string>

#include <gtest/gtest.h>

#include "customization/CharacterOption.h"
#include "customization/CharacterSelect.h"
#include "customization/SelectBinary.h"
#include "customization/SkinColor.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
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

}  // namespace
}  // namespace game
