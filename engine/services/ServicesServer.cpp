/*
 * Answers the game services' HTTP requests from one ServicesStore. A POST goes through route() to
 * dispatch(), which parses the body, turns the bearer token into a player id and holds the mutex
 * while the handler checks the members, calls the store and builds a Reply. Sign-in issues the
 * token that the other POST routes demand. The store is given hashes of the key and the token, not
 * their text. Callers use open() and bind() first, then run() or start(), and stop() to end.
 */
#include "engine/services/ServicesServer.h"

#include <httplib.h>

#include <ctime>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/ServicesStore.h"
#include "engine/services/ServicesWire.h"

namespace engine::services {
namespace {

using json = nlohmann::json;

// 9007199254740992: up to here a double holds every whole number exactly, which matters to JSON
// readers that keep numbers as doubles. Revisions and played times have the same limit.
constexpr std::int64_t kMaxScore = std::int64_t{1} << 53;

struct Reply {
    int status = 200;
    json body = json::object();
};

Reply refuse(int status, const std::string& why) {
    return {status, {{"error", why}}};
}

std::int64_t unixNow() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

// The body is an object with exactly these members.
bool hasExactly(const json& body, std::initializer_list<const char*> names) {
    // Equal size plus every name present means that nothing else is in the object: {"player",
    // "key", "x"} has 3 members against 2 and fails. Handlers call this first, because operator[]
    // on a const json must not be used with a missing key.
    if (!body.is_object() || body.size() != names.size()) return false;
    for (const char* n : names)
        if (!body.contains(n)) return false;
    return true;
}

bool isName(const json& v) {
    return v.is_string() && ServicesWire::isName(v.get_ref<const std::string&>());
}

// A whole number from 0 to max.
bool isCount(const json& v, std::int64_t max) {
    // The parser stores whole numbers without a sign as unsigned. Comparing them unsigned keeps a
    // value above the int64 range from turning negative. A number such as 5.0 is a float and is
    // refused by both lines.
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(max);
    return v.is_number_integer() && v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() <= max;
}

json toJson(const SavedGameMetadata& m) {
    return {{"name", m.name},
            {"revision", m.revision},
            {"playedTimeMs", m.playedTimeMs},
            {"modified", m.modified},
            {"description", m.description}};
}

// Checks the form only; dispatch() asks the store whether the token is known.
std::optional<std::string> bearerToken(const httplib::Request& req) {
    const std::string header = req.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    // 7 characters of prefix and 64 of token, 71 in all. The 64 belongs to the randomHex(32) in
    // the sign-in route, so the two must change together.
    if (header.size() != prefix.size() + 64 || header.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    std::string token = header.substr(prefix.size());
    if (!ServicesWire::fromHex(token)) return std::nullopt;
    return token;
}

}  // namespace

// httplib calls the handlers from several threads, and the mutex lets one at a time reach the
// store. Handlers run with it held and must not lock it again, since std::mutex is not recursive.
struct ServicesServer::Impl {
    using Handler = std::function<Reply(const json& body, std::int64_t player)>;

    httplib::Server http;
    std::mutex mutex;  // one request at a time on the store
    ServicesStore store;
    std::thread thread;

    Reply dispatch(const httplib::Request& req, bool signedIn, const Handler& handler) {
        // Parsing and the check of the token's form come before the lock, so a malformed request
        // does not hold up the others.
        const json body = json::parse(req.body, nullptr, false);
        if (body.is_discarded()) return refuse(400, "the body is not JSON");
        std::optional<std::string> token;
        if (signedIn && !(token = bearerToken(req)))
            return refuse(401, "sign in first: the request carries no token");
        const std::lock_guard lock(mutex);
        // Stays 0 on a route without sign-in, whose handler ignores it.
        std::int64_t player = 0;
        if (signedIn) {
            // Sign-in stored the token's hash, so the lookup has to hash what the request carries
            // in the same way.
            const auto id = store.playerForToken(ServicesWire::sha256Hex(*token));
            if (!id) return refuse(401, "the token is not valid");
            player = *id;
        }
        return handler(body, player);
    }

    // signedIn says whether the route demands a token. Whatever the handler returns, refusals
    // included, goes out as JSON.
    void route(const char* path, bool signedIn, Handler handler) {
        http.Post(path, [this, signedIn, handler = std::move(handler)](const httplib::Request& req,
                                                                       httplib::Response& res) {
            const Reply reply = dispatch(req, signedIn, handler);
            res.status = reply.status;
            res.set_content(reply.body.dump(), "application/json");
        });
    }

