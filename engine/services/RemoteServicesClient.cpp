/*
 * Sends each game services call as a JSON POST to a server from one worker thread, so the calling
 * thread never waits for the network except in flush and on destruction. A public method packs its
 * arguments into a job; the worker runs jobs one at a time in the order pushed, turns the HTTP
 * answer into a Status and plain values, and posts the callback to the main-thread queue. The
 * callback then runs in update(). Because of that order, calls made after signIn already carry its
 * token when it succeeds.
 */
#include "engine/services/RemoteServicesClient.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/services/ServicesWire.h"

namespace engine::services {
namespace {

using json = nlohmann::json;

// The body is an object in every case, empty when nothing usable came back, so jobs can look up
// keys without checking its type first.
struct Answer {
    Status status = Status::Unavailable;
    json body = json::object();
};

// Only 200 counts as success. 401 and 404 must be tested before the general 4xx range, which would
// otherwise turn them into BadRequest: 403 gives BadRequest, while 503 or a redirect such as 302
// falls through to Unavailable.
Status statusOf(int http) {
    if (http == 200) return Status::Success;
    if (http == 401) return Status::NotSignedIn;
    if (http == 404) return Status::NotFound;
    if (http >= 400 && http < 500) return Status::BadRequest;
    return Status::Unavailable;
}

// Throws json::exception when a field is missing or has the wrong type, so callers keep it inside
// a try block. The open flag is set here and not read from the answer.
SavedGameMetadata metadataFrom(const json& j) {
    SavedGameMetadata m;
    m.name = j.at("name").get<std::string>();
    m.isOpen = true;
    m.revision = j.at("revision").get<std::int64_t>();
    m.playedTimeMs = j.at("playedTimeMs").get<std::int64_t>();
    m.modified = j.at("modified").get<std::int64_t>();
    m.description = j.at("description").get<std::string>();
    return m;
}

}  // namespace

// Owns the connection, the session and the job thread. The mutex guards jobs, pending and
// quitting; it is not held while a job runs, so push never waits for a request.
struct RemoteServicesClient::Worker {
    Worker(const std::string& url, const std::string& caFile) : http(url) {
        http.enable_server_certificate_verification(true);
        if (!caFile.empty()) http.set_ca_cert_path(caFile.c_str());
        // Timeouts in seconds. They limit how long an unresponsive server holds up the jobs
        // behind, and with them waitIdle and the destructor.
        http.set_connection_timeout(3, 0);
        http.set_read_timeout(5, 0);
        http.set_write_timeout(5, 0);
        // Started last, when the connection is fully set up. The player and key are filled in
        // after this, which works because only a sign-in job reads them and none can be pushed
        // until the client is constructed.
        thread = std::thread([this] { loop(); });
    }
    ~Worker() {
        {
            // The flag changes under the mutex; otherwise the worker could test it, miss the
            // notification and sleep on, and join would never return.
            const std::lock_guard lock(mutex);
            quitting = true;
        }
        wake.notify_all();
        thread.join();
    }

    void push(std::function<void()> job) {
        {
            const std::lock_guard lock(mutex);
            jobs.push_back(std::move(job));
            ++pending;
        }
        wake.notify_all();
    }

    void waitIdle() {
        std::unique_lock lock(mutex);
        idle.wait(lock, [this] { return pending == 0; });
    }

    void loop() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return quitting || !jobs.empty(); });
                // Quitting alone does not end the loop: jobs still queued are run first, so a
                // commit pushed just before shutdown is still sent. Callbacks they post after the
                // last update() are not run.
                if (jobs.empty()) return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            job();
            {
                const std::lock_guard lock(mutex);
                // Lowered only after the job has run, so pending == 0 means that every result is
                // already in the main-thread queue.
                --pending;
            }
            idle.notify_all();
        }
    }

    // Worker thread only.
    Answer post(const char* path, const json& body) {
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        const auto res = http.Post(path, headers, body.dump(), "application/json");
        if (!res) return {Status::Unavailable, json::object()};
        // With exceptions turned off, parse returns a discarded value for broken JSON; the next
        // line replaces that, and any body that is not an object, with an empty object.
        Answer a{statusOf(res->status), json::parse(res->body, nullptr, false)};
        if (a.body.is_discarded() || !a.body.is_object()) a.body = json::object();
        // A 401 on any call ends the signed-in state, so isSignedIn turns false without a separate
        // check.
        if (a.status == Status::NotSignedIn) signedIn = false;
        return a;
    }

    httplib::Client http;
    std::string player, key, token;  // token: worker thread only
    // Atomic because the worker writes it while isSignedIn reads it from the caller's thread.
    std::atomic<bool> signedIn{false};
    std::chrono::steady_clock::time_point openedAt = std::chrono::steady_clock::now();

    std::mutex mutex;
    std::condition_variable wake, idle;
    std::deque<std::function<void()>> jobs;
    // Jobs queued plus the one running; an empty deque alone would not show that the worker is
    // idle.
    int pending = 0;
    bool quitting = false;
    std::thread thread;
};

