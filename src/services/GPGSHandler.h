#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "services/GameServicesSink.h"
#include "storage/Version.h"

namespace game {

class LevelManager;

// The game's door to the game services (sign-in, leaderboards, achievements, the cloud
// copy of the level progress) and to the analytics client. Every call is kept in a short
// journal that tests and the report read, then handed to the installed sink.
class GPGSHandler {
  public:
    static const std::string saveGame;  // name of the cloud saved game
    // Entry k: the leaderboard for runs with k + 3 props.
    static const std::array<std::string, 7> leaderBoards;
    // Entry k: the achievement for juggling k + 3 props (10 and more share the last).
    static const std::array<std::string, 8> achievements;

    static void initializeGPGS(bool autoLogin);
    static void loginGPGS();
    static void setHighscore(int numberOfObjects, int score);
    static void reportAchievements(int catches, int numberOfObjects);
    static void saveToCloud(const LevelManager& levelManager, const Version::GameData_v8& gameData);
    static void showLeaderBoard();
    static void showAchievements();
    // Asks the service to complete one achievement; `done` hears whether it did.
    static void reportAchievement(const std::string& id,
                                  std::function<void(const std::string&, bool)> done);
    // A named analytics event. The caller has already checked the player's consent.
    static void sendEvent(const std::string& name, const GameServicesSink::Params& params);

    // The sink that serves the calls (not owned); null drops them after the journal.
    static void setSink(GameServicesSink* sink);
    static GameServicesSink* sink();

    // The latest calls, oldest first, one line each ("setHighscore 5 40").
    static const std::vector<std::string>& journal();
    static void clearJournal();

  private:
    static void note(std::string line);
};

}  // namespace game
