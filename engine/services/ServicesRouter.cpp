/*
 * Turns one request into a status and a JSON text. The constructor fills a table from exact path
 * to handler; dispatch looks the path up, checks method, JSON and token, and then runs the handler
 * while holding one mutex. That mutex covers the store, the rate limits and the client address
 * that handlers read from the Impl. Handlers check the body before they touch a limit or the
 * store, so a malformed request costs its sender no quota. Health takes a path of its own: a reply
 * cached under a second mutex, so reading it does not queue behind store work.
 */
#include "engine/services/ServicesRouter.h"

#include <chrono>
#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/services/ServicesStore.h"
#include "engine/services/ServicesWire.h"

namespace engine::services {
namespace {

using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// Revisions and play times are the store's own counters, not scores.
constexpr std::int64_t kMaxCounter = std::int64_t{1} << 53;
// Addresses and players remembered by the limits before the stale ones are dropped.
constexpr std::size_t kMaxTracked = 100000;

// A default Reply is status 200 with the body {}, which handlers return when success has nothing
// to report.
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
    // Keys of a parsed object are unique, so an equal count plus the presence of each name leaves
    // no room for an extra member. With no names, only {} passes.
    if (!body.is_object() || body.size() != names.size()) return false;
    for (const char* n : names)
        if (!body.contains(n)) return false;
    return true;
}

bool isName(const json& v) {
    return v.is_string() && ServicesWire::isName(v.get_ref<const std::string&>());
}

// A well-formed name that the catalogue knows (any name when the catalogue is empty).
bool isKnown(const json& v, const std::set<std::string>& known) {
    return isName(v) && (known.empty() || known.count(v.get_ref<const std::string&>()) > 0);
}

// A whole number from 0 to max.
bool isCount(const json& v, std::int64_t max) {
    // The parser stores non-negative integers as unsigned, so they are compared as unsigned: 2^63
    // is refused as too large instead of wrapping to a negative number.
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(max);
    // Negative integers end here and fail. So does 5.0: it is parsed as a floating-point number,
    // not an integer, though its value is whole.
    return v.is_number_integer() && v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() <= max;
}

json toJson(const SavedGameMetadata& m) {
    return {{"name", m.name},
            {"revision", m.revision},
            {"playedTimeMs", m.playedTimeMs},
            {"modified", m.modified},
            {"description", m.description}};
}

// The token from an Authorization header, or nothing when the form is wrong. The scheme must be
// spelt exactly "Bearer ", case and single space included.
std::optional<std::string> bearerToken(const std::string& header) {
    const std::string prefix = "Bearer ";
    if (header.size() != prefix.size() + 64 || header.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    // dispatch hashes the text returned here, and sign-in hashes the text it handed out, so the
    // two must be spelt alike; the canonical form is returned, not the header's own spelling.
    std::string token = ServicesWire::canonicalHex(header.substr(prefix.size()));
    if (!ServicesWire::fromHex(token)) return std::nullopt;
    return token;
}

// At most `limit` events per key within `window`; the oldest fall out as time passes.
class SlidingWindow {
  public:
    SlidingWindow(unsigned limit, Clock::duration window) : limit_(limit), window_(window) {}

    // Records and admits the event, or refuses it without recording it, so repeated tries do not
    // prolong a block. With a limit of 30 a minute, the 31st event inside the minute is refused,
    // and one passes again once the oldest is 60 seconds old. A limit of 0 refuses everything.
    bool allow(const std::string& key, Clock::time_point now) {
        // The sweep walks the whole map, so it waits until kMaxTracked keys are held. It runs
        // before the reference below is taken, since it could erase the deque that reference
        // names.
        if (seen_.size() >= kMaxTracked) forgetStale(now);
        auto& times = seen_[key];
        while (!times.empty() && now - times.front() >= window_) times.pop_front();
        if (times.size() >= limit_) return false;
        times.push_back(now);
        return true;
    }

  private:
    void forgetStale(Clock::time_point now) {
        // The newest time decides: once it has left the window, the older ones have too. The empty
        // test guards back(), which is undefined on an empty deque.
        for (auto it = seen_.begin(); it != seen_.end();)
            it = it->second.empty() || now - it->second.back() >= window_ ? seen_.erase(it)
                                                                          : std::next(it);
    }

    unsigned limit_;
    Clock::duration window_;
    std::unordered_map<std::string, std::deque<Clock::time_point>> seen_;
};

}  // namespace

struct ServicesRouter::Impl {
    using Handler = std::function<Reply(const json& body, std::int64_t player)>;
    struct Route {
        bool signedIn;
        Handler handler;
    };

