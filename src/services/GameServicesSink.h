#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "storage/Version.h"

namespace game {

class LevelManager;

// What the game asks of the game services and the analytics client. The game calls
// GPGSHandler; GPGSHandler hands each request to the installed sink. Every operation
// does nothing by default, so a sink overrides only what it serves.
class GameServicesSink {
  public:
    using Params = std::vector<std::pair<std::string, std::string>>;

    virtual ~GameServicesSink() = default;
    virtual void initializeGPGS(bool /*autoLogin*/) {}
    virtual void loginGPGS() {}
    virtual void setHighscore(int /*numberOfObjects*/, int /*score*/) {}
    virtual void reportAchievements(int /*catches*/, int /*numberOfObjects*/) {}
    virtual void saveToCloud(const LevelManager& /*levelManager*/,
                             const Version::GameData_v8& /*gameData*/) {}
    virtual void showLeaderBoard() {}
    virtual void showAchievements() {}
    // Progress 100 for an achievement; `done` receives whether the service took it.
    virtual void reportAchievement(const std::string& /*id*/,
                                   std::function<void(const std::string&, bool)> done) {
        (void)done;
    }
    virtual void sendEvent(const std::string& /*name*/, const Params& /*params*/) {}
};

}  // namespace game