RemoteServicesClient::RemoteServicesClient(std::string baseUrl, std::string playerName,
                                           std::string key, std::string caFile)
    : worker_(std::make_unique<Worker>(baseUrl, caFile)) {
    worker_->player = std::move(playerName);
    worker_->key = std::move(key);
}

// Defined here because destroying the unique_ptr needs the complete Worker type.
RemoteServicesClient::~RemoteServicesClient() = default;

bool RemoteServicesClient::isServerUrl(const std::string& url) {
    // Accepts a host with no path or just a closing slash. With no slash after the host, find
    // gives npos, which passes; a slash at index 11 of 12 characters passes too (11 >= 11), but at
    // index 11 of 13 a path follows and it fails (11 >= 12).
    return Application::isOpenableURL(url) && url.find('/', url.find("//") + 2) >= url.size() - 1;
}

void RemoteServicesClient::configure(const Configuration&) {}

bool RemoteServicesClient::isSignedIn() const {
    return worker_->signedIn;
}

void RemoteServicesClient::signIn(SignInCallback done) {
    worker_->push([this, done = std::move(done)] {
        Worker& w = *worker_;
        const Answer a = w.post("/v1/signin", {{"player", w.player}, {"key", w.key}});
        const auto token = a.body.find("token");
        const bool ok = a.status == Status::Success && token != a.body.end() && token->is_string();
        std::string message = ok ? "signed in" : "sign-in failed";
        if (ok) {
            w.token = token->get<std::string>();
            w.signedIn = true;
        } else if (const auto e = a.body.find("error"); e != a.body.end() && e->is_string()) {
            message += ": " + e->get<std::string>();
        } else if (a.status == Status::Unavailable) {
            message += ": the server cannot be reached";
        }
        queue().post([done, ok, message] {
            if (done) done(ok, message);
        });
    });
}

void RemoteServicesClient::reportScore(const std::string& leaderboard, std::int64_t score,
                                       StatusCallback done) {
    worker_->push([this, leaderboard, score, done = std::move(done)] {
        const Answer a =
            worker_->post("/v1/score", {{"leaderboard", leaderboard}, {"score", score}});
        queue().post([done, s = a.status] {
            if (done) done(s);
        });
    });
}

void RemoteServicesClient::reportProgress(const std::string& achievement, double percent,
                                          StatusCallback done) {
    worker_->push([this, achievement, percent, done = std::move(done)] {
        const Answer a =
            worker_->post("/v1/achievement", {{"achievement", achievement}, {"percent", percent}});
        queue().post([done, s = a.status] {
            if (done) done(s);
        });
    });
}

void RemoteServicesClient::loadScores(const std::vector<std::string>& leaderboards,
                                      ScoresCallback done) {
    worker_->push([this, leaderboards, done = std::move(done)] {
        Answer a = worker_->post("/v1/scores", {{"leaderboards", leaderboards}});
        std::vector<LeaderboardEntry> entries;
        try {
            if (a.status == Status::Success)
                for (const json& e : a.body.at("entries"))
                    entries.push_back({e.at("leaderboard").get<std::string>(),
                                       e.at("score").get<std::int64_t>(), e.at("rank").get<int>(),
                                       e.at("entries").get<int>()});
        } catch (const json::exception&) {
            // An answer of the wrong shape counts as no answer: entries read before the bad one
            // are dropped, so the callback never gets a partial list.
            a.status = Status::Unavailable;
            entries.clear();
        }
        queue().post([done, s = a.status, entries] {
            if (done) done(s, entries);
        });
    });
}

