#include <gtest/gtest.h>

#include <memory>

#include "app/Window.h"
#include "app/render/RenderTarget.h"
#include "app/render/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Text3D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/support/DemoStage.h"

namespace {

constexpr int W = 320, H = 180;

// Renders offscreen in a hidden window; skipped where there is no display.
class RendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!app::Window::displayAvailable()) GTEST_SKIP() << "no display";
        app::Window::Settings s;
        s.width = W;
        s.height = H;
        s.hidden = true;
        s.vsync = false;
        try {
            window = std::make_unique<app::Window>(s);
        } catch (const std::exception& e) {
            GTEST_SKIP() << e.what();
        }
        renderer = std::make_unique<app::Renderer>();
        target = std::make_unique<app::RenderTarget>(W, H);
        ASSERT_TRUE(target->valid());
        scene.input().setScreenSize(W, H);
    }
    void TearDown() override {
        target.reset();
        renderer.reset();
        window.reset();
    }
    std::vector<std::uint8_t> render() {
        renderer->render(scene, {target->framebuffer(), W, H});
        return target->readPixels();
    }
    static glm::ivec3 at(const std::vector<std::uint8_t>& px, int x, int yFromTop) {
        const std::size_t i = (static_cast<std::size_t>(yFromTop) * W + x) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }
    engine::Camera& addCamera() {
        auto& n = scene.createNode("Main Camera");
        n.setTag("MainCamera");
        n.setPosition({0.0f, 1.0f, -3.0f});
        auto& c = n.addComponent<engine::Camera>();
        c.clearColor = glm::vec4(0.2f, 0.2f, 0.2f, 1.0f);
        return c;
    }

    std::unique_ptr<app::Window> window;
    std::unique_ptr<app::Renderer> renderer;
    std::unique_ptr<app::RenderTarget> target;
    engine::Scene scene;
};

TEST_F(RendererTest, ASphereAheadOfTheCameraFillsTheCentreWithItsColour) {
    addCamera();
    auto& ball = scene.createNode("Ball");
    ball.setPosition({0.0f, 1.0f, 0.0f});
    ball.addComponent<engine::MeshRenderer>(
        engine::Mesh::sphere(0.5f),
        std::make_shared<engine::Material>(glm::vec4(0.9f, 0.1f, 0.1f, 1.0f)));
    const auto px = render();
    const glm::ivec3 centre = at(px, W / 2, H / 2);
    EXPECT_GT(centre.x, 120);
    EXPECT_LT(centre.y, centre.x / 2);
    EXPECT_LT(centre.z, centre.x / 2);
    // The corner shows the stage behind, not the ball.
    const glm::ivec3 corner = at(px, 2, 2);
    EXPECT_LT(std::abs(corner.x - corner.y), 30);
    EXPECT_GT(renderer->stats().triangles, 0);
}

TEST_F(RendererTest, HiddenRenderersAndInactiveNodesDrawNothing) {
    addCamera();
    auto& ball = scene.createNode("Ball");
    ball.setPosition({0.0f, 1.0f, 0.0f});
    auto& r = ball.addComponent<engine::MeshRenderer>(
        engine::Mesh::sphere(0.5f),
        std::make_shared<engine::Material>(glm::vec4(0.9f, 0.1f, 0.1f, 1.0f)));
    r.visible = false;
    EXPECT_LT(at(render(), W / 2, H / 2).x, 100);
    r.visible = true;
    ball.setActive(false);
    EXPECT_LT(at(render(), W / 2, H / 2).x, 100);
    EXPECT_EQ(renderer->stats().triangles, 0);
}

