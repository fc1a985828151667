/*
 * Checks how a throw configuration fills its three slots, either with built-in throws or with a
 * member of a custom throw tree, and what it then reports about heights, ids and dropdown values.
 * The fixture builds the built-in throws under one node and gives the configuration their paths.
 * Tests on the fixture call initTransforms first, which resolves those paths and fills the slots,
 * and then swap throws in and out. A custom throw leaves two traces, the member in the slot and
 * its root in customParent, and the tests follow both.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/ThrowConfig.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "game/GameManager.h"
#include "simulation/DefaultThrow.h"

namespace game {
namespace {

// Stands in for a player's throw: custom, with a fixed or a dynamic height.
class FakeCustomThrow : public DefaultThrow {
  public:
    bool dynamicHeight = false;
    float height = 0.0f;
    bool isCustom() const override { return true; }
    bool isDynamicHeight() const override { return dynamicHeight; }
    float getFixedHeight() const override { return height; }
};

class ThrowConfigTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The manager's state is static and outlives a test, so it is cleared before the reference
        // is set to this fixture's node.
        GameManager::resetStatics();
        GameManager::referenceTransform = &ref;
        // The ids 0, 1 and 2 match what getDefaultThrow returns for the three slots. Only the
        // bottom throw is low.
        auto addThrow = [&](const char* name, int id, bool low) {
            auto& t = scene.createNode(name, &ik).addComponent<DefaultThrow>();
            t.id = id;
            t.low = low;
            return &t;
        };
        top = addThrow("Top", 0, false);
        center = addThrow("Center", 1, false);
        bottom = addThrow("Bottom", 2, true);
        for (const char* name : {"Hold", "Idle", "Catch", "Flats"})
            scene.createNode(name, &ik).addComponent<MirrorTransform>();
        config = &scene.createNode("Config").addComponent<ThrowConfig>();
        config->pathRoot = &ik;
        config->throwTopPath = "Top";
        config->throwMiddlePath = "Center";
        config->throwBottomPath = "Bottom";
        config->holdPath = "Hold";
        config->idlePath = "Idle";
        config->catchPath = "Catch";
        config->flatsPath = "Flats";
    }
    void TearDown() override {
        GameManager::resetStatics();
        // The logging test hands the sink a pointer to a local vector. Removing the sink here also
        // covers a test that an ASSERT ended early.
        engine::log::setSink(nullptr, nullptr);
    }

    // A custom throw tree: root / "Throws" / one child per member.
    engine::Node& customRoot(const char* name, int id, std::vector<float> heights,
                             bool dynamic = false) {
        // One member is made for each height and all share the id, because an id names the whole
        // custom throw and not a single member.
        engine::Node& root = scene.createNode(name);
        engine::Node& throws = scene.createNode("Throws", &root);
        for (float h : heights) {
            auto& t = scene.createNode("Member", &throws).addComponent<FakeCustomThrow>();
            t.id = id;
            t.height = h;
            t.dynamicHeight = dynamic;
        }
        return root;
    }

    using Slot = ThrowConfig::Slot;
    // The scene comes before ref and ik, whose initialisers create their nodes in it.
    engine::Scene scene;
    engine::Node& ref = scene.createNode("Reference");
    engine::Node& ik = scene.createNode("IK");
    DefaultThrow* top = nullptr;
    DefaultThrow* center = nullptr;
    DefaultThrow* bottom = nullptr;
    ThrowConfig* config = nullptr;
};

TEST_F(ThrowConfigTest, InitTransformsFindsTheItemsAndFillsTheSlots) {
    config->initTransforms(true);
    EXPECT_EQ(config->getThrow(Slot::Top), top);
    EXPECT_EQ(config->getThrow(Slot::Center), center);
    EXPECT_EQ(config->getThrow(Slot::Bottom), bottom);
    EXPECT_EQ(config->hold.get(), ik.find("Hold")->getComponent<MirrorTransform>());
    EXPECT_EQ(config->catchTransform.get(), ik.find("Catch")->getComponent<MirrorTransform>());
    // The second argument is the answer for a custom slot. These slots hold built-in throws, so
    // the 7 is ignored.
    EXPECT_EQ(config->getDropdownValue(Slot::Top, 7), ThrowConfig::SAME);
    EXPECT_EQ(config->getDropdownValue(Slot::Bottom, 7), ThrowConfig::LOW);
}

TEST_F(ThrowConfigTest, MissingPathIsLoggedAndLeavesTheItem) {
    config->initTransforms(true);
    std::vector<std::string> lines;
    // The sink is a plain function with a user pointer, so the lambda captures nothing and reaches
    // the vector through its last parameter.
    engine::log::setSink(
        [](engine::LogLevel, std::string_view m, void* user) {
            static_cast<std::vector<std::string>*>(user)->emplace_back(m);
        },
        &lines);
    config->holdPath = "Nowhere/Hold";
    // The other paths still resolve, so one line is logged, and hold keeps the item found by the
    // first call.
    config->initTransforms(false);
    EXPECT_EQ(config->hold.get(), ik.find("Hold")->getComponent<MirrorTransform>());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Can't find path Nowhere/Hold");
}

TEST_F(ThrowConfigTest, ResetReplacesCustomSlotsButKeepsTheirRoots) {
    config->initTransforms(true);
    engine::Node& custom = customRoot("Spin", 3, {2.0f});
    config->setThrow(Slot::Center, &custom);
    EXPECT_TRUE(config->getThrow(Slot::Center)->isCustom());
    EXPECT_EQ(config->getDropdownValue(Slot::Center, 9), 9);

    // With false a filled slot is left alone; with true its built-in throw returns. The custom
    // root stays in customParent even then, so an entry there does not prove that the slot holds a
    // custom throw.
    config->initSlots(false);
    EXPECT_TRUE(config->getThrow(Slot::Center)->isCustom());
    config->initSlots(true);
    EXPECT_EQ(config->getThrow(Slot::Center), center);
    EXPECT_EQ(config->customParent.at(Slot::Center).get(), &custom);
}

TEST_F(ThrowConfigTest, SettingASlotRefreshesTheThrow) {
    config->initTransforms(true);
    // The flag is set by hand to show that assigning a throw clears it. SAME puts the top throw
    // into the bottom slot, so it is the top throw that is refreshed.
    top->cachedThrow = true;
    config->setDefaultThrow(Slot::Bottom, ThrowConfig::SAME);
    EXPECT_EQ(config->getThrow(Slot::Bottom), top);
    EXPECT_FALSE(top->cachedThrow);
}

TEST_F(ThrowConfigTest, SetThrowTakesTheFirstActiveMember) {
    config->initTransforms(true);
    engine::Node& custom = customRoot("Multi", 4, {1.0f, 2.0f});
    // With its first member switched off, the tree must supply the second one.
    custom.find("Throws")->child(0)->setActive(false);
    config->setThrow(Slot::Top, &custom);
    EXPECT_EQ(config->getThrow(Slot::Top),
              custom.find("Throws")->child(1)->getComponent<DefaultThrow>());
    // Null takes the custom throw out completely: the slot's own throw returns and, unlike after
    // initSlots(true), the root is forgotten too.
    config->setThrow(Slot::Center, nullptr);
    EXPECT_EQ(config->getThrow(Slot::Center), center);
    EXPECT_FALSE(config->customParent.contains(Slot::Center));
}

TEST_F(ThrowConfigTest, RemovingACustomThrowRestoresEachSlotsOwnThrow) {
    config->initTransforms(true);
    engine::Node& custom = customRoot("Twice", 5, {2.0f});
    config->setThrow(Slot::Top, &custom);
    config->setThrow(Slot::Bottom, &custom);
    EXPECT_TRUE(config->containsId(5));
    EXPECT_TRUE(config->containsId(5, Slot::Bottom));
    EXPECT_FALSE(config->containsId(5, Slot::Center));

    // One call clears both slots, because removal looks for the throw and not for a slot. Each
    // slot gets back its own built-in throw, so top and bottom differ again.
    config->removeThrow(*config->getThrow(Slot::Top));
    EXPECT_EQ(config->getThrow(Slot::Top), top);
    EXPECT_EQ(config->getThrow(Slot::Bottom), bottom);
    EXPECT_TRUE(config->customParent.empty());
    EXPECT_FALSE(config->containsId(5));
}

TEST_F(ThrowConfigTest, ReplaceThrowSwapsOnlyTheSlotsHoldingTheId) {
    config->initTransforms(true);
    engine::Node& first = customRoot("First", 6, {2.0f});
    engine::Node& second = customRoot("Second", 6, {3.0f});
    config->setThrow(Slot::Center, &first);
    // Both trees carry id 6, so only the remembered root shows that the swap took place. The top
    // slot did not hold the id and must not gain an entry.
    config->replaceThrow(6, &second);
    EXPECT_EQ(config->customParent.at(Slot::Center).get(), &second);
    EXPECT_EQ(config->getThrow(Slot::Top), top);
    EXPECT_FALSE(config->customParent.contains(Slot::Top));
}

TEST_F(ThrowConfigTest, DynamicHeightAndMaximumHeight) {
    config->initTransforms(true);
    EXPECT_TRUE(config->hasDynamicHeight());
    // Built-in throws add no height of their own, so the given 0 comes back.
    EXPECT_FLOAT_EQ(config->getMaxHeight(0.0f), 0.0f);

    // Low built-in throw plus fixed-height customs: nothing follows the slider.
    config->setDefaultThrow(Slot::Top, ThrowConfig::LOW);
    config->setThrow(Slot::Center, &customRoot("Fixed", 7, {2.5f, 1.5f}));
    EXPECT_FALSE(config->hasDynamicHeight());
    // The argument is a lower bound for the result: the members 2.5 and 1.5 give 2.5 from 0, but a
    // start of 3 stays 3.
    EXPECT_FLOAT_EQ(config->getMaxHeight(0.0f), 2.5f);
    EXPECT_FLOAT_EQ(config->getMaxHeight(3.0f), 3.0f);

    config->setThrow(Slot::Bottom, &customRoot("Dynamic", 8, {9.0f}, true));
    EXPECT_TRUE(config->hasDynamicHeight());
    EXPECT_FLOAT_EQ(config->getMaxHeight(0.0f), 2.5f);  // dynamic members do not count
}

TEST(ThrowConfigSlots, EachSlotsOwnBuiltInThrow) {
    EXPECT_EQ(ThrowConfig::getDefaultThrow(ThrowConfig::Slot::Top), 0);
    EXPECT_EQ(ThrowConfig::getDefaultThrow(ThrowConfig::Slot::Center), 1);
    EXPECT_EQ(ThrowConfig::getDefaultThrow(ThrowConfig::Slot::Bottom), 2);
    // None shares the answer of the bottom slot.
    EXPECT_EQ(ThrowConfig::getDefaultThrow(ThrowConfig::Slot::None), 2);
}

}  // namespace
}  // namespace game
