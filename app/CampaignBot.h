#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace game {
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

    CampaignBot(engine::Scene& scene, game::GameScene& gameScene);
    ~CampaignBot();

    void beforeFrame();
    void afterFrame();

    const std::vector<Act>& acts() const { return acts_; }
    int lostActs() const;
    std::string challengesJson() const;
    // The mode, the current level, every level's state and stars, and the streak.
    static std::string progressJson(engine::Scene& scene);

  private:
    bool press(const std::string& path);
    void startAct();
    void endAct();
    bool pressFirstOpenLevel();

    engine::Scene& scene_;
    game::GameScene& gameScene_;
    std::unique_ptr<game::Autoplayer> bot_;
    std::vector<Act> acts_;
    Act current_;
    bool inAct_ = false;
    int wait_ = 0;  // frames to let the screen settle after a press
    // Levels given up on after losing the same challenge again and again: the bot tries
    // the next open level instead, as a stuck player would.
    std::vector<int> skipped_;
    int lossesInARow_ = 0;
    static constexpr int GIVE_UP_AFTER = 3;
};

}  // namespace app