// A crowd's figures share one mesh and differ in their palettes: they are drawn in one
// call, each in its own colours where the mesh names a slot and in the mesh's own colour
// where it does not.
TEST_F(RendererTest, RenderersSharingAMeshWithPalettesAreDrawnTogetherInTheirOwnColours) {
    addCamera();
    auto mesh = engine::Mesh::sphere(0.2f);
    mesh->colors.clear();
    for (const glm::vec3& p : mesh->positions)
        mesh->colors.push_back(p.y > 0.0f ? glm::vec4(1.0f, 1.0f, 1.0f, 0.25f)    // slot 1
                                          : glm::vec4(0.95f, 0.9f, 0.1f, 1.0f));  // its own
    auto material = std::make_shared<engine::Material>(glm::vec4(1.0f));
    const glm::vec4 red(0.9f, 0.1f, 0.1f, 1.0f), green(0.1f, 0.9f, 0.1f, 1.0f),
        blue(0.1f, 0.1f, 0.9f, 1.0f);
    std::vector<engine::MeshRenderer*> figures;
    int row = 0;
    for (const glm::vec4& colour : {red, green, blue}) {
        auto& n = scene.createNode("Figure");
        n.setPosition({0.0f, 1.5f - 0.5f * static_cast<float>(row++), 0.0f});
        auto& r = n.addComponent<engine::MeshRenderer>(mesh, material);
        r.castShadows = false;
        r.palette = {glm::vec4(0.0f), colour};
        figures.push_back(&r);
    }
    const auto px = render();
    const int together = renderer->stats().drawCalls;
    // Rows of the three centres: 1.5, 1 and 0.5 m high, 3 m ahead of the camera at 1 m.
    const float perMetre = app::Renderer::pixelsPerMetre(*engine::Camera::main(scene), {0, W, H});
    for (int i = 0; i < 3; ++i) {
        const int centre =
            H / 2 + static_cast<int>((0.5f * static_cast<float>(i) - 0.5f) * perMetre / 3.0f);
        const glm::ivec3 top = at(px, W / 2, centre - 6), bottom = at(px, W / 2, centre + 6);
        // Red, green, blue from the top.
        for (int c = 0; c < 3; ++c) {
            if (c != i) {
                EXPECT_GT(top[i], top[c] + 60) << "figure " << i;
            }
        }
        EXPECT_GT(bottom.x, bottom.z + 60) << "figure " << i;
        EXPECT_GT(bottom.y, bottom.z + 60) << "figure " << i;
    }
    // Without palettes, each is a call of its own.
    for (auto* r : figures) r->palette.clear();
    render();
    EXPECT_EQ(renderer->stats().drawCalls, together + 2);
}

TEST_F(RendererTest, AFarBallIsDrawnWithItsCoarserLevelAndANearOneInFull) {
    addCamera();
    auto& ball = scene.createNode("Ball");
    auto& r = ball.addComponent<engine::MeshRenderer>(
        engine::Mesh::sphere(0.05f, 18, 12),
        std::make_shared<engine::Material>(glm::vec4(0.9f, 0.1f, 0.1f, 1.0f)));
    const auto coarse = engine::Mesh::sphere(0.05f, 8, 6);
    r.lods = {{coarse, 20.0f}};
    const long full = static_cast<long>(r.mesh->indices.size() / 3);
    const long few = static_cast<long>(coarse->indices.size() / 3);
    ball.setPosition({0.0f, 1.0f, -2.6f});  // 40 cm away: a large ball
    render();
    EXPECT_EQ(renderer->stats().triangles, full);
    ball.setPosition({0.0f, 1.0f, 6.0f});  // 9 m away: a few pixels
    const glm::ivec3 centre = at(render(), W / 2, H / 2);
    EXPECT_EQ(renderer->stats().triangles, few);
    EXPECT_GT(centre.x, 120);  // still there, still red
}

// Out of the picture a mesh sends no triangles; one that only reaches into it is drawn.
TEST_F(RendererTest, MeshesOutOfTheViewAreNotDrawnThoseReachingIntoItAre) {
    addCamera();  // at (0, 1, -3), looking along +z
    auto& ball = scene.createNode("Ball");
    auto& r = ball.addComponent<engine::MeshRenderer>(
        engine::Mesh::sphere(0.5f, 18, 12),
        std::make_shared<engine::Material>(glm::vec4(0.9f, 0.1f, 0.1f, 1.0f)));
    const long full = static_cast<long>(r.mesh->indices.size() / 3);
    const struct {
        glm::vec3 at;
        bool drawn;
    } cases[] = {
        {{0.0f, 1.0f, 0.0f}, true},    // ahead
        {{0.0f, 1.0f, -6.0f}, false},  // behind the camera
        {{12.0f, 1.0f, 0.0f}, false},  // far to the right
        {{0.0f, 9.0f, 0.0f}, false},   // far above
        {{2.3f, 1.0f, 0.0f}, true},    // its centre just outside, its side in the picture
    };
    for (const auto& c : cases) {
        ball.setPosition(c.at);
        render();
        EXPECT_EQ(renderer->stats().triangles, c.drawn ? full : 0)
            << c.at.x << "," << c.at.y << "," << c.at.z;
    }
}

