/*
 * Provides the game services from a database on this machine. Each operation does its work on
 * store_ inside the call and posts only the outcome to the queue, so the callback runs from a
 * later update(). A nonzero player_, set by signIn(), is what the other operations take as signed
 * in; without it they answer NotSignedIn and leave the store alone. A saved game has to be opened
 * before it is read or committed, because both want an open handle. logEvent() stands apart: it
 * needs no sign-in and has no callback.
 */
#include "engine/services/LocalServicesClient.h"

#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/ServicesWire.h"

namespace engine::services {
namespace {

std::int64_t unixNow() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

}  // namespace

LocalServicesClient::LocalServicesClient(std::string databasePath, std::string playerName)
    : databasePath_(std::move(databasePath)), playerName_(std::move(playerName)) {}

void LocalServicesClient::configure(const Configuration& configuration) {
    configuration_ = configuration;
}

// Opens the store on first need and returns at once when it is open already; signIn() and
// logEvent() both rely on this, in either order.
bool LocalServicesClient::openStore(std::string* error) {
    if (store_.isOpen()) return true;
    return store_.open(databasePath_, error);
}

void LocalServicesClient::signIn(SignInCallback done) {
    std::string error;
    // Checked first, so a name that is not valid does not open the database at all.
    if (!ServicesWire::isName(playerName_)) {
        error = "the player name '" + playerName_ + "' is not a valid account name";
    } else if (openStore(&error)) {
        if (const auto id = store_.localPlayer(playerName_)) player_ = *id;
        if (!player_) error = "cannot create the local player";
    } else {
        error = "cannot open " + databasePath_ + ": " + error;
    }
    const bool ok = player_ != 0;
    // The callback and the result move into the closure because this call's locals are gone by the
    // time it runs. An empty callback is allowed and skipped.
    queue().post([done = std::move(done), ok, error] {
        if (done) done(ok, ok ? "signed in" : error);
    });
}

void LocalServicesClient::reportScore(const std::string& leaderboard, std::int64_t score,
                                      StatusCallback done) {
    Status status = Status::NotSignedIn;
    if (player_) {
        // A score of 0 counts, a negative one is refused. Arguments are judged before the store is
        // touched, so BadRequest means nothing was written, while Unavailable means the store did
        // not take it.
        status =
            ServicesWire::isName(leaderboard) && score >= 0 ? Status::Success : Status::BadRequest;
        if (status == Status::Success && !store_.reportScore(player_, leaderboard, score))
            status = Status::Unavailable;
    }
    queue().post([done = std::move(done), status] {
        if (done) done(status);
    });
}

void LocalServicesClient::reportProgress(const std::string& achievement, double percent,
                                         StatusCallback done) {
    Status status = Status::NotSignedIn;
    if (player_) {
        // Both ends of the range are allowed. A NaN fails the comparisons and so ends as
        // BadRequest too.
        status = ServicesWire::isName(achievement) && percent >= 0 && percent <= 100
                     ? Status::Success
                     : Status::BadRequest;
        if (status == Status::Success &&
            !store_.reportProgress(player_, achievement, percent, unixNow()))
            status = Status::Unavailable;
    }
    queue().post([done = std::move(done), status] {
        if (done) done(status);
    });
}

void LocalServicesClient::loadScores(const std::vector<std::string>& leaderboards,
                                     ScoresCallback done) {
    const Status status = player_ ? Status::Success : Status::NotSignedIn;
    // Queried now and not when the callback runs, so the list shows the store as of this call.
    auto entries = player_ ? store_.scores(player_, leaderboards) : std::vector<LeaderboardEntry>{};
    queue().post([done = std::move(done), status, entries = std::move(entries)] {
        if (done) done(status, entries);
    });
}

void LocalServicesClient::loadAchievements(AchievementsCallback done) {
    const Status status = player_ ? Status::Success : Status::NotSignedIn;
    auto entries = player_ ? store_.achievements(player_) : std::vector<AchievementEntry>{};
    queue().post([done = std::move(done), status, entries = std::move(entries)] {
        if (done) done(status, entries);
    });
}

void LocalServicesClient::openSavedGame(const std::string& name, OpenCallback done) {
    Status status = Status::NotSignedIn;
    SavedGameMetadata meta;
    // Set up front so that a failed open still tells the callback which game it was about. Its
    // isOpen stays false, and reading or committing with such a handle gives BadRequest.
    meta.name = name;
    if (player_ && !ServicesWire::isName(name)) {
        status = Status::BadRequest;
    } else if (player_) {
        const auto opened = store_.openSavedGame(player_, name, unixNow());
        status = opened ? Status::Success : Status::Unavailable;
        if (opened) meta = *opened;
        openedAt_ = std::chrono::steady_clock::now();
    }
    queue().post([done = std::move(done), status, meta] {
        if (done) done(status, meta);
    });
}

void LocalServicesClient::readSavedGame(const SavedGameMetadata& game, ReadCallback done) {
    Status status = Status::NotSignedIn;
    Bytes data;
    if (player_ && !game.isOpen) {
        status = Status::BadRequest;
    } else if (player_) {
        // Only the handle's name selects the data; the version read is the one stored now, which
        // need not be the handle's revision.
        const auto read = store_.readSavedGame(player_, game.name);
        status = read ? Status::Success : Status::NotFound;
        if (read) data = read->second;
    }
    queue().post([done = std::move(done), status, data = std::move(data)] {
        if (done) done(status, data);
    });
}

std::int64_t LocalServicesClient::playedSinceOpen() const {
    using namespace std::chrono;
    // The steady clock is not moved when the system time is changed. The extra millisecond keeps
    // the result above 0 even right after the open; 2500 ms later it is 2501.
    return duration_cast<milliseconds>(steady_clock::now() - openedAt_).count() + 1;
}

void LocalServicesClient::commitSavedGame(const SavedGameMetadata& game,
                                          const std::string& description, const Bytes& data,
                                          OpenCallback done) {
    Status status = Status::NotSignedIn;
    SavedGameMetadata meta = game;
    // Refused before the store sees it; sizes exactly at the limits still pass.
    if (player_ && (!game.isOpen || data.size() > ServicesWire::kMaxSavedGame ||
                    description.size() > ServicesWire::kMaxText)) {
        status = Status::BadRequest;
    } else if (player_) {
        // The handle's revision tells the store which version this commit builds on. Status and
        // metadata both come back from the store, so the callback may receive a version other than
        // the one passed in.
        auto [s, m] =
            store_.commitSavedGame(player_, game.name, game.revision, description,
                                   game.playedTimeMs + playedSinceOpen(), data, unixNow());
        status = s;
        meta = m;
    }
    queue().post([done = std::move(done), status, meta] {
        if (done) done(status, meta);
    });
}

// With no callback to answer through, a bad name is logged and dropped, and an event that finds no
// store or player is dropped quietly.
void LocalServicesClient::logEvent(const std::string& name, const EventParams& params) {
    if (!ServicesWire::isName(name)) {
        log::error("analytics: the event name '" + name + "' is not valid");
        return;
    }
    std::string error;
    if (!openStore(&error)) return;
    // Before sign-in the event is booked on the local player of the configured name, or on
    // "Player" when that name is not valid. player_ is left as it is, so logging does not sign
    // anyone in.
    const auto player =
        player_ ? std::optional<std::int64_t>(player_)
                : store_.localPlayer(ServicesWire::isName(playerName_) ? playerName_
                                                                       : std::string("Player"));
    if (!player) return;
    // The parameters become one JSON object with string values, such as {"level":"3"}. They must
    // be valid UTF-8, or dump() throws.
    store_.logEvent(*player, name, nlohmann::json(params).dump(), unixNow());
}

}  // namespace engine::services
