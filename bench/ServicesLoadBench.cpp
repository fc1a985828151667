// The services server under load on 127.0.0.1: players mixing scores, reads, achievements
// and cloud saves while slow-loris connections trickle headers. Measures how long a fresh
// connection's health check takes (p50 and p99) and counts acknowledged writes that the
// database lacks afterwards (lost_writes, which must be 0). Bounded: a few seconds each.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/ServicesServer.h"
#include "engine/services/ServicesStore.h"
#include "engine/services/ServicesWire.h"

namespace {

using namespace engine::services;
using json = nlohmann::json;
namespace fs = std::filesystem;

int slowConnection(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{}, server{};
    // The local port stays zero, so bind lets the system pick a free one for each connection.
    local.sin_family = server.sin_family = AF_INET;
    ::inet_pton(AF_INET, "127.0.0.2", &local.sin_addr);
    ::inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    server.sin_port = htons(static_cast<std::uint16_t>(port));
    ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    ::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server);
    // The blank line that would end the headers is left out, so the request stays open for more
    // header lines.
    const std::string start = "POST /v1/score HTTP/1.1\r\nHost: x\r\n";
    ::send(fd, start.data(), start.size(), MSG_NOSIGNAL);
    return fd;
}

// One player: signs in, then loops over a score, a read, an achievement and a save; keeps
// the best score the server acknowledged.
void play(int port, int id, const std::atomic<bool>& running, std::int64_t& acknowledged) {
    httplib::Client http("127.0.0.1", port);
    const auto signin = http.Post(
        "/v1/signin",
        json{{"player", "p" + std::to_string(id)}, {"key", ServicesWire::randomHex(16)}}.dump(),
        "application/json");
    // A player that fails to sign in leaves its acknowledged score at 0, which lostWrites skips.
    if (!signin || signin->status != 200) return;
    const httplib::Headers auth{
        {"Authorization", "Bearer " + json::parse(signin->body)["token"].get<std::string>()}};
    http.Post("/v1/saves/open", auth, R"({"name":"gameSave"})", "application/json");
    // Scores only rise (1, 2, 3...), so the latest acknowledged one is also the best. The flag is
    // read once per round, so a stop takes effect after the round's remaining requests.
    for (std::int64_t n = 1; running; ++n) {
        const auto score =
            http.Post("/v1/score", auth, json{{"leaderboard", "lb_props_5"}, {"score", n}}.dump(),
                      "application/json");
        // A score without a 200 reply leaves the older value in place, even if the server did
        // store it.
        if (score && score->status == 200) acknowledged = n;
        http.Post("/v1/scores", auth, R"({"leaderboards":["lb_props_5"]})", "application/json");
        http.Post("/v1/achievement", auth, R"({"achievement":"ach_props_5","percent":100})",
                  "application/json");
        http.Post("/v1/saves/read", auth, R"({"name":"gameSave"})", "application/json");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// The players and the trickling connections, running until stop().
class Load {
  public:
    // acknowledged_ gets its full size up front because each player thread holds a reference to
    // its own element, which a reallocation would break.
    Load(int port, int players, int slow) : acknowledged_(static_cast<std::size_t>(players), 0) {
        // All slow connections exist before the trickle thread starts, since it walks slowFds_
        // without a lock.
        for (int i = 0; i < slow; ++i) slowFds_.push_back(slowConnection(port));
        trickle_ = std::thread([this] {
            for (int line = 0; running_; ++line) {
                const std::string h = "X-Slow-" + std::to_string(line) + ": 1\r\n";
                // With MSG_NOSIGNAL, a connection the server has closed gives an error here
                // instead of a SIGPIPE that would end the process.
                for (int fd : slowFds_) ::send(fd, h.data(), h.size(), MSG_NOSIGNAL);
                std::this_thread::sleep_for(std::chrono::seconds(1));
            }
        });
        for (int p = 0; p < players; ++p)
            threads_.emplace_back([this, port, p] {
                play(port, p, running_, acknowledged_[static_cast<std::size_t>(p)]);
            });
    }
    // Must run before destruction, as destroying a joinable thread terminates the program. The
    // descriptors are closed only after the trickle thread has ended, which can take about a
    // second because of its sleep.
    void stop() {
        running_ = false;
        for (auto& t : threads_) t.join();
        trickle_.join();
        for (int fd : slowFds_) ::close(fd);
    }
    // Players whose best acknowledged score the database lacks.
    std::int64_t lostWrites(ServicesServer& server) const {
        // Call after stop(): the joins make the players' last writes to acknowledged_ visible here
        // without a lock.
        std::int64_t lost = 0;
        server.withStore([&](ServicesStore& store) {
            for (std::size_t p = 0; p < acknowledged_.size(); ++p) {
                if (acknowledged_[p] == 0) continue;
                const auto id = store.localPlayer("p" + std::to_string(p));  // finds, adds nothing
                const auto stored =
                    id ? store.scores(*id, {"lb_props_5"}) : std::vector<LeaderboardEntry>{};
                // With 40 acknowledged, a stored 40 or 41 passes, because a write may land without
                // its reply arriving; 39 or no entry counts as one lost player.
                if (stored.empty() || stored[0].score < acknowledged_[p]) ++lost;
            }
        });
        return lost;
    }

  private:
    std::atomic<bool> running_{true};
    std::vector<std::int64_t> acknowledged_;
    std::vector<int> slowFds_;
    std::vector<std::thread> threads_;
    std::thread trickle_;
};

void BM_FreshHealthCheckUnderLoad(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    const int slow = static_cast<int>(state.range(1));
    const fs::path dir = fs::temp_directory_path() / "js_services_load_bench";
    // A database left by an interrupted run could hold higher scores for the same player names and
    // hide a lost write.
    fs::remove_all(dir);
    fs::create_directories(dir);
    ServicesLimits limits;
    // For 200 players and 200 slow connections this gives 416, leaving room for the health checks
    // beside the players.
    limits.connectionsPerAddress = static_cast<unsigned>(players + slow + 16);
    limits.accountsPerAddressPerHour = limits.signInsPerAddressPerMinute = 100000;
    limits.requestSeconds = 60;  // the trickling connections stay for the whole run
    ServicesServer server({}, limits);
    server.open((dir / "server.db").string());
    // Port 0 asks for any free port; the load and the health checks use the one returned.
    const int port = server.bind("127.0.0.1", 0);
    server.start();
    Load load(port, players, slow);
    // Gives the players time to sign in and start their rounds before the first measurement.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // A new client each time, built inside the timed span, so connecting to the busy server is
        // part of the figure.
        httplib::Client fresh("127.0.0.1", port);
        const auto health = fresh.Get("/v1/health");
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        if (!health || health->status != 200) state.SkipWithError("health failed");
    }
    load.stop();
    // Read after the load has ended but before the server stops and its folder is removed.
    state.counters["lost_writes"] = static_cast<double>(load.lostWrites(server));
    server.stop();
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["p50_ms"] = ms[ms.size() / 2];
        // With 200 samples, p50 is the sorted element at index 100 and p99 the one at index 198,
        // leaving one slower sample above it.
        state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    }
    fs::remove_all(dir);
}
// The arguments are players, then slow connections. Real time is used because the wait is for work
// done on other threads.
BENCHMARK(BM_FreshHealthCheckUnderLoad)
    ->Args({20, 20})
    ->Args({200, 200})
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
