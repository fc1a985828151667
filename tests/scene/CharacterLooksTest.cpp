#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "customization/CharacterOption.h"
#include "customization/CharacterSelect.h"
#include "engine/animation/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameManager.h"
#include "scene/BoneFollower.h"
#include "scene/CharacterLooks.h"
#include "scene/FaceExpression.h"
#include "scene/GameScene.h"
#include "simulation/Juggler.h"

namespace game {
namespace {

CharacterSelect& looksOf(const GameScene& gs, int character) {
    Juggler* j = gs.gameManager->jugglers.at(static_cast<std::size_t>(character)).get();
    return *j->node().getComponentInChildren<CharacterSelect>(true);
}

// Switched on, and so is everything between it and the character (which itself may be
// waiting its turn).
bool shownOn(const engine::Node& character, const engine::Node& part) {
    for (const engine::Node* n = &part; n && n != &character; n = n->parent())
        if (!n->activeSelf()) return false;
    return true;
}

// What a player sees of a character: which parts show, and in which material.
std::map<std::string, std::string> lookOf(const GameScene& gs, int character) {
    std::map<std::string, std::string> out;
    Juggler* j = gs.gameManager->jugglers.at(static_cast<std::size_t>(character)).get();
    for (engine::MeshRenderer* r : j->node().getComponentsInChildren<engine::MeshRenderer>(true)) {
        const engine::Material* m = r->materialAt(0);
        // A garment put away keeps whatever fabric it last had, and so do its sleeves: only
        // what shows counts.
        out[r->node().name()] = !shownOn(j->node(), r->node()) ? "off"
                                : m ? m->name + std::to_string(m->color.x)
                                    : "";
    }
    return out;
}

// Switched on under its bone (the character itself may be waiting its turn).
bool shown(const GameScene& gs, int character, const std::string& name) {
    Juggler* j = gs.gameManager->jugglers.at(static_cast<std::size_t>(character)).get();
    engine::Node* n = j->node().findInDescendants(name);
    return n && n->activeSelf();
}

TEST(CharacterLooksTest, ThreeCharactersOnlyTheFirstAwakeOneWithoutCustomThrows) {
    engine::Scene scene;
    GameScene gs = buildGameScene(scene);
    ASSERT_EQ(gs.gameManager->jugglers.size(), static_cast<std::size_t>(CHARACTER_COUNT));
    EXPECT_TRUE(gs.gameManager->jugglers[0]->node().activeInHierarchy());
    int withoutCustom = 0;
    for (int c = 0; c < CHARACTER_COUNT; ++c) {
        if (c > 0) {
            EXPECT_FALSE(gs.gameManager->jugglers[c]->node().activeInHierarchy());
        }
        if (!gs.gameManager->jugglers[c]->hasCustomThrowSupport) ++withoutCustom;
        EXPECT_LE(looksOf(gs, c).characterOptions.size(), 12u);
        EXPECT_FALSE(characterName(c).empty());
    }
    EXPECT_GE(withoutCustom, 1);
}

TEST(CharacterLooksTest, EachCharacterWearsOneTopOneHairstyleAndADressHidesTheBottom) {
    engine::Scene scene;
    GameScene gs = buildGameScene(scene);
    for (int i = 0; i < 3; ++i) scene.frame(1.0 / 60.0);
    for (int c = 0; c < CHARACTER_COUNT; ++c) {
        int tops = 0, hair = 0, bottoms = 0;
        for (const char* t : {"Tee", "Jacket", "Dress"}) tops += shown(gs, c, t) ? 1 : 0;
        for (const char* h : {"Bob", "Bun", "Crop", "Ponytail"}) hair += shown(gs, c, h) ? 1 : 0;
        for (const char* b : {"Shorts", "Skirt"}) bottoms += shown(gs, c, b) ? 1 : 0;
        EXPECT_EQ(tops, 1) << c;
        EXPECT_LE(bottoms, shown(gs, c, "Dress") ? 0 : 1) << c;
        EXPECT_EQ(hair, 1) << c;
    }
}

// Every option of every character stepped through its whole range and back to a chosen
// look; a second game applying the stored values wears exactly the same.
TEST(CharacterLooksTest, StoredValuesRestoreTheSameLookOnAFreshStart) {
    std::vector<std::vector<int>> stored;
    std::vector<std::map<std::string, std::string>> looks;
    {
        engine::Scene scene;
        GameScene gs = buildGameScene(scene);
        for (int c = 0; c < CHARACTER_COUNT; ++c) {
            CharacterSelect& select = looksOf(gs, c);
            for (auto& o : select.characterOptions) {
                for (int i = 0; i < o->getCount() + 1; ++i) o->select(false);
                o->select(true);
            }
            select.characterOptions[5]->setValue(3);   // a bottom the dress will hide
            select.characterOptions[4]->setValue(18);  // the top: the dress
            stored.push_back(select.values());
            looks.push_back(lookOf(gs, c));
            EXPECT_FALSE(shown(gs, c, "Shorts"));
            EXPECT_TRUE(shown(gs, c, "Dress"));
        }
    }
    engine::Scene scene;
    GameScene gs = buildGameScene(scene);
    for (int c = 0; c < CHARACTER_COUNT; ++c) {
        looksOf(gs, c).applyValues(stored[c]);
        EXPECT_EQ(looksOf(gs, c).values(), stored[c]) << c;
        EXPECT_EQ(lookOf(gs, c), looks[c]) << c;
    }
}

// Sleeves and trouser legs belong to their garment but hang on a limb: with the arms up
// in the cheer, every piece of the long-sleeved top and the shorts is where its bone is,
// not left behind at the rest pose.
TEST(CharacterLooksTest, SleevesAndShortsLegsMoveWithTheirLimbs) {
    engine::Scene scene;
    GameScene gs = buildGameScene(scene);
    CharacterSelect& select = looksOf(gs, 0);
    select.characterOptions[4]->setValue(9);  // the long-sleeved top
    select.characterOptions[5]->setValue(0);  // shorts
    auto* animator = gs.juggler->node().getComponentInChildren<engine::Animator>(true);
    ASSERT_NE(animator, nullptr);
    for (int i = 0; i < 10; ++i) scene.frame(1.0 / 60.0);
    const glm::vec3 restElbow = gs.juggler->node().findInDescendants("LeftLowerArm")->position();
    animator->setBool("Win", true);
    for (int i = 0; i < 60; ++i) scene.frame(1.0 / 60.0);
    // The cheer lifts the arms well clear of where they hung.
    EXPECT_GT(gs.juggler->node().findInDescendants("LeftLowerArm")->position().y,
              restElbow.y + 0.3f);
    int pieces = 0;
    for (BoneFollower* f : gs.juggler->node().getComponentsInChildren<BoneFollower>()) {
        ASSERT_TRUE(f->bone) << f->node().name();
        EXPECT_LT(glm::distance(f->node().position(), f->bone->position()), 1e-4f)
            << f->node().name();
        EXPECT_GT(std::abs(glm::dot(f->node().rotation(), f->bone->rotation())), 0.9999f)
            << f->node().name();
        ++pieces;
    }
    // Two sleeves and two cuffs of the top, two legs of the shorts.
    EXPECT_EQ(pieces, 6);
}

TEST(CharacterLooksTest, TheFaceCriesLaughsAndCheersWithTheBody) {
    engine::Scene scene;
    GameScene gs = buildGameScene(scene);
    auto* face = gs.juggler->node().getComponentInChildren<FaceExpression>(true);
    ASSERT_NE(face, nullptr);
    ASSERT_TRUE(face->tears);
    // The mouth is a smile; crying turns it over.
    auto mouthUp = [&] { return (face->mouth->localRotation() * glm::vec3(0, 1, 0)).y; };
    face->show(FaceExpression::Expression::Cry);
    EXPECT_TRUE(face->tears->activeSelf());
    EXPECT_LT(mouthUp(), -0.99f);
    const glm::vec3 sad = face->mouth->localScale();
    face->show(FaceExpression::Expression::Cheer);
    EXPECT_FALSE(face->tears->activeSelf());
    EXPECT_GT(face->mouth->localScale().y, sad.y);
    EXPECT_GT(mouthUp(), 0.99f);
}

}  // namespace
}  // namespace game
