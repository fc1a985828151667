#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

#include "game/BalanceSteering.h"
#include "game/PatternLibrary.h"
#include "tricks/TrickHandler.h"

namespace game {
class AchievementHandler;
class Autoplayer;
struct GameScene;
}  // namespace game

namespace app {

// Plays the levels the way a player does, only through the screen: it presses the
// menu's, the level list's and the dialogs' widgets by their paths and juggles each
// challenge with the autoplayer pattern that fits what the challenge asks.
class CampaignBot {
  public:
    struct Act {
        int level = 0, challenge = 0, catches = 0;
        bool won = false;
        std::string result;
    };

    // One pattern of a challenge's plan and the trick it is played for (Undefined: any
    // catches).
    struct Step {
        const game::PatternLibrary::Entry* entry = nullptr;
        game::TrickHandler::TrickType trick = game::TrickHandler::TrickType::Undefined;
        // It goes on from the pattern before it, just after a throw both make with the same
        // hand; otherwise it starts afresh as the hand that opens it catches.
        bool joined = false;
    };
    // The library's patterns that juggle what a challenge asks, in the order to play them.
    static std::vector<Step> planFor(const game::AchievementHandler& a,
                                     game::JugglerObject::Type kind);

    CampaignBot(engine::Scene& scene, game::GameScene& gameScene);
    ~CampaignBot();

    void beforeFrame();
    void afterFrame();

    const std::vector<Act>& acts() const { return acts_; }
    int lostActs() const;
    std::string challengesJson() const;

  private:
    bool press(const std::string& path);
    void startAct();
    game::PatternLibrary::Entry stepEntry(std::size_t step) const;
    // Starts the plan's current pattern; one that follows another joins it at `phase`
    // (Pattern::joinAt), or from its start when `phase` is negative.
    void playStep(float phase = -1.0f);
    void nextTrickWhenDone();
    void joinAfterThrow(const game::TrickHandler& th);
    void changeOnCatch();
    void endAct();
    bool pressFirstOpenLevel();

    engine::Scene& scene_;
    game::GameScene& gameScene_;
    std::unique_ptr<game::Autoplayer> bot_;
    game::BalanceSteering steering_;  // for the challenges on the ball
    std::vector<Step> plan_;
    std::size_t step_ = 0;
    int target_ = 0;
    int openerHeld_ = 99;  // props in the next pattern's opening hand a frame ago
    int thrownSeen_ = 0;   // throws the recogniser had counted a frame ago
    // Seconds a joined pattern's throws come before its bare schedule: a pattern that goes on
    // without end runs a little behind it, its hands waiting for the props coming down.
    static constexpr float JOIN_LEAD = 0.15f;
    game::JugglerObject::Type kind_ = game::JugglerObject::Type::BALL;
    std::vector<Act> acts_;
    Act current_;
    bool inAct_ = false;
    int wait_ = 0;  // frames to let the screen settle after a press
    // Levels given up on after losing the same challenge again and again: the bot tries
    // the next open level instead, as a stuck player would.
    std::vector<int> skipped_;
    int lossesInARow_ = 0;
    static constexpr int GIVE_UP_AFTER = 3;
    // Seconds of game time an act may take before the bot gives the challenge up.
    static constexpr double PATIENCE = 300.0;
    double actStart_ = 0.0;
};

}  // namespace app
