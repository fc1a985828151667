/*
 * Checks the leaderboard and achievement lists as the player sees them, by pressing menu buttons
 * and reading the rows back as text. Scores and achievements are reported through GPGSHandler,
 * GameServices is flushed so that the replies have arrived, and the screen is closed and reopened
 * before its rows are read. Without the privacy consent, no list opens and no services client
 * exists.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WindowGame.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "scene/GameFlow.h"
#include "scene/GameScene.h"
#include "scene/GameScreen.h"
#include "services/GPGSHandler.h"
#include "services/GameServices.h"
#include "services/ServicesScreen.h"

namespace game {
namespace {

// The window's game on a data folder of its own; the services' replies are waited for
// after every press.
struct ServicesFixture : testing::OwnDataFolder, testing::WindowGame {
    ServicesScreen* services = nullptr;

    // The data folder is the first base, so it is in place before the game is built and is removed
    // only after the game is gone.
    explicit ServicesFixture(bool accept) : WindowGame(720, 1280) {
        services = scene.findComponent<ServicesScreen>(true);
        if (accept) press("Consent/Dialog/Panel/Accept");
    }
    // The services may not exist yet, hence the check before flushing. The frames come after the
    // flush so that the screen can act on the replies; the result tells only whether the click
    // landed.
    bool press(const std::string& path) {
        const bool ok = engine::EventSystem::current()->click(path);
        if (GameServices* s = GameServices::instance()) s->flush();
        frames(2);
        return ok;
    }
    // A part without a Text child yields an empty string, so a missing label shows up as a gap in
    // the row.
    static std::string text(engine::Node& row, const char* part) {
        engine::Node* n = row.find(std::string(part) + "/Text");
        return n ? n->getComponent<engine::Text>()->text : "";
    }
    // Each row as "title | value | detail", plus "*" when marked.
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (engine::Node* r : services->rows())
            out.push_back(text(*r, "Title") + " | " + text(*r, "Value") + " | " +
                          text(*r, "Detail") + (r->find("Earned")->activeSelf() ? " *" : ""));
        return out;
    }
};

TEST(ServicesScreen, TheLeaderboardsListEveryPropCountWithTheBestScoreAndItsRank) {
    ServicesFixture f(true);
    ASSERT_TRUE(f.press("MenuScreen/Menu/Leaderboards"));  // signs the player in
    ASSERT_TRUE(f.services->isOpen());
    GPGSHandler::setHighscore(5, 40);
    GPGSHandler::setHighscore(5, 30);  // not better: not reported
    GameServices::instance()->flush();
    f.escape();
    ASSERT_TRUE(f.press("MenuScreen/Menu/Leaderboards"));
    const std::vector<std::string> rows = f.rows();
    ASSERT_EQ(rows.size(), 7u);
    // Row i stands for i + 3 props, so the 40 scored with 5 props is in rows[2], and the list ends
    // with 9 props in rows[6].
    EXPECT_EQ(rows[0], "3 props | \u2013 | No score yet");
    EXPECT_EQ(rows[2], "5 props | 40 | #1 of 1 *");
    EXPECT_EQ(rows[6], "9 props | \u2013 | No score yet");
}

TEST(ServicesScreen, AchievementsShowTheEarnedOnesFirstAndTheRestLocked) {
    ServicesFixture f(true);
    ASSERT_TRUE(f.press("MenuScreen/Menu/Achievements"));
    for (const char* id : {"ach_props_5", "ach_catches_100", "ach_reverse_cascade_5"})
        GPGSHandler::reportAchievement(id, nullptr);
    GameServices::instance()->flush();
    f.escape();
    ASSERT_TRUE(f.press("MenuScreen/Menu/Achievements"));
    const std::vector<std::string> rows = f.rows();
    ASSERT_EQ(rows.size(), 10u);  // the eight prop counts and the two others earned
    EXPECT_EQ(rows[0], "Juggle 5 props | \u2605 | Earned *");
    EXPECT_EQ(rows[1], "100 catches in one run | \u2605 | Earned *");
    EXPECT_EQ(rows[2], "Reverse cascade \u00B7 5 props | \u2605 | Earned *");
    // Prop counts run from 3 to 10. With 5 already earned, the seven others fill rows[3] to
    // rows[9].
    EXPECT_EQ(rows[3], "Juggle 3 props |  | Locked");
    EXPECT_EQ(rows[9], "Juggle 10 props |  | Locked");
    // Back closes the screen over the menu.
    f.escape();
    EXPECT_FALSE(f.services->isOpen());
    EXPECT_TRUE(f.flow.menu->activeInHierarchy());
}

TEST(ServicesScreen, WithoutConsentNothingOpensAndNothingReachesTheServices) {
    ServicesFixture f(false);
    // The handler is called directly because the consent dialog is still open; the refusal has to
    // come from behind the menu, not from its buttons.
    GPGSHandler::showLeaderBoard();
    GPGSHandler::showAchievements();
    f.frames(2);
    EXPECT_FALSE(f.services->isOpen());
    EXPECT_EQ(GameServices::client(), nullptr);
}

}  // namespace
}  // namespace game