    Impl(ServicesStore& s, ServicesCatalogue c, ServicesLimits l)
        : store(s),
          catalogue(std::move(c)),
          limits(l),
          accounts(l.accountsPerAddressPerHour, std::chrono::hours(1)),
          signIns(l.signInsPerAddressPerMinute, std::chrono::minutes(1)),
          events(l.eventsPerPlayerPerHour, std::chrono::hours(1)) {
        // The handlers capture this, so the Impl must not move; the router keeps it behind a
        // unique_ptr. The table is complete when the constructor ends and does not change after
        // that, which lets dispatch search it without the lock.
        routeAccounts();
        routeScores();
        routeAchievements();
        routeSavedGames();
        routeEvents();
    }

    // Borrowed: the store must outlive the router.
    ServicesStore& store;
    const ServicesCatalogue catalogue;
    const ServicesLimits limits;
    std::mutex mutex;  // one request at a time on the store and the limits
    std::map<std::string, Route, std::less<>> routes;
    SlidingWindow accounts, signIns, events;
    // Handlers receive just the body and the player, so the address reaches them this way. Valid
    // only while mutex is held, as the next request overwrites it.
    std::string clientAddress;  // of the request being served
    std::mutex healthMutex;     // guards the two below
    bool healthKnown = false;
    Reply healthReply;