void RemoteServicesClient::loadAchievements(AchievementsCallback done) {
    worker_->push([this, done = std::move(done)] {
        Answer a = worker_->post("/v1/achievements", json::object());
        std::vector<AchievementEntry> list;
        try {
            if (a.status == Status::Success)
                for (const json& e : a.body.at("achievements"))
                    list.push_back({e.at("achievement").get<std::string>(),
                                    e.at("percent").get<double>(),
                                    e.at("earnedAt").get<std::int64_t>()});
        } catch (const json::exception&) {
            a.status = Status::Unavailable;
            list.clear();
        }
        queue().post([done, s = a.status, list] {
            if (done) done(s, list);
        });
    });
}

void RemoteServicesClient::openSavedGame(const std::string& name, OpenCallback done) {
    worker_->push([this, name, done = std::move(done)] {
        Answer a = worker_->post("/v1/saves/open", {{"name", name}});
        SavedGameMetadata m;
        // A failed open still hands back the name, with isOpen left false.
        m.name = name;
        try {
            if (a.status == Status::Success) m = metadataFrom(a.body.at("metadata"));
        } catch (const json::exception&) {
            a.status = Status::Unavailable;
        }
        // Play time counts from the arrival of the answer, so the wait for the server is not
        // included. commitSavedGame reads this on the same thread.
        worker_->openedAt = std::chrono::steady_clock::now();
        queue().post([done, s = a.status, m] {
            if (done) done(s, m);
        });
    });
}

void RemoteServicesClient::readSavedGame(const SavedGameMetadata& game, ReadCallback done) {
    worker_->push([this, name = game.name, done = std::move(done)] {
        Answer a = worker_->post("/v1/saves/read", {{"name", name}});
        Bytes data;
        try {
            if (a.status == Status::Success) {
                const auto bytes = ServicesWire::fromHex(a.body.at("data").get<std::string>());
                if (bytes) data = *bytes;
                // Undecodable hex is reported as Unavailable, so that Success with empty data can
                // only mean an empty save.
                if (!bytes) a.status = Status::Unavailable;
            }
        } catch (const json::exception&) {
            a.status = Status::Unavailable;
        }
        queue().post([done, s = a.status, data] {
            if (done) done(s, data);
        });
    });
}

void RemoteServicesClient::commitSavedGame(const SavedGameMetadata& game,
                                           const std::string& description, const Bytes& data,
                                           OpenCallback done) {
    worker_->push([this, game, description, data, done = std::move(done)] {
        using namespace std::chrono;
        // Stored play time plus the time since the open. The extra 1 keeps the total above the
        // opened version's even when no full millisecond has passed: 60000 stored and 5000 elapsed
        // give 65001.
        const std::int64_t played =
            game.playedTimeMs +
            duration_cast<milliseconds>(steady_clock::now() - worker_->openedAt).count() + 1;
        Answer a = worker_->post("/v1/saves/commit", {{"name", game.name},
                                                      {"revision", game.revision},
                                                      {"description", description},
                                                      {"playedTimeMs", played},
                                                      {"data", ServicesWire::toHex(data)}});
        SavedGameMetadata m = game;
        try {
            if (a.status == Status::Success) {
                m = metadataFrom(a.body.at("metadata"));
                // A conflict arrives as HTTP 200 with its name in the body, so statusOf has
                // already made it Success. The metadata is read first, and the callback thus
                // learns which version was kept.
                if (a.body.at("status").get<std::string>() == toString(Status::Conflict))
                    a.status = Status::Conflict;
            }
        } catch (const json::exception&) {
            a.status = Status::Unavailable;
        }
        queue().post([done, s = a.status, m] {
            if (done) done(s, m);
        });
    });
}

void RemoteServicesClient::logEvent(const std::string& name, const EventParams& params) {
    worker_->push([this, name, params] {
        // Checked when the job's turn comes, not when the event is logged, so an event logged
        // while sign-in is still under way goes out if that succeeds. Without a session it is
        // dropped silently.
        if (!worker_->signedIn) return;
        const Answer a = worker_->post("/v1/event", {{"name", name}, {"params", params}});
        if (a.status != Status::Success)
            log::warning("analytics: the event " + name + " was not recorded");
    });
}

void RemoteServicesClient::flush() {
    // The wait comes first so that update() finds every result posted. Calls made by the callbacks
    // it runs are not waited for; they need another flush or a later update().
    worker_->waitIdle();
    update();
}

}  // namespace engine::services
