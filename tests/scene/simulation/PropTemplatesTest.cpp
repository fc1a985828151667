/*
 * Builds the complete game scene for each test and checks that the juggling props in it are wired
 * up consistently. The fixture gathers the prop templates once per test, and the tests then follow
 * the references outward: from a prop to its physics and sound components, to its default throw
 * configuration, and to the grip nodes under the hand bones. The last test goes beyond wiring and
 * checks where the throws start and land. Static game state is reset after each test so that the
 * next one starts fresh.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/ThrowConfig.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameManager.h"
#include "scene/GameScene.h"
#include "scene/PropTemplates.h"
#include "simulation/DefaultThrow.h"
#include "simulation/Grip.h"
#include "simulation/Juggler.h"
#include "simulation/JugglerObject.h"

namespace game {
namespace {

using Type = JugglerObject::Type;

class PropTemplatesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game = buildGameScene(scene);
        ASSERT_TRUE(game.propTemplates);
        templates = game.propTemplates->getComponentsInChildren<JugglerObject>(true);
    }
    void TearDown() override { GameManager::resetStatics(); }

    // Declared first and therefore destroyed last: the raw pointers collected from the scene in
    // the members below must not outlive it.
    engine::Scene scene;
    GameScene game;
    std::vector<JugglerObject*> templates;
};

TEST_F(PropTemplatesTest, ElevenPropsInSelectorOrder) {
    const Type expected[] = {Type::BALL, Type::BALL, Type::BALL, Type::RING, Type::RING, Type::RING,
                             Type::CLUB, Type::CLUB, Type::CLUB, Type::CLUB, Type::BALL};
    // This must stay an ASSERT, because the loop uses the same index for both sequences and a
    // longer template list would read past the end of the expected array.
    ASSERT_EQ(templates.size(), std::size(expected));
    for (std::size_t i = 0; i < templates.size(); ++i)
        EXPECT_EQ(templates[i]->type, expected[i]) << templates[i]->node().name();
}

TEST_F(PropTemplatesTest, EachPropCarriesWhatThePropCodeExpects) {
    for (JugglerObject* jo : templates) {
        const engine::Node& n = jo->node();
        SCOPED_TRACE(n.name());
        ASSERT_TRUE(n.getComponent<engine::RigidBody>());
        EXPECT_EQ(n.getComponent<engine::RigidBody>()->collisionGroup(), props::COLLISION_GROUP);
        EXPECT_TRUE(n.getComponent<engine::AudioSource>());
        EXPECT_TRUE(jo->hitSound);
        EXPECT_TRUE(jo->rotating);
        int solid = 0, volumes = 0;
        for (engine::Collider* c : n.getComponentsInChildren<engine::Collider>(true)) {
            if (!c->isTrigger()) ++solid;
            // A trigger without the prop tag counts as neither solid nor volume, so a prop may
            // carry extra triggers, but exactly one tagged one.
            if (c->isTrigger() && c->compareTag(props::PROP_TAG)) ++volumes;
        }
        EXPECT_GE(solid, 1);
        EXPECT_EQ(volumes, 1);
        EXPECT_TRUE(n.getComponentInChildren<engine::MeshRenderer>(true));
    }
}

// Every prop finds its default configuration, whose built-in throws carry the ids the
// editor's files store, and its grip points under both hand bones.
TEST_F(PropTemplatesTest, ConfigurationsAndGripsResolve) {
    Juggler* juggler = game.juggler;
    ASSERT_TRUE(juggler);
    for (JugglerObject* jo : templates) {
        SCOPED_TRACE(jo->node().name());
        ThrowConfig* config = jo->getDefaultConfig();
        ASSERT_TRUE(config);
        // Runs before the throws and poses are read, here and in the landing test; the null check
        // that follows stops the test before the ids are dereferenced.
        config->initTransforms(true);
        ASSERT_TRUE(config->throwTop && config->throwCenter && config->throwBottom);
        EXPECT_EQ(config->throwTop->id, ThrowConfig::SAME);
        EXPECT_EQ(config->throwCenter->id, ThrowConfig::CROSS);
        EXPECT_EQ(config->throwBottom->id, ThrowConfig::LOW);
        EXPECT_TRUE(config->throwTop->same);
        EXPECT_FALSE(config->throwCenter->same);
        EXPECT_TRUE(config->throwBottom->low);
        EXPECT_TRUE(config->hold && config->idle && config->catchTransform && config->flats);
        for (const DefaultThrow* t :
             {config->throwTop.get(), config->throwCenter.get(), config->throwBottom.get()})
            EXPECT_TRUE(t->end0 && t->end1);
        EXPECT_TRUE(config->hasDynamicHeight());
        EXPECT_FLOAT_EQ(config->getMaxHeight(0.0f), 0.0f);

        for (const char* bone : {"LeftHand", "RightHand"}) {
            const engine::Node* hand = juggler->node().findInDescendants(bone);
            ASSERT_TRUE(hand) << bone;
            // The path is relative to the hand bone, so each hand is searched with its own path
            // from the prop.
            const std::string& path =
                std::string(bone) == "LeftHand" ? jo->leftGripPath : jo->rightGripPath;
            const engine::Node* grip = hand->find(path);
            ASSERT_TRUE(grip) << bone << "/" << path;
            EXPECT_TRUE(grip->getComponent<Grip>());
        }
    }
}

// The built-in throws land where the other hand (or the same hand) catches: right-hand
// poses on the right of the stage reference, cross throws landing on the left.
TEST_F(PropTemplatesTest, ThrowsLandOnTheCatchingSide) {
    for (Type type : {Type::BALL, Type::RING, Type::CLUB}) {
        JugglerObject* jo = findPropTemplate(game, type);
        ASSERT_TRUE(jo);
        ThrowConfig* config = jo->getDefaultConfig();
        config->initTransforms(true);
        const float releaseX = config->throwCenter->getPosition(false).x;
        EXPECT_LT(releaseX, 0.0f);  // the right hand works on the -x side
        const glm::vec3 cross = config->throwCenter->getEndPosition(2.5f, 1.0f, false);
        const glm::vec3 same = config->throwTop->getEndPosition(2.5f, 1.0f, false);
        const glm::vec3 low = config->throwBottom->getEndPosition(1.2f, 1.0f, false);
        // The release is on the negative side, so a positive x means the throw changed hands. The
        // cross and low throws must both do so, while the same-hand throw has to stay below -0.2.
        // The margins also reject throws that land near the middle.
        EXPECT_GT(cross.x, 0.2f);
        EXPECT_LT(same.x, -0.2f);
        EXPECT_GT(low.x, 0.15f);
        EXPECT_NEAR(cross.z, props::WORK_Z, 1e-5f);
        // Passing true yields the mirrored pose for the other hand: a release at x = -0.15 must
        // come back as +0.15.
        EXPECT_NEAR(config->throwCenter->getPosition(true).x, -releaseX, 1e-5f);
    }
}

}  // namespace
}  // namespace game
