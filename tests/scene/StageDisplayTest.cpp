#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Text3D.h"
#include "game/Autoplayer.h"
#include "scene/GameScene.h"
#include "simulation/Juggler.h"
#include "tricks/Spot.h"
#include "tricks/TrickHandler.h"

namespace game {
namespace {

bool inReadout(const engine::Text3D& t) {
    const engine::Node* parent = t.node().parent();
    return parent && parent->name() == "Siteswap";
}

// The texts of the stage display that are drawn now: the names and counts, or the
// siteswap readout under them.
std::vector<std::string> shownTexts(engine::Scene& scene, bool readout = false) {
    std::vector<std::string> out;
    for (auto* t : scene.findComponents<engine::Text3D>())
        if (t->isActiveAndEnabled() && inReadout(*t) == readout) out.push_back(t->text);
    return out;
}

// A real cascade: the stage names the trick once the streak is new, hides the name after
// its time to live, and the spot keeps working although the recogniser's own object is off.
TEST(StageDisplay, NamesTheCascadeOnStageAndHidesItAgain) {
    engine::Scene scene;
    GameScene gs = buildGameScene(scene);
    ASSERT_TRUE(startPractice(gs, 3, JugglerObject::Type::BALL));
    Autoplayer bot(scene, *gs.juggler, *PatternLibrary::shared().forBot("cascade", 3),
                   JugglerObject::Type::BALL, gs.propTemplates);
    Spot* spot = gs.trickHandler->spot.get();
    ASSERT_NE(spot, nullptr);

    bool named = false;
    double shownAt = 0, hiddenAt = 0;
    for (int i = 0; i < 60 * 8 && hiddenAt == 0; ++i) {
        bot.beforeFrame();
        scene.frame(1.0 / 60.0);
        bot.afterFrame();
        const auto texts = shownTexts(scene);
        ASSERT_LE(texts.size(), 1u) << "one text at a time";
        if (!named && texts == std::vector<std::string>{"Cascade"}) {
            named = true;
            shownAt = scene.time().time();
        } else if (named && texts.empty()) {
            hiddenAt = scene.time().time();
        }
    }
    ASSERT_TRUE(named) << "the cascade was never named on stage";
    ASSERT_GT(hiddenAt, 0.0) << "the name never went away";
    EXPECT_NEAR(hiddenAt - shownAt, spot->timeToLive, 0.05);
    EXPECT_FALSE(gs.trickHandler->node().activeSelf());
    // Under the names, once six throws have come down: the cascade's newest throws and the
    // pattern they repeat.
    for (int i = 0; i < 60 * 3; ++i) {
        bot.beforeFrame();
        scene.frame(1.0 / 60.0);
        bot.afterFrame();
    }
    EXPECT_EQ(shownTexts(scene, true), (std::vector<std::string>{"3 3 3 3 3 3", "3"}));
}

}  // namespace
}  // namespace game
