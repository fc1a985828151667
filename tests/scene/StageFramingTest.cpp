#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/Autoplayer.h"
#include "game/GameManager.h"
#include "game/GameUIHandler.h"
#include "presentation/FieldOfViewFit.h"
#include "scene/GameScene.h"
#include "scene/GameScreen.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"
#include "simulation/JugglerObject.h"
#include "tricks/TrickHandler.h"

namespace game {
namespace {

struct Act {
    int props;
    const char* prop;
    int width, height;        // screen pixels
    float ballPixels = 0.0f;  // the least width a ball is drawn at, if checked
};

// Juggled by the autoplayer at its own height for the act, every prop, the character's
// head and its feet stay inside the picture in every frame, and no prop passes under the
// catch counter. Balls are drawn wide enough to read on a phone.
class StageFramingTest : public ::testing::TestWithParam<Act> {};

TEST_P(StageFramingTest, PropsAndTheWholeFigureStayInTheFrame) {
    const Act act = GetParam();
    engine::Scene scene;
    scene.input().setScreenSize(act.width, act.height);
    GameScene gs = buildGameScene(scene);
    buildGameScreen(scene, gs);
    ASSERT_TRUE(startPractice(gs, act.props, propTypeFromName(act.prop)));
    const PatternLibrary::Entry* cascade = PatternLibrary::shared().forBot("cascade", act.props);
    ASSERT_NE(cascade, nullptr);
    Autoplayer bot(scene, *gs.juggler, *cascade, propTypeFromName(act.prop), gs.propTemplates);

    const glm::vec2 screen(act.width, act.height);
    auto inFrame = [&](const glm::vec3& world) {
        const glm::vec3 p = gs.camera->worldToScreenPoint(world, screen);
        return p.z > 0.0f && p.x >= 0.0f && p.x <= screen.x && p.y >= 0.0f && p.y <= screen.y;
    };
    const auto* ui = scene.findComponent<GameUIHandler>(true);
    ASSERT_TRUE(ui && ui->catchCounter);
    const engine::Node& counter = *ui->catchCounter;
    int counted = 0;  // frames in which the counter showed
    auto underCounter = [&](const glm::vec3& world) {
        if (!counter.activeInHierarchy()) return false;
        ++counted;
        const glm::vec3 p = gs.camera->worldToScreenPoint(world, screen);
        const auto* rect = counter.getComponent<engine::RectTransform>();
        return rect->screenRect(screen).contains({p.x, p.y});
    };
    const glm::vec3 right = gs.camera->node().right();
    float narrowest = 1e9f;
    float highest = 0.0f;
    for (int frame = 0; frame < 600; ++frame) {
        bot.beforeFrame();
        scene.frame(1.0 / 60.0);
        bot.afterFrame();
        ASSERT_FALSE(bot.dropped());
        EXPECT_TRUE(inFrame({0.0f, 1.8f, 0.0f})) << "head, frame " << frame;
        EXPECT_TRUE(inFrame({0.0f, 0.0f, 0.0f})) << "feet, frame " << frame;
        for (int i = 0; i < gs.juggler->getNumberOfObjects(); ++i) {
            const JugglerObject* jo = gs.juggler->getObject(i);
            for (const auto* r : jo->node().getComponentsInChildren<engine::MeshRenderer>()) {
                const glm::vec3 c = r->worldCenter();
                highest = std::max(highest, c.y);
                ASSERT_TRUE(inFrame(c))
                    << "prop " << i << " at height " << c.y << ", frame " << frame;
                if (jo->type == JugglerObject::Type::BALL && frame >= 60) {  // past the deal
                    const glm::vec3 edge = right * r->mesh->bounds.extents.x;
                    const glm::vec3 a = gs.camera->worldToScreenPoint(c - edge, screen);
                    const glm::vec3 b = gs.camera->worldToScreenPoint(c + edge, screen);
                    narrowest = std::min(narrowest, glm::length(glm::vec2(b - a)));
                }
                // The top of a ball, or the middle of a club or a ring.
                EXPECT_FALSE(underCounter(c + glm::vec3(0.0f, 0.05f, 0.0f)))
                    << "prop " << i << " at height " << c.y << ", frame " << frame;
            }
        }
    }
    // The act really went up: the props flew well above the head.
    EXPECT_GT(highest, 2.0f);
    EXPECT_GT(counted, 0);
    EXPECT_GE(narrowest, act.ballPixels);
}

INSTANTIATE_TEST_SUITE_P(Acts, StageFramingTest,
                         ::testing::Values(Act{3, "ball", 1280, 720},
                                           Act{7, "ball", 1280, 720, 16.0f},
                                           Act{3, "club", 1280, 720}, Act{3, "ring", 720, 1280},
                                           Act{7, "ball", 720, 1280}),
                         [](const ::testing::TestParamInfo<Act>& test) {
                             const Act& a = test.param;
                             return std::to_string(a.props) + a.prop + "_" +
                                    std::to_string(a.width) + "x" + std::to_string(a.height);
                         });

// The highest throws the height slider allows: the camera climbs with the setting, so the
// character's head and the prop at the top of its flight are both in the picture, upright
// or wide.
TEST(StageFramingTest, HighThrowsKeepTheHeadAndTheHighestPropInView) {
    struct Case {
        int props;
        float height;  // the slider's setting
        int width, height_;
    };
    for (const Case c : {Case{3, 6.0f, 1280, 720}, Case{3, 6.0f, 720, 1280},
                         Case{7, 4.5f, 720, 1280}, Case{1, 3.0f, 1280, 720}}) {
        const std::string what = std::to_string(c.props) + " props at " + std::to_string(c.height) +
                                 ", " + std::to_string(c.width) + "x" + std::to_string(c.height_);
        engine::Scene scene;
        scene.input().setScreenSize(c.width, c.height_);
        GameScene gs = buildGameScene(scene);
        gs.gameManager->heightUISlider->setValue(c.height);
        ASSERT_TRUE(startPractice(gs, c.props, JugglerObject::Type::BALL)) << what;
        for (int frame = 0; frame < 60; ++frame) scene.frame(1.0 / 60.0);
        gs.juggler->getHand(gs.juggler->startLeft)
            ->throwObject(TrickHandler::ThrowType::CROSS, 1.0f);
        const glm::vec2 screen(c.width, c.height_);
        auto inFrame = [&](const glm::vec3& world) {
            const glm::vec3 p = gs.camera->worldToScreenPoint(world, screen);
            return p.z > 0.0f && p.x >= 0.0f && p.x <= screen.x && p.y >= 0.0f && p.y <= screen.y;
        };
        float highest = 0.0f;
        for (int frame = 0; frame < 240; ++frame) {
            scene.frame(1.0 / 60.0);
            // The other hand is full and lets the prop fall: the act is over, the top was seen.
            if (!gs.juggler->isJuggling()) break;
            ASSERT_TRUE(inFrame({0.0f, 1.8f, 0.0f})) << what << ": head, frame " << frame;
            glm::vec3 top(0.0f);
            for (int i = 0; i < gs.juggler->getNumberOfObjects(); ++i) {
                const glm::vec3 p = gs.juggler->getObject(i)->node().position();
                if (p.y > top.y) top = p;
            }
            highest = std::max(highest, top.y);
            // The top of the ball.
            ASSERT_TRUE(inFrame(top + glm::vec3(0.0f, 0.05f, 0.0f)))
                << what << ": highest prop at " << top.y << " m, frame " << frame;
        }
        EXPECT_GT(highest, c.height + 0.9f) << what << ": the throw went up";
    }
}

TEST(FieldOfViewFitTest, NarrowScreensWidenTheViewWideOnesKeepTheBase) {
    FieldOfViewFit fit;
    fit.baseFieldOfView = 40.0f;
    fit.minHorizontalFieldOfView = 30.0f;
    EXPECT_FLOAT_EQ(fit.fieldOfViewFor(16.0f / 9.0f), 40.0f);
    EXPECT_FLOAT_EQ(fit.fieldOfViewFor(1.0f), 40.0f);
    // Upright phone: 30 degrees across.
    const float v = fit.fieldOfViewFor(9.0f / 16.0f);
    EXPECT_GT(v, 40.0f);
    const float across = 2.0f * std::atan(std::tan(glm::radians(v) * 0.5f) * 9.0f / 16.0f);
    EXPECT_NEAR(glm::degrees(across), 30.0f, 1e-3f);
    // A degenerate screen keeps the base.
    EXPECT_FLOAT_EQ(fit.fieldOfViewFor(0.0f), 40.0f);
}

}  // namespace
}  // namespace game