    void routeAccounts();
    void routeScores();
    void routeSavedGames();
    void routeEvents();
};

void ServicesServer::Impl::routeAccounts() {
    route("/v1/signin", false, [this](const json& b, std::int64_t) {
        if (!hasExactly(b, {"player", "key"}) || !isName(b["player"]) || !b["key"].is_string())
            return refuse(400, "expected {\"player\": NAME, \"key\": KEY}");
        const auto& key = b["key"].get_ref<const std::string&>();
        // The length is counted in characters of text, not in bytes decoded. fromHex() serves only
        // as a test here, and its result is dropped.
        if (key.size() < 32 || key.size() > 128 || !ServicesWire::fromHex(key))
            return refuse(400, "the key must be 32 to 128 hex digits");
        const std::string token = ServicesWire::randomHex(32);
        // An empty string means that no random bytes were to be had; going on would give out a
        // token that anyone could guess.
        if (token.empty()) return refuse(503, "no random source");
        switch (store.signIn(b["player"], ServicesWire::sha256Hex(key),
                             ServicesWire::sha256Hex(token))) {
            case ServicesStore::SignIn::Ok:
                // The only time the token's text leaves the server; the store keeps no copy to
                // send again.
                return Reply{200, {{"token", token}}};
            case ServicesStore::SignIn::WrongKey:
                return refuse(403, "this account belongs to another key");
            case ServicesStore::SignIn::Failed:
                break;
        }
        return refuse(503, "the store is not available");
    });
}

void ServicesServer::Impl::routeScores() {
    route("/v1/score", true, [this](const json& b, std::int64_t player) {
        // The type of each value is tested before the value is read, and the || chain stops at the
        // first failure, so the conversions below it do not throw.
        if (!hasExactly(b, {"leaderboard", "score"}) || !isName(b["leaderboard"]) ||
            !isCount(b["score"], kMaxScore))
            return refuse(400, "expected {\"leaderboard\": NAME, \"score\": N}");
        if (!store.reportScore(player, b["leaderboard"], b["score"].get<std::int64_t>()))
            return refuse(503, "the store is not available");
        return Reply{};
    });
    route("/v1/scores", true, [this](const json& b, std::int64_t player) {
        if (!hasExactly(b, {"leaderboards"}) || !b["leaderboards"].is_array() ||
            b["leaderboards"].size() > ServicesWire::kMaxListed)
            return refuse(400, "expected {\"leaderboards\": [NAME, ...]}");
        std::vector<std::string> boards;
        // The names are checked before the store is asked, so one bad name refuses the whole
        // request.
        for (const json& n : b["leaderboards"]) {
            if (!isName(n)) return refuse(400, "a leaderboard name is not valid");
            boards.push_back(n);
        }
        json entries = json::array();
        for (const LeaderboardEntry& e : store.scores(player, boards))
            entries.push_back({{"leaderboard", e.leaderboard},
                               {"score", e.score},
                               {"rank", e.rank},
                               {"entries", e.entries}});
        return Reply{200, {{"entries", entries}}};
    });
    route("/v1/achievement", true, [this](const json& b, std::int64_t player) {
        // Both ends count as valid: 0 and 100 pass, 100.5 is refused.
        if (!hasExactly(b, {"achievement", "percent"}) || !isName(b["achievement"]) ||
            !b["percent"].is_number() || b["percent"].get<double>() < 0 ||
            b["percent"].get<double>() > 100)
            return refuse(400, "expected {\"achievement\": NAME, \"percent\": 0..100}");
        // The time comes from the server's clock, not from the request, so a wrong clock on the
        // player's machine has no effect.
        if (!store.reportProgress(player, b["achievement"], b["percent"].get<double>(), unixNow()))
            return refuse(503, "the store is not available");
        return Reply{};
    });
    route("/v1/achievements", true, [this](const json& b, std::int64_t player) {
        // Even a call without arguments must send an empty object; an empty body is not JSON and
        // was refused earlier.
        if (!hasExactly(b, {})) return refuse(400, "expected {}");
        json list = json::array();
        for (const AchievementEntry& a : store.achievements(player))
            list.push_back(
                {{"achievement", a.achievement}, {"percent", a.percent}, {"earnedAt", a.earnedAt}});
        return Reply{200, {{"achievements", list}}};
    });
}

void ServicesServer::Impl::routeSavedGames() {
    route("/v1/saves/open", true, [this](const json& b, std::int64_t player) {
        if (!hasExactly(b, {"name"}) || !isName(b["name"]))
            return refuse(400, "expected {\"name\": NAME}");
        const auto m = store.openSavedGame(player, b["name"], unixNow());
        if (!m) return refuse(503, "the store is not available");
        return Reply{200, {{"metadata", toJson(*m)}}};
    });
    route("/v1/saves/read", true, [this](const json& b, std::int64_t player) {
        if (!hasExactly(b, {"name"}) || !isName(b["name"]))
            return refuse(400, "expected {\"name\": NAME}");
        const auto read = store.readSavedGame(player, b["name"]);
        // Every failed read is answered with 404, which the client turns into NotFound.
        if (!read) return refuse(404, "no such saved game");
        return Reply{
            200, {{"metadata", toJson(read->first)}, {"data", ServicesWire::toHex(read->second)}}};
    });
    route("/v1/saves/commit", true, [this](const json& b, std::int64_t player) {
        if (!hasExactly(b, {"name", "revision", "description", "playedTimeMs", "data"}) ||
            !isName(b["name"]) || !isCount(b["revision"], kMaxScore) ||
            !isCount(b["playedTimeMs"], kMaxScore) || !b["description"].is_string() ||
            b["description"].get_ref<const std::string&>().size() > ServicesWire::kMaxText ||
            !b["data"].is_string() ||
            b["data"].get_ref<const std::string&>().size() > 2 * ServicesWire::kMaxSavedGame)
            return refuse(400, "expected {name, revision, description, playedTimeMs, data}");
        const auto data = ServicesWire::fromHex(b["data"].get_ref<const std::string&>());
        if (!data) return refuse(400, "data must be hex digits");
        const auto [status, m] = store.commitSavedGame(
            player, b["name"], b["revision"].get<std::int64_t>(), b["description"],
            b["playedTimeMs"].get<std::int64_t>(), *data, unixNow());
        // These two become HTTP errors. Any other status, Conflict among them, goes out as a 200
        // with its name and the metadata, because the client needs the metadata to deal with a
        // conflict.
        if (status == Status::NotFound) return refuse(404, "open the saved game first");
        if (status == Status::Unavailable) return refuse(503, "the store is not available");
        return Reply{200, {{"status", toString(status)}, {"metadata", toJson(m)}}};
    });
}

void ServicesServer::Impl::routeEvents() {
    route("/v1/event", true, [this](const json& b, std::int64_t player) {
        if (!hasExactly(b, {"name", "params"}) || !isName(b["name"]) || !b["params"].is_object() ||
            b["params"].size() > ServicesWire::kMaxEventParams)
            return refuse(400, "expected {\"name\": NAME, \"params\": {...}}");
        // Every parameter is checked before anything is stored, so an event is recorded whole or
        // not at all.
        for (const auto& [k, v] : b["params"].items())
            if (!ServicesWire::isName(k) || !v.is_string() ||
                v.get_ref<const std::string&>().size() > ServicesWire::kMaxText)
                return refuse(400, "event parameters are names with short text values");
        // The parameters are passed on as one JSON text, not as separate values.
        if (!store.logEvent(player, b["name"], b["params"].dump(), unixNow()))
            return refuse(503, "the store is not available");
        return Reply{};
    });
}

// Limits and routes are set up here, before the server can listen, so the first request already
// finds them in place.
ServicesServer::ServicesServer() : impl_(std::make_unique<Impl>()) {
    Impl& i = *impl_;
    i.http.set_payload_max_length(ServicesWire::kMaxBody);
    i.http.set_read_timeout(5, 0);
    i.http.set_write_timeout(5, 0);
    // Catches what a handler throws, such as a json exception. The lock in dispatch() is released
    // on the way out, and the client sees the 500 as Unavailable.
    i.http.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
            res.status = 500;
            res.set_content(R"({"error":"internal error"})", "application/json");
        });
    i.routeAccounts();
    i.routeScores();
    i.routeSavedGames();
    i.routeEvents();
    // Registered directly and not through route(), because a GET has no body and dispatch() would
    // refuse it. It takes the mutex itself for the same reason the other requests do.
    i.http.Get("/v1/health", [this](const httplib::Request&, httplib::Response& res) {
        const std::lock_guard lock(impl_->mutex);
        const bool ok = impl_->store.integrityOk();
        res.status = ok ? 200 : 503;
        res.set_content(json{{"ok", ok}}.dump(), "application/json");
    });
}

