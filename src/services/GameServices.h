#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/services/GameServicesClient.h"
#include "services/GameServicesSink.h"
#include "storage/CloudSave.h"

namespace game {

// Serves GPGSHandler's calls with a game-services client: the embedded SQLite store in
// the data folder, or a `jugglestage serve` server. Lives as long as its scene and
// delivers the client's results once per frame. No client exists before the player's
// consent; without consent nothing reaches it, and without sign-in no achievement,
// score or cloud write does.
class GameServices : public GameServicesSink, public engine::SceneSystem {
  public:
    using Client = engine::services::GameServicesClient;
    using Factory = std::function<std::unique_ptr<Client>()>;

    // Where the client connects: empty url for the local store; empty player for the
    // default account.
    struct Connection {
        std::string url;
        std::string player;
        std::string ca;  // the authority of an https server's certificate, empty for the system's
    };
    static void setConnection(Connection connection);
    // Replaces how the client is made (tests).
    static void setFactory(Factory factory);

    // Made once per scene; serves GPGSHandler until the scene ends.
    static GameServices& install(engine::Scene& scene);
    static GameServices* instance();
    // The running client; null before consent.
    static Client* client();

    struct LeaderboardEntry {
        int rank = -1;
        int score = -1;
    };
    enum class Screen { Leaderboards, Achievements };

    explicit GameServices(Factory factory);
    ~GameServices() override;

    // --- GameServicesSink ---
    void initializeGPGS(bool autoLogin) override;
    void loginGPGS() override;
    void setHighscore(int numberOfObjects, int score) override;
    void reportAchievements(int catches, int numberOfObjects) override;
    void saveToCloud(const LevelManager& levelManager,
                     const Version::GameData_v8& gameData) override;
    void showLeaderBoard() override;
    void showAchievements() override;
    void reportAchievement(const std::string& id,
                           std::function<void(const std::string&, bool)> done) override;
    void sendEvent(const std::string& name, const Params& params) override;

    // The level progress to the cloud save, when signed in.
    void saveProgress(const CloudSave::CloudData& progress);

    void afterUpdate(float seconds) override;
    // Waits for the client's calls in flight and delivers their results.
    void flush();

    // Opens the game's own leaderboard or achievement screen.
    std::function<void(Screen)> onShowScreen;

    // --- what this run reported, for --report ---
    bool signedIn() const;
    const std::vector<std::string>& reportedAchievements() const { return achievements_; }
    const std::map<int, int>& reportedScores() const { return scores_; }  // props -> best
    const std::array<LeaderboardEntry, 7>& highscores() const { return highscores_; }
    // {"signedIn": bool, "achievements": [ids], "scores": {"props": best}}
    std::string reportJson() const;

  private:
    static bool consent();

    Factory factory_;
    std::unique_ptr<Client> client_;
    bool signingIn_ = false;
    std::array<LeaderboardEntry, 7> highscores_{};
    std::vector<std::string> achievements_;
    std::map<int, int> scores_;
};

}  // namespace game