// On a target with an alpha channel (the window's) the shadows gather in it and darken the
// floor in one pass over their area; elsewhere each disc darkens the floor as it is drawn.
TEST_F(RendererTest, ABallCastsASoftShadowOnTheFloor) {
    auto& cam = addCamera();
    cam.node().setPosition({0.0f, 3.0f, -3.0f});
    cam.node().lookAt({0.0f, 0.0f, 0.0f});
    auto& floor = scene.createNode("Floor");
    auto& floorRenderer = floor.addComponent<engine::MeshRenderer>(
        engine::Mesh::disc(5.0f),
        std::make_shared<engine::Material>(glm::vec4(0.7f, 0.7f, 0.7f, 1.0f)));
    floorRenderer.castShadows = false;
    auto& ball = scene.createNode("Ball");
    ball.setPosition({0.0f, 1.5f, 0.0f});
    // Small and high: seen from the camera the ball is above the shadow, not on it.
    auto& r = ball.addComponent<engine::MeshRenderer>(
        engine::Mesh::sphere(0.05f),
        std::make_shared<engine::Material>(glm::vec4(0.1f, 0.3f, 0.9f, 1.0f)));
    r.shadowRadius = 0.3f;
    for (const bool alpha : {false, true}) {
        SCOPED_TRACE(alpha ? "target with alpha" : "opaque target");
        auto draw = [&] {
            renderer->render(scene, {target->framebuffer(), W, H, alpha});
            return target->readPixels();
        };
        r.castShadows = false;
        const auto plain = draw();
        r.castShadows = true;
        const auto px = draw();
        EXPECT_LT(at(px, W / 2, H / 2).x, at(plain, W / 2, H / 2).x - 20);
        EXPECT_EQ(renderer->stats().shadows, 1);
        // The picture stays opaque, and the floor away from the shadow is as it was.
        EXPECT_EQ(px[(static_cast<std::size_t>(H / 2) * W + W / 2) * 4 + 3], 255);
        EXPECT_NEAR(at(px, W / 2, H - 3).x, at(plain, W / 2, H - 3).x, 2);
    }
}

// The driver's compiler is let go after each frame that linked a program: a surface that
// first shows later still gets its own program and colour.
TEST_F(RendererTest, ASurfaceFirstShownAfterTheCompilerWasLetGoIsDrawn) {
    addCamera();
    auto& first = scene.createNode("First");
    first.setPosition({-0.6f, 1.0f, 0.0f});
    first.addComponent<engine::MeshRenderer>(
        engine::Mesh::sphere(0.3f),
        std::make_shared<engine::Material>(glm::vec4(0.9f, 0.1f, 0.1f, 1.0f)));
    render();
    render();
    auto& later = scene.createNode("Later");
    later.setPosition({0.6f, 1.0f, 0.0f});
    auto striped = std::make_shared<engine::Material>(glm::vec4(0.1f, 0.8f, 0.2f, 1.0f));
    striped->pattern = engine::Material::Pattern::Stripes;
    striped->secondaryColor = glm::vec4(0.1f, 0.7f, 0.2f, 1.0f);
    striped->rimStrength = 0.4f;
    later.addComponent<engine::MeshRenderer>(engine::Mesh::sphere(0.3f), striped);
    const auto px = render();
    const glm::ivec3 green = at(px, W / 2 + W / 5, H / 2);
    EXPECT_GT(green.y, 100);
    EXPECT_LT(green.x, green.y / 2);
    EXPECT_GT(at(px, W / 2 - W / 5, H / 2).x, 120);
}

TEST_F(RendererTest, TextOnTheStageIsDrawnAndFadesWithItsAlpha) {
    addCamera();
    auto& n = scene.createNode("Trick");
    n.setPosition({0.0f, 1.0f, 0.0f});
    auto& text = n.addComponent<engine::Text3D>();
    text.text = "WWWW";
    text.size = 0.8f;
    text.color = glm::vec4(1.0f, 1.0f, 1.0f, 1.0f);
    text.outlineColor = glm::vec4(0.0f);
    auto brightPixels = [&] {
        const auto px = render();
        int count = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) count += at(px, x, y).x > 200 ? 1 : 0;
        return count;
    };
    EXPECT_GT(brightPixels(), 200);
    text.alpha = 0.0f;
    EXPECT_EQ(brightPixels(), 0);
}

TEST_F(RendererTest, TheDemoStageRendersWithEveryKindOfProp) {
    for (const char* kind : {"ball", "ring", "club"}) {
        engine::Scene stage;
        stage.input().setScreenSize(W, H);
        support::DemoStage::build(stage, 5, kind);
        for (int i = 0; i < 10; ++i) stage.frame(1.0 / 60.0);
        renderer->render(stage, {target->framebuffer(), W, H});
        EXPECT_GT(renderer->stats().triangles, 1000) << kind;
        EXPECT_GE(renderer->stats().shadows, 5) << kind;
    }
}

}  // namespace

