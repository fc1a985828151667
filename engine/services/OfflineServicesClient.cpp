/*
 * Answers each request by posting a fixed failure to the queue and touching nothing else. The
 * callback therefore runs at the next drain and not inside the call, just as it would with a
 * client that does real work. Score and achievement calls report NotSignedIn, saved game calls
 * Unavailable.
 */
#include "engine/services/OfflineServicesClient.h"

namespace engine::services {

void OfflineServicesClient::signIn(SignInCallback done) {
    queue().post([done = std::move(done), reason = reason_] {
        // Callers may pass an empty callback, and calling an empty std::function would throw.
        if (done) done(false, reason);
    });
}

void OfflineServicesClient::reportScore(const std::string&, std::int64_t, StatusCallback done) {
    queue().post([done = std::move(done)] {
        if (done) done(Status::NotSignedIn);
    });
}

void OfflineServicesClient::reportProgress(const std::string&, double, StatusCallback done) {
    queue().post([done = std::move(done)] {
        if (done) done(Status::NotSignedIn);
    });
}

void OfflineServicesClient::loadScores(const std::vector<std::string>&, ScoresCallback done) {
    queue().post([done = std::move(done)] {
        if (done) done(Status::NotSignedIn, {});
    });
}

void OfflineServicesClient::loadAchievements(AchievementsCallback done) {
    queue().post([done = std::move(done)] {
        if (done) done(Status::NotSignedIn, {});
    });
}

void OfflineServicesClient::openSavedGame(const std::string&, OpenCallback done) {
    queue().post([done = std::move(done)] {
        if (done) done(Status::Unavailable, {});
    });
}

void OfflineServicesClient::readSavedGame(const SavedGameMetadata&, ReadCallback done) {
    queue().post([done = std::move(done)] {
        if (done) done(Status::Unavailable, {});
    });
}

void OfflineServicesClient::commitSavedGame(const SavedGameMetadata& game, const std::string&,
                                            const Bytes&, OpenCallback done) {
    // The metadata is copied into the task, because the caller's object may be gone by the time it
    // runs, and is handed back unchanged.
    queue().post([done = std::move(done), game] {
        if (done) done(Status::Unavailable, game);
    });
}

}  // namespace engine::services