    Reply dispatch(const ServicesRequest& req);
    Reply health();
    void probeHealth();
    void routeAccounts();
    void routeScores();
    void routeAchievements();
    void routeSavedGames();
    void routeEvents();
};

// The checks run from cheap to costly: 404, 405, 400 for a syntax error and 401 for a missing or
// malformed token are answered without the lock, so such requests never wait for the store.
Reply ServicesRouter::Impl::dispatch(const ServicesRequest& req) {
    if (req.path == "/v1/health") {
        if (req.method != "GET") return refuse(405, "health is read with GET");
        return health();
    }
    const auto route = routes.find(req.path);
    if (route == routes.end()) return refuse(404, "no such service");
    if (req.method != "POST") return refuse(405, "this service takes POST");
    // With false as the last argument a syntax error gives a discarded value instead of an
    // exception. The result can still be any JSON type, such as a number, so handlers test for an
    // object themselves.
    const json body = json::parse(req.body, nullptr, false);
    if (body.is_discarded()) return refuse(400, "the body is not JSON");
    std::optional<std::string> token;
    if (route->second.signedIn && !(token = bearerToken(req.authorization)))
        return refuse(401, "sign in first: the request carries no token");
    const std::lock_guard lock(mutex);
    std::int64_t player = 0;
    if (route->second.signedIn) {
        const auto id = store.playerForToken(ServicesWire::sha256Hex(*token));
        if (!id) return refuse(401, "the token is not valid");
        player = *id;
    }
    clientAddress = req.clientAddress;
    return route->second.handler(body, player);
}

// Whether the store takes a change, found by one small write. The answer is kept, so that
// health checks never wait for the store: the server refreshes it in the background.
void ServicesRouter::Impl::probeHealth() {
    std::string why;
    bool ok = false;
    {
        const std::lock_guard lock(mutex);
        // This lock is released before healthMutex is taken. A slow store therefore delays the
        // probe, but not the readers of the previous reply.
        ok = store.writable(unixNow(), &why);
    }
    const std::lock_guard lock(healthMutex);
    healthReply = ok ? Reply{200, {{"ok", true}}} : Reply{503, {{"ok", false}, {"error", why}}};
    healthKnown = true;
}

Reply ServicesRouter::Impl::health() {
    {
        const std::lock_guard lock(healthMutex);
        if (healthKnown) return healthReply;
    }
    // Reached before the first probe is done, when this call does wait for the store. healthMutex
    // is released by now because probeHealth locks it again, and a std::mutex locked twice by one
    // thread may deadlock.
    probeHealth();
    const std::lock_guard lock(healthMutex);
    return healthReply;
}

void ServicesRouter::Impl::routeAccounts() {
    routes["/v1/signin"] = {
        false, [this](const json& b, std::int64_t) {
            // hasExactly stands first here and in the other handlers: b is const, and operator[]
            // on a const json requires the key to exist.
            if (!hasExactly(b, {"player", "key"}) || !isName(b["player"]) || !b["key"].is_string())
                return refuse(400, "expected {\"player\": NAME, \"key\": KEY}");
            const std::string key = ServicesWire::canonicalHex(b["key"].get<std::string>());
            if (key.size() < 32 || key.size() > 128 || !ServicesWire::fromHex(key))
                return refuse(400, "the key must be 32 to 128 hex digits");
            const Clock::time_point now = Clock::now();
            // Counted before the key is compared, so attempts with a wrong key use up the
            // allowance as well.
            if (!signIns.allow(clientAddress, now))
                return refuse(429, "too many sign-ins from this address; try again in a minute");
            // The short circuit keeps players the store already has out of the accounts limit.
            // With 10 an hour, the eleventh unknown name from one address gets 429, while known
            // players there can still sign in.
            if (!store.hasPlayer(b["player"]) && !accounts.allow(clientAddress, now))
                return refuse(429, "too many new accounts from this address; try again later");
            // The plain token appears in the reply alone; the store is given hashes of both key
            // and token.
            const std::string token = ServicesWire::randomHex(32);
            if (token.empty()) return refuse(503, "no random source");
            switch (store.signIn(b["player"], ServicesWire::sha256Hex(key),
                                 ServicesWire::sha256Hex(token))) {
                case ServicesStore::SignIn::Ok:
                    return Reply{200, {{"token", token}}};
                case ServicesStore::SignIn::WrongKey:
                    return refuse(403, "this account belongs to another key");
                case ServicesStore::SignIn::Failed:
                    break;
            }
            return refuse(503, "the store is not available");
        }};
}

void ServicesRouter::Impl::routeScores() {
    routes["/v1/score"] = {
        true, [this](const json& b, std::int64_t player) {
            if (!hasExactly(b, {"leaderboard", "score"}) ||
                !isKnown(b["leaderboard"], catalogue.leaderboards) ||
                !isCount(b["score"], catalogue.maxScore))
                return refuse(400,
                              "expected {\"leaderboard\": one of the game's, \"score\": N} "
                              "with a score the game can make");
            if (!store.reportScore(player, b["leaderboard"], b["score"].get<std::int64_t>()))
                return refuse(503, "the store is not available");
            return Reply{};
        }};
    routes["/v1/scores"] = {true, [this](const json& b, std::int64_t player) {
                                if (!hasExactly(b, {"leaderboards"}) ||
                                    !b["leaderboards"].is_array() ||
                                    b["leaderboards"].size() > ServicesWire::kMaxListed)
                                    return refuse(400, "expected {\"leaderboards\": [NAME, ...]}");
                                std::vector<std::string> boards;
                                for (const json& n : b["leaderboards"]) {
                                    // Names need only be well formed here, not in the catalogue as
                                    // for a report. One bad name refuses the whole list before the
                                    // store is asked.
                                    if (!isName(n))
                                        return refuse(400, "a leaderboard name is not valid");
                                    boards.push_back(n);
                                }
                                json entries = json::array();
                                for (const LeaderboardEntry& e : store.scores(player, boards))
                                    entries.push_back({{"leaderboard", e.leaderboard},
                                                       {"score", e.score},
                                                       {"rank", e.rank},
                                                       {"entries", e.entries}});
                                return Reply{200, {{"entries", entries}}};
                            }};
}

void ServicesRouter::Impl::routeAchievements() {
    routes["/v1/achievement"] = {
        true, [this](const json& b, std::int64_t player) {
            if (!hasExactly(b, {"achievement", "percent"}) ||
                !isKnown(b["achievement"], catalogue.achievements) || !b["percent"].is_number() ||
                b["percent"].get<double>() < 0 || b["percent"].get<double>() > 100)
                return refuse(400,
                              "expected {\"achievement\": one of the game's, \"percent\": 0..100}");
            if (!store.reportProgress(player, b["achievement"], b["percent"].get<double>(),
                                      unixNow()))
                return refuse(503, "the store is not available");
            return Reply{};
        }};
    routes["/v1/achievements"] = {true, [this](const json& b, std::int64_t player) {
                                      if (!hasExactly(b, {})) return refuse(400, "expected {}");
                                      json list = json::array();
                                      for (const AchievementEntry& a : store.achievements(player))
                                          list.push_back({{"achievement", a.achievement},
                                                          {"percent", a.percent},
                                                          {"earnedAt", a.earnedAt}});
                                      return Reply{200, {{"achievements", list}}};
                                  }};
}

void ServicesRouter::Impl::routeSavedGames() {
    routes["/v1/saves/open"] = {
        true, [this](const json& b, std::int64_t player) {
            if (!hasExactly(b, {"name"}) || !isName(b["name"]))
                return refuse(400, "expected {\"name\": NAME}");
            // The quota applies to names that do not exist yet. With 8 allowed, a ninth name gets
            // 429 while the eight existing games still open. The lock held by dispatch keeps two
            // requests from taking the last place together.
            if (!store.readSavedGame(player, b["name"]) &&
                store.savedGameCount(player) >= limits.savedGamesPerPlayer)
                return refuse(429, "this player has as many saved games as a player may have");
            const auto m = store.openSavedGame(player, b["name"], unixNow());
            if (!m) return refuse(503, "the store is not available");
            return Reply{200, {{"metadata", toJson(*m)}}};
        }};
    routes["/v1/saves/read"] = {true, [this](const json& b, std::int64_t player) {
                                    if (!hasExactly(b, {"name"}) || !isName(b["name"]))
                                        return refuse(400, "expected {\"name\": NAME}");
                                    const auto read = store.readSavedGame(player, b["name"]);
                                    if (!read) return refuse(404, "no such saved game");
                                    // Saved data may hold any bytes, which a JSON string cannot,
                                    // so it travels as hex at two digits per byte.
                                    return Reply{200,
                                                 {{"metadata", toJson(read->first)},
                                                  {"data", ServicesWire::toHex(read->second)}}};
                                }};
    routes["/v1/saves/commit"] = {
        true, [this](const json& b, std::int64_t player) {
            if (!hasExactly(b, {"name", "revision", "description", "playedTimeMs", "data"}) ||
                !isName(b["name"]) || !isCount(b["revision"], kMaxCounter) ||
                !isCount(b["playedTimeMs"], kMaxCounter) || !b["description"].is_string() ||
                b["description"].get_ref<const std::string&>().size() > ServicesWire::kMaxText ||
                !b["data"].is_string() ||
                b["data"].get_ref<const std::string&>().size() > 2 * ServicesWire::kMaxSavedGame)
                return refuse(400, "expected {name, revision, description, playedTimeMs, data}");
            const auto data = ServicesWire::fromHex(b["data"].get_ref<const std::string&>());
            if (!data) return refuse(400, "data must be hex digits");
            const auto [status, m] = store.commitSavedGame(
                player, b["name"], b["revision"].get<std::int64_t>(), b["description"],
                b["playedTimeMs"].get<std::int64_t>(), *data, unixNow());
            if (status == Status::NotFound) return refuse(404, "open the saved game first");
            if (status == Status::Unavailable) return refuse(503, "the store is not available");
            // Any other status is sent with 200, so a client must read "status" to learn what
            // became of the commit; the HTTP code does not tell.
            return Reply{200, {{"status", toString(status)}, {"metadata", toJson(m)}}};
        }};
}

void ServicesRouter::Impl::routeEvents() {
    routes["/v1/event"] = {
        true, [this](const json& b, std::int64_t player) {
            if (!hasExactly(b, {"name", "params"}) || !isName(b["name"]) ||
                !b["params"].is_object() || b["params"].size() > ServicesWire::kMaxEventParams)
                return refuse(400, "expected {\"name\": NAME, \"params\": {...}}");
            // One bad pair refuses the whole event, before it counts against the hourly limit.
            for (const auto& [k, v] : b["params"].items())
                if (!ServicesWire::isName(k) || !v.is_string() ||
                    v.get_ref<const std::string&>().size() > ServicesWire::kMaxText)
                    return refuse(400, "event parameters are names with short text values");
            // Counted per player, whatever the address. An event that the store then fails to take
            // stays counted.
            if (!events.allow(std::to_string(player), Clock::now()))
                return refuse(429, "this player has sent as many events as an hour allows");
            if (!store.logEvent(player, b["name"], b["params"].dump(), unixNow()))
                return refuse(503, "the store is not available");
            return Reply{};
        }};
}

ServicesRouter::ServicesRouter(ServicesStore& store, ServicesCatalogue catalogue,
                               ServicesLimits limits)
    : impl_(std::make_unique<Impl>(store, std::move(catalogue), limits)) {}

ServicesRouter::~ServicesRouter() = default;

ServicesReply ServicesRouter::handle(const ServicesRequest& request) {
    const Reply reply = impl_->dispatch(request);
    return {reply.status, reply.body.dump()};
}

void ServicesRouter::refreshHealth() {
    impl_->probeHealth();
}

// f must not call handle, refreshHealth or withStore: they lock the mutex held here, and the
// thread would block on itself.
void ServicesRouter::withStore(const std::function<void(ServicesStore&)>& f) {
    const std::lock_guard lock(impl_->mutex);
    f(impl_->store);
}

}  // namespace engine::services
