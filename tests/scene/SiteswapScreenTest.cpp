#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "WindowGame.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/Pattern.h"
#include "game/PatternSelect.h"
#include "game/SiteswapSelect.h"
#include "presentation/BackAction.h"
#include "scene/PatternScreen.h"
#include "scene/SiteswapScreen.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"
#include "tricks/TrickHandler.h"

namespace game {
namespace {

struct SiteswapFixture : testing::WindowGame {
    PatternScreen patterns = buildPatternScreen(scene, gs, screen);
    SiteswapScreen siteswap = buildSiteswapScreen(scene, gs, patterns);
    SiteswapSelect& select() { return *siteswap.select; }
    std::string analysis() const {
        return siteswap.select->analysis ? siteswap.select->analysis->text : "";
    }
    // Whether any of the pattern menu's throw hints is lit.
    bool hintShown() const {
        const PatternSelect& s = *patterns.select;
        for (const auto* n :
             {&s.leftSame, &s.leftCross, &s.leftLow, &s.rightSame, &s.rightCross, &s.rightLow})
            if (*n && (*n)->activeInHierarchy()) return true;
        return false;
    }
};

// Off the pattern menu: typed on the keypad, the analysis follows each key; a bad pattern
// says what is wrong; a well-known one is picked with one press; watching it, the character
// juggles it with the hints lit, and it is remembered among the recent ones.
TEST(SiteswapScreen, TypeSeeTheAnalysisAndWatch) {
    testing::OwnDataFolder folder;
    SiteswapFixture f;
    openPatternMenu(f.patterns);
    f.frames(2);
    ASSERT_TRUE(f.press("PatternScreen/PatternMenuUI/Siteswap"));
    EXPECT_TRUE(f.shown("SiteswapScreen/Panel"));
    EXPECT_FALSE(f.shown("PatternScreen"));
    for (const char* key : {"Key5", "Key4", "Key3"})
        ASSERT_TRUE(f.press(std::string("SiteswapScreen/Panel/Keypad/") + key));
    EXPECT_EQ(f.select().typed(), "543");
    EXPECT_EQ(f.analysis(), "\"543\": all three throws land on the same beat");
    ASSERT_TRUE(f.press("SiteswapScreen/Panel/Keypad/Erase"));
    ASSERT_TRUE(f.press("SiteswapScreen/Panel/Keypad/Clear"));
    EXPECT_EQ(f.select().typed(), "");
    ASSERT_TRUE(f.press("SiteswapScreen/Panel/WellKnown/Pick2"));  // 423
    EXPECT_EQ(f.select().typed(), "423");
    EXPECT_EQ(f.analysis(), "3 props \xC2\xB7 period 3 \xC2\xB7 ground state \xC2\xB7 423");

    ASSERT_TRUE(f.press("SiteswapScreen/Panel/Watch"));
    EXPECT_TRUE(f.select().running());
    EXPECT_FALSE(f.shown("SiteswapScreen/Panel"));
    EXPECT_TRUE(f.shown("SiteswapScreen/Running"));
    bool lit = false;
    const int catchesBefore = GameManager::catches;
    for (int i = 0; i < 60 * 10; ++i) {
        f.frames(1);
        lit = lit || f.hintShown();
    }
    EXPECT_TRUE(lit) << "no hint showed the throws";
    EXPECT_GT(GameManager::catches - catchesBefore, 15);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(GameManager::juggler->getObject(i)->dropped) << "prop " << i;
    ASSERT_TRUE(f.press("SiteswapScreen/Running/Stop"));
    EXPECT_TRUE(f.shown("SiteswapScreen/Panel"));
    EXPECT_TRUE(f.shown("SiteswapScreen/Panel/Recent/Recent0"));
    EXPECT_FALSE(f.shown("SiteswapScreen/Panel/Recent/Recent1"));
    ASSERT_TRUE(f.press("SiteswapScreen/Panel/Back"));
    EXPECT_FALSE(f.shown("SiteswapScreen"));
    EXPECT_TRUE(f.shown("PatternScreen/PatternMenuUI"));
}

// The back key closes the screen as its own Back button does, a pattern running or not,
// then the pattern menu under it; its own button leaves no stale way back behind.
TEST(SiteswapScreen, TheBackKeyLeadsToThePatternMenuThenOut) {
    testing::OwnDataFolder folder;
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running ? "while watching" : "waiting for a pattern");
        SiteswapFixture f;
        openPatternMenu(f.patterns);
        f.frames(2);
        ASSERT_TRUE(f.press("PatternScreen/PatternMenuUI/Siteswap"));
        if (running) {
            ASSERT_TRUE(f.press("SiteswapScreen/Panel/WellKnown/Pick2"));
            ASSERT_TRUE(f.press("SiteswapScreen/Panel/Watch"));
            f.frames(30);
        }
        f.escape();
        EXPECT_FALSE(f.shown("SiteswapScreen"));
        EXPECT_FALSE(f.select().running());
        EXPECT_TRUE(f.shown("PatternScreen/PatternMenuUI"));
        f.escape();
        EXPECT_FALSE(f.shown("PatternScreen"));
        EXPECT_TRUE(f.shown("MenuScreen/Menu"));
    }
    SiteswapFixture f;
    openPatternMenu(f.patterns);
    f.frames(2);
    const std::size_t depth = f.gm().backAction->depth();
    ASSERT_TRUE(f.press("PatternScreen/PatternMenuUI/Siteswap"));
    ASSERT_TRUE(f.press("SiteswapScreen/Panel/Back"));
    EXPECT_EQ(f.gm().backAction->depth(), depth);
    f.escape();
    EXPECT_TRUE(f.shown("MenuScreen/Menu"));
}

