#pragma once

#include <memory>
#include <string>

#include "app/CommandLine.h"

namespace engine {
class Scene;
}

namespace game {
class Autoplayer;
class BalanceSteering;
struct GameScene;
struct GameScreen;
}  // namespace game

namespace app {

class CampaignBot;

// What an autoplayer run measured; printed as one JSON object by --report.
struct BotReport {
    std::string pattern, prop;
    int props = 0;
    double seconds = 0.0;  // game time played
    long frames = 0;
    int releases = 0;
    int catches = 0;  // as the game manager counts them
    int drops = 0;
    int pirouettes = 0;
    int falls = 0;  // times the character fell off the ball
    // "running" when time ran out, "dropped" after a drop, "fell" after a fall
    std::string result = "running";
    int streak = 0;
    std::string tricks = "{}";      // the trick counters above zero, as a JSON object
    std::string siteswap;           // the pattern the newest throws repeat, empty for none
    std::string services = "null";  // what the run reported to the game services
    std::string challenges;         // campaign: one entry per act, as a JSON list
    std::string progress = "null";  // the level progress and settings, as a JSON object
    std::string editor = "null";    // custom throws, configurations and the one selected
    std::string json() const;
};

// The practice scene with the autoplayer at the controls, for the headless runner and
// the window alike: build it on a scene, call beforeFrame and afterFrame around each
// scene frame, and read the report.
class BotSession {
  public:
    // Builds the game scene on `scene` and starts practice with the command line's props.
    BotSession(engine::Scene& scene, const Options& options);
    ~BotSession();
    BotSession(const BotSession&) = delete;
    BotSession& operator=(const BotSession&) = delete;

    // False when the pattern is unknown or the act could not start.
    bool ok() const { return bot_ != nullptr || campaign_ != nullptr; }
    game::GameScene& gameScene() { return *gameScene_; }
    void beforeFrame();
    void afterFrame();
    // A prop hit the ground or the character fell off the ball: the act is over.
    bool finished() const;
    BotReport report() const;

  private:
    engine::Scene& scene_;
    Options options_;
    std::unique_ptr<game::GameScene> gameScene_;
    std::unique_ptr<game::Autoplayer> bot_;
    std::unique_ptr<game::BalanceSteering> steering_;
    int falls_ = 0;
    std::unique_ptr<CampaignBot> campaign_;
    double start_ = 0.0;
};

}  // namespace app
