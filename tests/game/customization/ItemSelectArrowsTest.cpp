/*
 * Checks the carousel that picks a prop with arrows: the row the props stand in, the wrap at both
 * ends of the range, and the narrowing of that range to one kind of prop. The fixture builds the
 * tree under an inactive root and activates it last, so a test starts with the prop list already
 * gathered. The tests then move the choice by value or by arrow and read back the value, the
 * limits and the camera's place.
 */
#include <gtest/gtest.h>

#include "customization/ItemSelectArrows.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

namespace game {
namespace {

// Eleven templates in the carousel's order (three balls, three rings, four clubs and a
// spare ball) with the carousel's own camera.
class ItemSelectArrowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Node& root = scene.createNode("ItemSelect");
        root.setActive(false);
        const JugglerObject::Type kinds[] = {
            JugglerObject::Type::BALL, JugglerObject::Type::BALL, JugglerObject::Type::BALL,
            JugglerObject::Type::RING, JugglerObject::Type::RING, JugglerObject::Type::RING,
            JugglerObject::Type::CLUB, JugglerObject::Type::CLUB, JugglerObject::Type::CLUB,
            JugglerObject::Type::CLUB, JugglerObject::Type::BALL};
        // Creation order sets the indices: balls 0 to 2, rings 3 to 5, clubs 6 to 9 and the spare
        // ball 10. The limits expected below rest on it.
        for (JugglerObject::Type k : kinds) {
            engine::Node& n = scene.createNode("Prop", &root);
            n.addComponent<JugglerObject>().type = k;
        }
        camera = &scene.createNode("Camera", &root);
        camera->setPosition({0.0f, 1.0f, -2.0f});
        camera->addComponent<engine::Camera>();
        select = &root.addComponent<ItemSelectArrows>();
        root.setActive(true);
    }

    engine::Scene scene;
    engine::Node* camera = nullptr;
    ItemSelectArrows* select = nullptr;
};

TEST_F(ItemSelectArrowsTest, PropsStandInARowAndTheCameraFacesTheChosenOne) {
    ASSERT_EQ(select->objects.size(), 11u);
    for (int i = 0; i < 11; ++i) EXPECT_FLOAT_EQ(select->getItem(i)->node().position().x, float(i));
    EXPECT_EQ(select->min(), 0);
    EXPECT_EQ(select->max(), 9);
    select->setValue(4);
    EXPECT_FLOAT_EQ(camera->position().x, 4.0f);
    EXPECT_FLOAT_EQ(camera->position().z, -2.0f);
    EXPECT_EQ(select->getSelectedItem(), select->getItem(4));
}

TEST_F(ItemSelectArrowsTest, ArrowsWrapWithinTheRangeAndNeverReachTheSpare) {
    struct Case {
        int from;
        bool right;
        int expect;
    };
    // The first two cases wrap at an end of the range, the other two are plain steps inside it.
    const Case cases[] = {{9, true, 0}, {0, false, 9}, {3, true, 4}, {5, false, 4}};
    for (const Case& c : cases) {
        select->setValue(c.from);
        if (c.right)
            select->next();
        else
            select->previous();
        EXPECT_EQ(select->getValue(), c.expect) << c.from << (c.right ? " right" : " left");
    }
    // A value past the end is clamped, not wrapped: 20 gives 9.
    select->setValue(20);
    EXPECT_EQ(select->getValue(), 9);
}

TEST_F(ItemSelectArrowsTest, AChallengeNarrowsTheChoiceToItsKind) {
    select->setValue(1);  // a ball
    select->adjustLimits(JugglerObject::Type::CLUB);
    // Ball 1 lies below the club range 6 to 9, so the choice moves up to its lower limit.
    EXPECT_EQ(select->getValue(), 6);
    for (int expect : {7, 8, 9, 6}) {
        select->next();
        EXPECT_EQ(select->getValue(), expect);
    }
    select->adjustLimits(JugglerObject::Type::RING);
    // Coming from club 6, the choice drops to the near end of the ring range, 5, and not to the
    // first ring.
    EXPECT_EQ(select->getValue(), 5);
    select->adjustLimits(JugglerObject::Type::UNDEFINED);  // any kind: the range opens, no jump
    EXPECT_EQ(select->getValue(), 5);
    EXPECT_EQ(select->max(), 9);
    select->resetLimits();
    EXPECT_EQ(select->min(), 0);
}

}  // namespace
}  // namespace game
