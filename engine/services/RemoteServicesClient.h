#pragma once

#include <memory>
#include <string>

#include "engine/services/GameServicesClient.h"

namespace engine::services {

// The game services of a `jugglestage serve` server. Requests run one after another on
// a worker thread, so no frame waits for the network; their results come back through
// the main-thread queue. The session token lives in memory only.
class RemoteServicesClient : public GameServicesClient {
  public:
    // baseUrl: "http://HOST:PORT" or "https://HOST:PORT". key: the player's secret
    // (ServicesWire::loadOrCreateKey). Over HTTPS the server's certificate must verify:
    // against caFile (PEM) when given, else against the system's authorities.
    RemoteServicesClient(std::string baseUrl, std::string playerName, std::string key,
                         std::string caFile = {});
    ~RemoteServicesClient() override;

    void configure(const Configuration& configuration) override;
    bool isSignedIn() const override;
    void signIn(SignInCallback done) override;
    void reportScore(const std::string& leaderboard, std::int64_t score,
                     StatusCallback done) override;
    void reportProgress(const std::string& achievement, double percent,
                        StatusCallback done) override;
    void loadScores(const std::vector<std::string>& leaderboards, ScoresCallback done) override;
    void loadAchievements(AchievementsCallback done) override;
    void openSavedGame(const std::string& name, OpenCallback done) override;
    void readSavedGame(const SavedGameMetadata& game, ReadCallback done) override;
    void commitSavedGame(const SavedGameMetadata& game, const std::string& description,
                         const Bytes& data, OpenCallback done) override;
    void logEvent(const std::string& name, const EventParams& params) override;
    void flush() override;

    // A valid server address for the constructor.
    static bool isServerUrl(const std::string& url);

  private:
    struct Worker;
    std::unique_ptr<Worker> worker_;
};

}  // namespace engine::services
