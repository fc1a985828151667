#pragma once

#include <string>

#include "engine/services/GameServicesClient.h"

namespace engine::services {

// Game services where none can be reached (a browser has no local store of them): sign-in
// fails with the reason and every other call answers Unavailable or NotSignedIn, through
// the queue like any client, so the game plays on without them.
class OfflineServicesClient final : public GameServicesClient {
  public:
    explicit OfflineServicesClient(std::string reason) : reason_(std::move(reason)) {}

    void configure(const Configuration&) override {}
    bool isSignedIn() const override { return false; }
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
    void logEvent(const std::string&, const EventParams&) override {}

  private:
    std::string reason_;
};

}  // namespace engine::services
