/*
 * Holds the state behind a game services client that answers from a store inside the same process.
 * The player id, the configuration and the time of opening sit beside a ServicesStore that the
 * client owns, and callers can also reach that store directly.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "engine/services/GameServicesClient.h"
#include "engine/services/ServicesStore.h"

namespace engine::services {

// The embedded game services: one SQLite database in the data folder, one local player.
// Calls run at once on the caller's thread; their callbacks wait for the next update().
class LocalServicesClient : public GameServicesClient {
  public:
    LocalServicesClient(std::string databasePath, std::string playerName);

    void configure(const Configuration& configuration) override;
    // An id of 0 stands for nobody signed in, so no real player may have it.
    bool isSignedIn() const override { return player_ != 0; }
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

    const Configuration& configuration() const { return configuration_; }
    // The client's own store, not a copy: the reference is good only while the client lives, and
    // changes made through it are changes to the client's data.
    ServicesStore& store() { return store_; }

  private:
    bool openStore(std::string* error);
    std::int64_t playedSinceOpen() const;

    std::string databasePath_;
    std::string playerName_;
    Configuration configuration_;
    ServicesStore store_;
    std::int64_t player_ = 0;
    // A steady clock does not jump when the system time is changed, so a span measured from here
    // cannot come out negative.
    std::chrono::steady_clock::time_point openedAt_ = std::chrono::steady_clock::now();
};

}  // namespace engine::services
