#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/services/MainThreadQueue.h"

namespace engine::services {

using Bytes = std::vector<std::uint8_t>;

enum class Status {
    Success,
    NotSignedIn,  // the call needs a signed-in player
    NotFound,     // no such saved game, leaderboard or achievement
    Conflict,     // a commit met a newer version and the longer-played one was kept
    BadRequest,   // the call's arguments were refused
    Unavailable,  // the store or the server cannot be reached
};
const char* toString(Status status);

// One entry of a leaderboard as the player sees it: their own best and where it ranks.
struct LeaderboardEntry {
    std::string leaderboard;
    std::int64_t score = -1;
    int rank = -1;    // 1 is the best score of the leaderboard
    int entries = 0;  // how many players have a score there
};

struct AchievementEntry {
    std::string achievement;
    double percent = 0;
    std::int64_t earnedAt = 0;  // Unix seconds when it reached 100 %, else 0
    bool earned() const { return earnedAt != 0; }
};

struct SavedGameMetadata {
    std::string name;
    bool isOpen = false;            // the handle may be read and committed
    std::int64_t revision = 0;      // 0 for a saved game that holds nothing yet
    std::int64_t playedTimeMs = 0;  // total play time of the stored version
    std::int64_t modified = 0;      // Unix seconds
    std::string description;
};

// The game's link to its game services: the player's account, leaderboards,
// achievements, saved games and the analytics log. Every operation completes through
// its callback on the thread that calls update(), never inside the call itself, so a
// callback may call the client again.
class GameServicesClient {
  public:
    using SignInCallback = std::function<void(bool success, const std::string& message)>;
    using StatusCallback = std::function<void(Status)>;
    using ScoresCallback = std::function<void(Status, const std::vector<LeaderboardEntry>&)>;
    using AchievementsCallback = std::function<void(Status, const std::vector<AchievementEntry>&)>;
    using OpenCallback = std::function<void(Status, const SavedGameMetadata&)>;
    using ReadCallback = std::function<void(Status, const Bytes&)>;
    using EventParams = std::map<std::string, std::string>;

    struct Configuration {
        bool savedGames = true;
        bool requestEmail = true;
        bool debugLog = false;
    };

    virtual ~GameServicesClient() = default;

    virtual void configure(const Configuration& configuration) = 0;
    virtual bool isSignedIn() const = 0;
    virtual void signIn(SignInCallback done) = 0;
    // A leaderboard keeps each player's best score.
    virtual void reportScore(const std::string& leaderboard, std::int64_t score,
                             StatusCallback done) = 0;
    virtual void reportProgress(const std::string& achievement, double percent,
                                StatusCallback done) = 0;
    // The player's entry on each of the leaderboards, in the order asked.
    virtual void loadScores(const std::vector<std::string>& leaderboards, ScoresCallback done) = 0;
    virtual void loadAchievements(AchievementsCallback done) = 0;
    // Opens a saved game, creating an empty one on first use.
    virtual void openSavedGame(const std::string& name, OpenCallback done) = 0;
    virtual void readSavedGame(const SavedGameMetadata& game, ReadCallback done) = 0;
    // Writes data over the opened version. When another device committed since the
    // open, the version with the longer play time is kept (Status::Conflict when that is
    // the other one); the callback gets the metadata of what is stored now.
    virtual void commitSavedGame(const SavedGameMetadata& game, const std::string& description,
                                 const Bytes& data, OpenCallback done) = 0;
    virtual void logEvent(const std::string& name, const EventParams& params) = 0;

    // Runs the callbacks of finished operations. Call once per frame on the main thread.
    void update() { queue_.drain(); }
    // Waits until nothing is in flight and runs what finished (tests, the end of a run).
    virtual void flush() { update(); }

  protected:
    MainThreadQueue& queue() { return queue_; }

  private:
    MainThreadQueue queue_;
};

}  // namespace engine::services
