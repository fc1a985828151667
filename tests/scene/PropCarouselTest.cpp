/*
 * Drives the carousel that picks the practice prop, by its on-screen arrows and by direct calls,
 * and checks that the prop before its camera and the practice screen's selection agree. A
 * challenge that demands one kind of prop narrows the range on offer and sets the player's own
 * choice aside until the game is left. The window game base supplies the scene, the screens and
 * the frame stepping; clicks need a frame to run before their effect is looked at.
 */
#include <string>

#include <gtest/gtest.h>

#include "WindowGame.h"
#include "customization/ItemSelectArrows.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/AchievementHandler.h"
#include "game/GameManager.h"
#include "game/GameUIHandler.h"
#include "game/Level.h"
#include "game/PracticeScreen.h"
#include "scene/GameFlow.h"
#include "scene/GameScene.h"
#include "scene/GameScreen.h"
#include "simulation/Juggler.h"

namespace game {
namespace {

struct CarouselFixture : testing::WindowGame {
    // The base class is constructed before this initialiser runs, so the screen already exists.
    ItemSelectArrows* carousel = screen.practice->carousel.get();

    // A failed ASSERT leaves only this helper, not the calling test; the test fails but goes on.
    void arrow(const char* name) {
        ASSERT_TRUE(engine::EventSystem::current()->click("GameScreen/Practice/Kind/Carousel/" +
                                                          std::string(name)));
        frames(1);
    }
    // The prop the carousel's camera faces: its x lines up with the camera's.
    std::string inView() const {
        // When no prop is within 0.001 of the camera the result is an empty string, so a camera
        // stopped between two props fails the comparison by name.
        const float x = carousel->cam->position().x;
        for (const auto& o : carousel->objects)
            if (std::abs(o->node().position().x - x) < 1e-3f) return o->node().name();
        return "";
    }
};

TEST(PropCarousel, TheArrowsShowTheTemplatesOneByOneInFrontOfTheirOwnCamera) {
    CarouselFixture f;
    ASSERT_NE(f.carousel, nullptr);
    ASSERT_EQ(f.carousel->objects.size(), 11u);
    // Copies to look at: no body of theirs joins the act's physics.
    for (const auto& o : f.carousel->objects)
        EXPECT_FALSE(o->node().getComponent<engine::RigidBody>()->enabled());
    f.gs.gameManager->startPractice();
    f.frames(2);
    const auto* camera = f.carousel->cam->getComponent<engine::Camera>();
    EXPECT_TRUE(camera->isActiveAndEnabled());  // its window shows in the practice settings
    // The carousel adds a second active camera; the act's own camera must remain the main one.
    EXPECT_EQ(engine::Camera::main(f.scene), f.gs.camera);
    // The order is that of the carousel's indices: balls 0 to 2, rings 3 to 5, clubs 6 to 9. The
    // challenge test below relies on the same numbers.
    const char* row[] = {"Ball Red",     "Ball Blue", "Ball Yellow", "Ring Orange", "Ring Green",
                         "Ring Magenta", "Club Red",  "Club Blue",   "Club Green",  "Club Purple"};
    // The tenth press, made at index 9, is the one that wraps round to 0.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(f.inView(), row[i]) << i;
        EXPECT_EQ(f.screen.practice->selectedTemplate()->node().name(), row[i]);
        f.arrow("Next");
    }
    // Past the last club the first ball comes back: the spare white ball stands at the end of
    // the row, never offered.
    EXPECT_EQ(f.inView(), "Ball Red");
    EXPECT_EQ(f.carousel->objects[10]->node().name(), "Ball White");
    f.arrow("Previous");
    EXPECT_EQ(f.inView(), "Club Purple");
    // Its window closes with the practice settings.
    f.screen.ui->gameSettingsUI->setActive(false);
    f.frames(1);
    EXPECT_FALSE(camera->isActiveAndEnabled());
}

// The first challenge of the levels that demands props of `type`.
bool findChallenge(JugglerObject::Type type, int& level, int& challenge) {
    for (std::size_t l = 0; l < GameManager::levels.size(); ++l) {
        const auto handlers =
            GameManager::levels[l]->node().getComponentsInChildren<AchievementHandler>(true);
        for (std::size_t c = 0; c < handlers.size(); ++c)
            if (handlers[c]->type == type) {
                // Level numbers start at 1 and the vector at 0, so the first entry is level 1. The
                // challenge index stays zero-based.
                level = static_cast<int>(l) + 1;
                challenge = static_cast<int>(c);
                return true;
            }
    }
    // Both output arguments are left untouched when nothing matches.
    return false;
}

TEST(PropCarousel, AClubChallengeOffersOnlyClubsAndThePlayersOwnChoiceComesBack) {
    CarouselFixture f;
    GameManager& gm = *f.gs.gameManager;
    PracticeScreen& practice = *f.screen.practice;
    practice.selectItem(1);  // the player's blue ball
    int level = 0, challenge = 0;
    ASSERT_TRUE(findChallenge(JugglerObject::Type::CLUB, level, challenge));
    GameManager::level = level;
    gm.startShow(level);
    GameManager::setChallengeIndex(challenge);
    gm.restoreGame();
    f.frames(2);
    EXPECT_EQ(GameManager::getAchievement()->type, JugglerObject::Type::CLUB);
    // The player's item 1 is a ball and not on offer here, so the selection moves to the first
    // club, index 6, and the 1 is kept in storedItem.
    EXPECT_EQ(practice.selectedItem(), 6);
    EXPECT_EQ(gm.storedItem, 1);
    // The first press goes back from 6, the lowest club, so the lower end of the range is tested
    // at once; the remaining presses mix both directions.
    for (int i = 0; i < 9; ++i) {
        (i % 3 == 0 ? f.carousel->previous() : f.carousel->next());
        EXPECT_EQ(practice.selectedKind(), JugglerObject::Type::CLUB) << i;
    }
    EXPECT_EQ(GameManager::getJuggler()->getItem()->type, JugglerObject::Type::CLUB);
    // Unlike the arrows, which wrap, a value set directly is clamped: 20 becomes 9.
    f.carousel->setValue(20);
    EXPECT_EQ(practice.selectedItem(), 9);

    gm.exitGame();
    f.frames(1);
    EXPECT_EQ(practice.selectedItem(), 1);
    // -1 means that no choice is set aside. The range is back to 0 to 9, which leaves out the
    // spare ball at index 10.
    EXPECT_EQ(gm.storedItem, -1);
    EXPECT_EQ(f.carousel->min(), 0);
    EXPECT_EQ(f.carousel->max(), 9);
}

}  // namespace
}  // namespace game
