#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/GameServicesClient.h"

namespace engine::services {

// The game services' data in one SQLite database file: players, their sign-in tokens,
// best scores per leaderboard, achievements with the time they were earned, saved games
// with their play time, and the analytics log. Every change is one transaction, so a
// crash or a refused request leaves the file as it was before the call. Not thread-safe:
// callers that share a store serialise their calls.
class ServicesStore {
  public:
    ServicesStore();
    ~ServicesStore();
    ServicesStore(const ServicesStore&) = delete;
    ServicesStore& operator=(const ServicesStore&) = delete;

    // Opens or creates the database; false with a reason in *error when it cannot.
    bool open(const std::string& path, std::string* error = nullptr);
    bool isOpen() const;

    // --- accounts ---
    enum class SignIn { Ok, WrongKey, Failed };
    // The local player of an embedded store: made on first use, no key.
    std::optional<std::int64_t> localPlayer(const std::string& name);
    // Claims `name` for keyHash on first use; later sign-ins must bring the same key.
    // Stores tokenHash as one of the player's live tokens.
    SignIn signIn(const std::string& name, const std::string& keyHash, const std::string& tokenHash,
                  std::int64_t* player = nullptr);
    std::optional<std::int64_t> playerForToken(const std::string& tokenHash);
    bool hasPlayer(const std::string& name);

    // --- leaderboards and achievements ---
    // Keeps the better of the stored and the new score.
    bool reportScore(std::int64_t player, const std::string& leaderboard, std::int64_t score);
    std::vector<LeaderboardEntry> scores(std::int64_t player,
                                         const std::vector<std::string>& leaderboards);
    // Progress never goes down; reaching 100 % records when.
    bool reportProgress(std::int64_t player, const std::string& achievement, double percent,
                        std::int64_t now);
    std::vector<AchievementEntry> achievements(std::int64_t player);

    // --- saved games ---
    std::optional<SavedGameMetadata> openSavedGame(std::int64_t player, const std::string& name,
                                                   std::int64_t now);
    std::optional<std::pair<SavedGameMetadata, Bytes>> readSavedGame(std::int64_t player,
                                                                     const std::string& name);
    // Writes over baseRevision. When the stored revision moved on since, the version with
    // the longer play time is kept: Status::Conflict when that is the stored one.
    std::pair<Status, SavedGameMetadata> commitSavedGame(std::int64_t player,
                                                         const std::string& name,
                                                         std::int64_t baseRevision,
                                                         const std::string& description,
                                                         std::int64_t playedTimeMs,
                                                         const Bytes& data, std::int64_t now);

    std::int64_t savedGameCount(std::int64_t player);

    // --- analytics ---
    bool logEvent(std::int64_t player, const std::string& name, const std::string& paramsJson,
                  std::int64_t now);

    // --- checks (tests, the server's health) ---
    bool integrityOk();
    // Whether a change can be stored now, found by storing a small one; when it cannot,
    // the reason in one line in *why ("the disk is full", "the database is read-only").
    bool writable(std::int64_t now, std::string* why = nullptr);
    std::int64_t rowCount(const std::string& table);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::services
