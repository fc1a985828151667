/*
 * Checks how a prop gets its colour from the number in its node's name. The number picks a palette
 * entry, and the mesh below the prop receives a material of its own, so props that began with one
 * shared material can differ. A name without a usable number leaves the shared material in place.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "presentation/PropColors.h"

namespace game {
namespace {

TEST(PropColorsTest, TheNumberInTheNameChoosesTheColour) {
    struct Case {
        const char* name;
        int index;
    };
    // Several digits are read as one number; a missing prefix, no digits, a letter before the
    // digit or a number as large as 99999 gives -1.
    for (const Case& c : {Case{"jo_0", 0}, Case{"jo_13", 13}, Case{"Ball Red", -1}, Case{"jo_", -1},
                          Case{"jo_x1", -1}, Case{"jo_99999", -1}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PropColors::indexOf(c.name), c.index);
    }
}

TEST(PropColorsTest, CopiesTakeTheirOwnColourAndLeaveTheSharedMaterialAlone) {
    engine::Scene scene;
    auto shared = std::make_shared<engine::Material>(glm::vec4(1, 0, 0, 1));
    const glm::vec4 red(1, 0, 0, 1), blue(0, 0, 1, 1);
    // Palette and mesh are added after the component, so the colours are checked only once a frame
    // has run.
    auto make = [&](const char* name, bool pattern) -> engine::MeshRenderer& {
        engine::Node& prop = scene.createNode(name);
        auto& colours = prop.addComponent<PropColors>();
        colours.palette = {red, blue};
        colours.tintPattern = pattern;
        return scene.createNode("Mesh", &prop)
            .addComponent<engine::MeshRenderer>(engine::Mesh::sphere(0.03f), shared);
    };
    engine::MeshRenderer& first = make("jo_0", false);
    // The palette has two colours, so 3 wraps to entry 1, blue.
    engine::MeshRenderer& third = make("jo_3", false);  // round the palette again
    engine::MeshRenderer& club = make("jo_1", true);
    engine::MeshRenderer& plain = make("Template", false);
    scene.frame(1.0 / 60.0);
    EXPECT_EQ(first.material()->color, red);
    EXPECT_EQ(third.material()->color, blue);
    EXPECT_EQ(club.material()->color, red);
    // With tintPattern the chosen colour goes to the secondary colour and the main one stays red.
    EXPECT_EQ(club.material()->secondaryColor, blue);
    EXPECT_EQ(plain.material(), shared.get());
    EXPECT_NE(third.material(), shared.get());
    EXPECT_EQ(shared->color, red);
}

}  // namespace
}  // namespace game