// On a wide window and on an upright phone, the character's feet and head are framed on the
// stage beside the panel, not under it.
TEST(SiteswapScreen, TheCharacterStandsBesideThePanel) {
    for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(720, 1280)}) {
        SCOPED_TRACE(size.x);
        SiteswapFixture f;
        f.scene.input().setScreenSize(size.x, size.y);
        openPatternMenu(f.patterns);
        f.frames(2);
        ASSERT_TRUE(f.press("PatternScreen/PatternMenuUI/Siteswap"));
        f.frames(3);
        const glm::vec2 screen(size);
        const engine::Rect panel =
            f.siteswap.select->panel->getComponent<engine::RectTransform>()->screenRect();
        const glm::vec3 feet = GameManager::juggler->node().position();
        for (const float up : {0.1f, 1.6f}) {
            const glm::vec3 p =
                f.gs.camera->worldToScreenPoint(feet + glm::vec3(0.0f, up, 0.0f), screen);
            EXPECT_GT(p.z, 0.0f);
            EXPECT_TRUE(p.x >= 0.0f && p.x <= screen.x && p.y >= 0.0f && p.y <= screen.y)
                << up << " m up at " << p.x << "," << p.y;
            const bool under = p.x >= panel.min.x && p.x <= panel.max().x && p.y >= panel.min.y &&
                               p.y <= panel.max().y;
            EXPECT_FALSE(under) << up << " m up at " << p.x << "," << p.y;
        }
    }
}

// Trying: the hints come on the pattern's beats while the character waits for the player.
TEST(SiteswapScreen, TryShowsTheHintsAndLeavesTheThrowsToThePlayer) {
    testing::OwnDataFolder folder;
    SiteswapFixture f;
    openSiteswapScreen(f.siteswap, f.patterns);
    f.select().choose("3");
    ASSERT_TRUE(f.press("SiteswapScreen/Panel/Try"));
    bool lit = false;
    for (int i = 0; i < 60 * 5; ++i) {
        f.frames(1);
        lit = lit || f.hintShown();
    }
    EXPECT_TRUE(lit);
    EXPECT_EQ(GameManager::state, GameManager::GameState::PRACTICE);
    EXPECT_EQ(GameManager::trickHandler->siteswap.lastThrows(), "") << "nobody threw";
    EXPECT_EQ(f.select().throwsTried(), 0);
    f.select().stop();
}

// A player who throws as each hint lights is told every throw was in time; one who throws a
// third of a beat late hears of it.
TEST(SiteswapScreen, TryMarksEachThrowInTimeOrNot) {
    testing::OwnDataFolder folder;
    for (const int lateFrames : {0, 12}) {
        SCOPED_TRACE(lateFrames);
        SiteswapFixture f;
        openSiteswapScreen(f.siteswap, f.patterns);
        f.select().choose("3");
        ASSERT_TRUE(f.press("SiteswapScreen/Panel/Try"));
        std::map<const Pattern*, float> seen;
        std::vector<std::pair<int, JuggleHand*>> due;  // frame, hand
        for (int frame = 0; frame < 60 * 12; ++frame) {
            for (const Pattern* p : f.scene.findComponents<Pattern>()) {
                if (!p->guideOnly || !p->hand || p->lastThrowAt < 0.0f) continue;
                if (seen[p] == p->lastThrowAt) continue;
                seen[p] = p->lastThrowAt;
                due.emplace_back(frame + lateFrames, p->hand.get());
            }
            for (auto& [at, hand] : due)
                if (at == frame && hand) {
                    hand->throwObject(TrickHandler::ThrowType::CROSS, 1.0f);
                    hand->touchUp();
                }
            f.frames(1);
        }
        EXPECT_GT(f.select().throwsTried(), 10);
        if (lateFrames == 0)
            EXPECT_EQ(f.select().throwsInTime(), f.select().throwsTried());
        else
            EXPECT_LT(f.select().throwsInTime(), f.select().throwsTried() / 2);
        f.select().stop();
    }
}

}  // namespace
}  // namespace game