namespace {

class InterfaceTest : public RendererTest {
  protected:
    engine::Node& canvasNode() {
        auto& n = scene.createNode("Canvas");
        n.addComponent<engine::Canvas>();
        return n;
    }
    engine::Node& box(engine::Node& parent, glm::vec2 min, glm::vec2 max, glm::vec4 color) {
        auto& n = scene.createNode("Box", &parent);
        auto& rt = n.addComponent<engine::RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = glm::vec2(0.0f);
        rt.anchoredPosition = min;
        rt.sizeDelta = max - min;
        n.addComponent<engine::Image>().color = color;
        return n;
    }
};

TEST_F(InterfaceTest, WidgetsDrawBackToFrontOverTheStage) {
    addCamera();
    auto& ui = canvasNode();
    box(ui, {0, 0}, {160, 180}, {1, 0, 0, 1});
    box(ui, {80, 0}, {240, 180}, {0, 0, 1, 1});  // the later sibling is on top
    const auto px = render();
    EXPECT_EQ(at(px, 40, 90), glm::ivec3(255, 0, 0));
    EXPECT_EQ(at(px, 120, 90), glm::ivec3(0, 0, 255));
    EXPECT_NE(at(px, 300, 90), glm::ivec3(0, 0, 255));
}

TEST_F(InterfaceTest, AScrollViewClipsItsContent) {
    auto& ui = canvasNode();
    auto& view = box(ui, {100, 40}, {220, 140}, {0, 0, 0, 0});
    auto& scroll = view.addComponent<engine::ScrollRect>();
    auto& content = box(view, {-100, -100}, {400, 400}, {0, 1, 0, 1});
    scroll.content = content.getComponent<engine::RectTransform>();
    const auto px = render();
    EXPECT_EQ(at(px, 160, H - 90), glm::ivec3(0, 255, 0));  // inside the view
    EXPECT_NE(at(px, 40, H - 90), glm::ivec3(0, 255, 0));   // outside it
    EXPECT_NE(at(px, 160, H - 170), glm::ivec3(0, 255, 0));
}

TEST_F(InterfaceTest, LabelsDrawTheirText) {
    auto& ui = canvasNode();
    auto& panel = box(ui, {0, 0}, {320, 180}, {0, 0, 0, 1});
    auto& label = scene.createNode("Label", &panel);
    label.addComponent<engine::RectTransform>().stretch();
    auto& text = label.addComponent<engine::Text>();
    text.text = "Juggle";
    text.fontSize = 60.0f;
    text.alignment = engine::TextAnchor::MiddleCenter;
    const auto px = render();
    int bright = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) bright += at(px, x, y).x > 200 ? 1 : 0;
    EXPECT_GT(bright, 300);
    text.text.clear();
    EXPECT_EQ(at(render(), W / 2, H / 2), glm::ivec3(0, 0, 0));
}

TEST_F(InterfaceTest, TextDrawnBeforeTheGlyphTextureGrowsInTheSameFrameKeepsItsLook) {
    auto& ui = canvasNode();
    auto& panel = box(ui, {0, 0}, {320, 180}, {0, 0, 0, 1});
    auto label = [&](glm::vec2 min, glm::vec2 max, const char* words, float size) {
        auto& n = box(panel, min, max, {0, 0, 0, 0});
        auto& text = n.addComponent<engine::Text>();
        text.text = words;
        text.fontSize = size;
        text.alignment = engine::TextAnchor::MiddleCenter;
        text.wordWrap = false;  // one line each, kept in the lower half
        return &n;
    };
    label({0, 90}, {320, 180}, "Juggle", 40.0f);
    // Drawn after it: glyphs at sizes enough to fill many more rows than the texture held
    // for the first label alone, so it grows while that label waits to be drawn.
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::vector<engine::Node*> later;
    for (int i = 0; i < 6; ++i)
        later.push_back(label({0, 0}, {320, 20}, alphabet, 30.0f + 12.0f * static_cast<float>(i)));
    for (engine::Node* n : later) n->setActive(false);
    const auto alone = render();
    const float texelBefore = renderer->font().texel().y;
    for (engine::Node* n : later) n->setActive(true);
    const auto grown = render();
    EXPECT_LT(renderer->font().texel().y, texelBefore);
    const auto settled = render();
    int bright = 0;
    for (int y = 0; y < H / 2; ++y)
        for (int x = 0; x < W; ++x) {
            ASSERT_EQ(at(grown, x, y), at(alone, x, y)) << x << "," << y;
            ASSERT_EQ(at(settled, x, y), at(alone, x, y)) << x << "," << y;
            bright += at(alone, x, y).x > 200 ? 1 : 0;
        }
    EXPECT_GT(bright, 150);
}

}  // namespace
