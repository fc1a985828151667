#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "game/Autoplayer.h"
#include "game/PatternLibrary.h"
#include "scene/GameScene.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"
#include "simulation/JugglerObject.h"

namespace game {
namespace {

// Two minutes of the club balance pattern with one to three clubs: a club stands on one
// hand, is pushed over towards the other, caught there and stood up again, hand after hand.
// A club that tipped off and fell, or was caught by the hand it fell from, would break the
// turns; a hand left holding everything would end the act.
TEST(ClubRelay, ClubsStandOnBothHandsInTurnForTwoMinutes) {
    for (const int clubs : {1, 2, 3}) {
        SCOPED_TRACE(std::to_string(clubs) + " clubs");
        engine::Scene scene;
        GameScene gs = buildGameScene(scene);
        ASSERT_TRUE(startPractice(gs, clubs, JugglerObject::Type::CLUB));
        const PatternLibrary::Entry* entry = PatternLibrary::shared().forBot("club-balance", clubs);
        ASSERT_NE(entry, nullptr);
        Autoplayer bot(scene, *gs.juggler, *entry, JugglerObject::Type::CLUB, gs.propTemplates);

        std::vector<bool> turns;  // the hand each club stood on, left = true
        int before = 0;
        for (int frame = 0; frame < 120 * 60; ++frame) {
            bot.beforeFrame();
            scene.frame(1.0 / 60.0);
            bot.afterFrame();
            const int now = bot.balances(true) + bot.balances(false);
            if (now == before) continue;
            before = now;
            turns.push_back(gs.juggler->getHand(true)->balanceClub->enabled());
        }
        EXPECT_TRUE(gs.juggler->isJuggling()) << "the act ended";
        EXPECT_EQ(bot.drops(), 0);
        // About one turn every five seconds.
        EXPECT_GE(turns.size(), 20u);
        for (std::size_t i = 1; i < turns.size(); ++i)
            ASSERT_NE(turns[i], turns[i - 1]) << "turn " << i << " stayed on the same hand";
        EXPECT_EQ(bot.balances(true) + bot.balances(false), static_cast<int>(turns.size()));
    }
}

}  // namespace
}  // namespace game