// The listening thread uses impl_, so it has to end before impl_ is destroyed.
ServicesServer::~ServicesServer() {
    stop();
}

// Takes no lock, so it belongs before run() or start().
bool ServicesServer::open(const std::string& databasePath, std::string* error) {
    return impl_->store.open(databasePath, error);
}

// Port 0 lets the system choose a free port, and the return value is how the caller learns which.
// A failure gives -1.
int ServicesServer::bind(const std::string& host, int port) {
    if (port == 0) return impl_->http.bind_to_any_port(host);
    return impl_->http.bind_to_port(host, port) ? port : -1;
}

// Blocks the calling thread until stop() is called from another one, while start() does the same
// listening on its own thread. Both need a successful bind() first.
bool ServicesServer::run() {
    return impl_->http.listen_after_bind();
}

void ServicesServer::start() {
    impl_->thread = std::thread([this] { impl_->http.listen_after_bind(); });
}

void ServicesServer::stop() {
    impl_->http.stop();
    // Not joinable after run(), which uses no thread of its own, or after an earlier stop(), so
    // the destructor can call this again.
    if (impl_->thread.joinable()) impl_->thread.join();
}

// Gives the caller the store between requests, which wait while f runs. f must not call
// withStore() again, as the mutex is already held.
void ServicesServer::withStore(const std::function<void(ServicesStore&)>& f) {
    const std::lock_guard lock(impl_->mutex);
    f(impl_->store);
}

}  // namespace engine::services
