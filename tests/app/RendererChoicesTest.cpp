/*
 * Checks two decisions the renderer takes from plain data, so no window or graphics context is
 * needed. The driver's name decides between software and hardware settings, and a material with
 * its lighting decides which features its shader is compiled with. A variant's key tells programs
 * apart, so it must differ whenever the features do.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/render/LitShaders.h"
#include "app/render/RendererProfile.h"
#include "engine/render/Material.h"

namespace {

TEST(RendererProfileTest, SoftwareRasterisersDrawWithoutMultisamplingGpusWithIt) {
    const struct {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Google SwiftShader", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"", false},
    };
    // An empty name counts as hardware and gets 4 samples.
    for (const auto& c : cases) {
        const app::RendererProfile p = app::RendererProfile::forRenderer(c.renderer);
        EXPECT_EQ(p.software, c.software) << c.renderer;
        EXPECT_EQ(p.samples, c.software ? 0 : 4) << c.renderer;
    }
}

TEST(LitShadersTest, AVariantCompilesInOnlyWhatTheMaterialUses) {
    engine::Material matte(glm::vec4(0.5f));
    matte.shininess = 0.0f;
    matte.rimStrength = 0.0f;
    const auto floor = app::LitShaders::variantFor(matte, 2, 1, 1, false);
    EXPECT_TRUE(floor.vertexLit);
    EXPECT_FALSE(floor.specular);
    EXPECT_EQ(floor.rim, 0);

    engine::Material glossy(glm::vec4(0.5f));
    glossy.pattern = engine::Material::Pattern::Stripes;
    // Shininess and rim keep the material's defaults here, which is what turns specular and rim
    // on.
    const auto ball = app::LitShaders::variantFor(glossy, 2, 1, 1, true);
    EXPECT_FALSE(ball.vertexLit);
    EXPECT_TRUE(ball.specular);
    EXPECT_EQ(ball.rim, 1);
    EXPECT_EQ(ball.pattern, 1);
    EXPECT_NE(ball.defines().find("#define PATTERN 1\n"), std::string::npos);
    EXPECT_NE(ball.defines().find("#define FOG 1\n"), std::string::npos);

    // Every difference gives another program.
    std::set<std::uint32_t> keys;
    for (int dir = 0; dir <= 4; ++dir)
        for (int pattern = 0; pattern <= 4; ++pattern)
            for (bool fog : {false, true}) {
                auto v = ball;
                v.directional = dir;
                v.pattern = pattern;
                v.fog = fog;
                keys.insert(v.key());
            }
    // The set drops repeats, so 50 entries mean that no two combinations share a key.
    EXPECT_EQ(keys.size(), 5u * 5u * 2u);
}

}  // namespace
