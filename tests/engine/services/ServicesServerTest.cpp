/*
 * Runs the services server on real loopback sockets and checks both its answers and the rows they
 * leave in the database. Requests come from the game's own client, from a bare HTTP client for
 * bodies and tokens that client would not send, and from raw TCP connections for slow or
 * incomplete requests. The fixture starts a server for each of its tests, and serve() replaces it
 * on the same database when a test needs other rules. The port can change then, so clients and
 * URLs have to be made after the last serve(). Client results arrive in callbacks, which have run
 * by the time flush() returns.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/services/RemoteServicesClient.h"
#include "engine/services/ServicesServer.h"
#include "engine/services/ServicesStore.h"
#include "engine/services/ServicesWire.h"

namespace engine::services {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// A plain TCP connection to the server from a chosen loopback address, to send what no
// HTTP client would: half a request, one byte at a time, or nothing at all.
class RawConnection {
  public:
    RawConnection(int port, const char* from) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &local.sin_addr);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(static_cast<std::uint16_t>(port));
        ::inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
        connected_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
                     ::connect(fd_, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0;
    }
    ~RawConnection() { ::close(fd_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return connected_; }
    bool send(const std::string& bytes) {
        // MSG_NOSIGNAL turns a write to a connection the server has already cut into a false
        // return; without it SIGPIPE would end the whole test program. A partial write counts as a
        // failure too.
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(bytes.size());
    }
    // What the server sends until it closes or `seconds` pass; closed() tells which.
    std::string receive(int seconds) {
        std::string got;
        pollfd p{fd_, POLLIN, 0};
        // The timeout belongs to each wait, not to the whole call, so every chunk that arrives
        // starts it again. A timeout leaves closed_ false.
        while (::poll(&p, 1, seconds * 1000) > 0) {
            char buffer[4096];
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            // Zero is an orderly close and a negative result a reset; both mean that the server
            // has ended the connection.
            if (n <= 0) {
                closed_ = true;
                break;
            }
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }
    bool closed() const { return closed_; }
    // The first bytes the server sends, waiting at most `seconds`.
    std::string receiveOne(int seconds) {
        pollfd p{fd_, POLLIN, 0};
        // A timeout and a close both give an empty string, and closed_ is not touched here. Use
        // this for a connection that stays open after its answer, where receive() would wait out
        // its full time.
        if (::poll(&p, 1, seconds * 1000) <= 0) return {};
        char buffer[4096];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
    }

  private:
    int fd_ = -1;
    bool connected_ = false;
    bool closed_ = false;
};

// A server on 127.0.0.1 with a free port and a fresh database.
class ServicesServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder is named after the running test, so two tests of this fixture do not share a
        // database. Removing it first clears what an interrupted run may have left, since old
        // accounts or scores would upset the row counts.
        dir_ = fs::temp_directory_path() /
               ("js_server_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        serve({}, {});
    }
    void TearDown() override {
        // The server stops before its database folder is deleted under it.
        server_->stop();
        fs::remove_all(dir_);
    }
    // (Re)starts the server on the same database with these rules.
    void serve(ServicesCatalogue catalogue, ServicesLimits limits, const std::string& cert = {},
               const std::string& key = {}) {
        // The old server is stopped and destroyed before the new one opens the same file, so two
        // servers never hold the database together. Accounts, scores and saved games survive the
        // change, while the catalogue and limits are those passed here.
        if (server_) server_->stop();
        server_.reset();
        server_ = std::make_unique<ServicesServer>(std::move(catalogue), limits);
        ASSERT_TRUE(server_->open((dir_ / "server.db").string()));
        std::string error;
        if (!cert.empty()) {
            ASSERT_TRUE(server_->useTls(cert, key, &error)) << error;
        }
        // Port 0 asks the system for a free port, and bind() returns the one it got. Tests can
        // therefore run beside other servers without agreeing on a number.
        port_ = server_->bind("127.0.0.1", 0);
        ASSERT_GT(port_, 0);
        ASSERT_TRUE(server_->start());
    }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::unique_ptr<RemoteServicesClient> client(const std::string& player,
                                                 const std::string& key) {
        return std::make_unique<RemoteServicesClient>(url(), player, key);
    }
    // The callback writes to a local by reference, so flush() must come before the return. If the
    // callback never ran, the result would stay false and count as a failed sign-in.
    static bool signIn(GameServicesClient& c) {
        bool ok = false;
        c.signIn([&](bool success, const std::string&) { ok = success; });
        c.flush();
        return ok;
    }
    // Returns the metadata that commit() and read() need, with the revision the server currently
    // holds. The helpers' tests all work on the one name "gameSave".
    static SavedGameMetadata open(GameServicesClient& c) {
        SavedGameMetadata meta;
        c.openSavedGame("gameSave", [&](Status s, const SavedGameMetadata& m) {
            EXPECT_EQ(s, Status::Success);
            meta = m;
        });
        c.flush();
        return meta;
    }
    static Status commit(GameServicesClient& c, const SavedGameMetadata& m, const Bytes& data) {
        // Starts as a failure, so a callback that never runs cannot pass for a successful commit.
        Status status = Status::Unavailable;
        c.commitSavedGame(m, "Saved game", data,
                          [&](Status s, const SavedGameMetadata&) { status = s; });
        c.flush();
        return status;
    }
    static Bytes read(GameServicesClient& c, const SavedGameMetadata& m) {
        Bytes data;
        c.readSavedGame(m, [&](Status s, const Bytes& d) {
            EXPECT_EQ(s, Status::Success);
            data = d;
        });
        c.flush();
        return data;
    }
    // Status and token of a sign-in sent as the game's client would.
    std::pair<int, std::string> rawSignIn(const std::string& player, const std::string& key) {
        // Gives -1 when no HTTP answer came at all. The body is parsed without exceptions: text
        // that is not JSON becomes a discarded value, contains() is then false, and the token
        // comes back empty, as it does for a refusal without one.
        httplib::Client raw("127.0.0.1", port_);
        const auto res = raw.Post("/v1/signin", json{{"player", player}, {"key", key}}.dump(),
                                  "application/json");
        if (!res) return {-1, ""};
        const json body = json::parse(res->body, nullptr, false);
        return {res->status, body.contains("token") ? body["token"].get<std::string>() : ""};
    }
    // Sends `body` with the token as a bearer header and returns the HTTP status, or -1 when there
    // was no answer. Unlike the game's client it does no checks of its own, so the server's rules
    // alone decide the status.
    int post(const std::string& token, const char* path, const json& body) {
        httplib::Client raw("127.0.0.1", port_);
        const auto res =
            raw.Post(path, {{"Authorization", "Bearer " + token}}, body.dump(), "application/json");
        return res ? res->status : -1;
    }
    std::int64_t rows(const std::string& table) {
        // Starts at -1 so that a count that was never taken differs from an empty table.
        // withStore() must have run the function before it returns, because the function writes to
        // this local.
        std::int64_t n = -1;
        server_->withStore([&](ServicesStore& s) { n = s.rowCount(table); });
        return n;
    }

    fs::path dir_;
    std::unique_ptr<ServicesServer> server_;
    int port_ = -1;
    // 32 random bytes written as hex digits. GoogleTest builds a new fixture for each test, so the
    // key differs between tests but stays the same across serve() calls within one, where it still
    // opens the same account.
    const std::string annKey_ = ServicesWire::randomHex(32);
};

TEST_F(ServicesServerTest, TwoDevicesOfOnePlayerShareSavedGamesAndScores) {
    // Two clients with separate sign-ins but the same name and key, which together make them one
    // player. The phone flushes before the tablet reads; otherwise the tablet could ask before the
    // score had reached the server.
    auto phone = client("Ann", annKey_);
    auto tablet = client("Ann", annKey_);
    ASSERT_TRUE(signIn(*phone));
    ASSERT_TRUE(signIn(*tablet));

    const Bytes progress{'{', '}'};
    ASSERT_EQ(commit(*phone, open(*phone), progress), Status::Success);
    phone->reportScore("board5", 40, nullptr);
    phone->reportProgress("props5", 100, nullptr);
    phone->flush();

    EXPECT_EQ(read(*tablet, open(*tablet)), progress);
    std::vector<LeaderboardEntry> scores;
    tablet->loadScores({"board5"},
                       [&](Status, const std::vector<LeaderboardEntry>& e) { scores = e; });
    std::vector<AchievementEntry> achievements;
    tablet->loadAchievements(
        [&](Status, const std::vector<AchievementEntry>& a) { achievements = a; });
    tablet->flush();
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].score, 40);
    EXPECT_EQ(scores[0].rank, 1);
    ASSERT_EQ(achievements.size(), 1u);
    EXPECT_TRUE(achievements[0].earned());
}

TEST_F(ServicesServerTest, AnotherPlayerCannotReachTheFirstPlayersData) {
    auto ann = client("Ann", annKey_);
    ASSERT_TRUE(signIn(*ann));
    ASSERT_EQ(commit(*ann, open(*ann), Bytes{'A'}), Status::Success);
    ann->reportScore("board5", 40, nullptr);
    ann->flush();

    // The name alone is not the account: a guessed name with another key is refused.
    auto guesser = client("Ann", ServicesWire::randomHex(32));
    EXPECT_FALSE(signIn(*guesser));
    // Starts as Success so that the check for NotSignedIn fails if the callback never runs. The
    // metadata is filled in by hand, because a client whose sign-in was refused has no opened
    // saved game to pass on.
    Status status = Status::Success;
    SavedGameMetadata guessed;
    guessed.name = "gameSave";
    guessed.isOpen = true;
    guessed.revision = 1;
    guesser->commitSavedGame(guessed, "x", Bytes{'B'}, [&](Status s, const auto&) { status = s; });
    guesser->flush();
    EXPECT_EQ(status, Status::NotSignedIn);

    // Requests without a token, or with a made-up one, are refused and change nothing.
    httplib::Client raw("127.0.0.1", port_);
    const std::string commitBody =
        R"({"name":"gameSave","revision":1,"description":"x","playedTimeMs":999999,"data":"42"})";
    EXPECT_EQ(raw.Post("/v1/saves/commit", commitBody, "application/json")->status, 401);
    const httplib::Headers forged{{"Authorization", "Bearer " + ServicesWire::randomHex(32)}};
    EXPECT_EQ(raw.Post("/v1/saves/commit", forged, commitBody, "application/json")->status, 401);
    EXPECT_EQ(
        raw.Post("/v1/saves/read", forged, R"({"name":"gameSave"})", "application/json")->status,
        401);

    // Bob with his own account sees his own empty saved game and no score of Ann's.
    auto bob = client("Bob", ServicesWire::randomHex(32));
    ASSERT_TRUE(signIn(*bob));
    const SavedGameMetadata bobs = open(*bob);
    EXPECT_EQ(bobs.revision, 0);
    EXPECT_TRUE(read(*bob, bobs).empty());
    std::vector<LeaderboardEntry> scores;
    bob->loadScores({"board5"}, [&](Status, const auto& e) { scores = e; });
    bob->flush();
    // A board on which the player has no score still yields an entry, with -1 as its score. at()
    // throws if the list is empty, so a missing answer fails the test instead of reading past the
    // end.
    EXPECT_EQ(scores.at(0).score, -1);

    // The refused commits all carried the letter B, from the guesser directly and from the raw
    // requests as hex 42. Reading back A therefore shows that none of them was stored.
    EXPECT_EQ(read(*ann, open(*ann)), Bytes{'A'});
}

TEST_F(ServicesServerTest, BadRequestsGetA4xxAndLeaveTheDatabaseAsItWas) {
    auto ann = client("Ann", annKey_);
    ASSERT_TRUE(signIn(*ann));
    ann->reportScore("board5", 40, nullptr);
    ann->flush();
    // The raw client signs in as Ann too, to send what the game's client never would.
    httplib::Client raw("127.0.0.1", port_);
    const auto signin = raw.Post("/v1/signin", json{{"player", "Ann"}, {"key", annKey_}}.dump(),
                                 "application/json");
    ASSERT_EQ(signin->status, 200);
    const httplib::Headers auth{
        {"Authorization", "Bearer " + json::parse(signin->body)["token"].get<std::string>()}};

    // The body is text rather than a JSON value, so that broken JSON can be sent as well.
    struct Case {
        const char* path;
        std::string body;
        int status;
    };
    // Each row is wrong in one respect, so its status can be put down to that one rule. The two
    // size rows meet different limits: a body one byte over kMaxBody gets 413, while 2 *
    // kMaxSavedGame + 2 hex digits decode to kMaxSavedGame + 1 bytes, which passes the body limit
    // and is then refused with 400 for the saved game's size.
    const Case cases[] = {
        {"/v1/score", "{\"leaderboard\":\"board5\",", 400},                  // malformed JSON
        {"/v1/score", "[1,2]", 400},                                         // not an object
        {"/v1/score", R"({"leaderboard":"board5","score":-3})", 400},        // negative
        {"/v1/score", R"({"leaderboard":"board5","score":1.5})", 400},       // not whole
        {"/v1/score", R"({"leaderboard":"../x","score":99})", 400},          // bad name
        {"/v1/score", R"({"leaderboard":"board5","score":99,"x":1})", 400},  // extra member
        {"/v1/achievement", R"({"achievement":"props5","percent":101})", 400},
        {"/v1/saves/commit",
         R"({"name":"gameSave","revision":0,"description":"d",)"
         R"("playedTimeMs":1,"data":"XYZ"})",
         400},                                                             // not hex
        {"/v1/event", R"({"name":"Practice","params":{"n":3}})", 400},     // value not text
        {"/v1/score", std::string(ServicesWire::kMaxBody + 1, ' '), 413},  // too large
        {"/v1/saves/commit",
         json{{"name", "gameSave"},
              {"revision", 0},
              {"description", "d"},
              {"playedTimeMs", 1},
              {"data", std::string(2 * ServicesWire::kMaxSavedGame + 2, 'A')}}
             .dump(),
         400},  // saved game too large
        {"/v1/signin", R"({"player":"Ann","key":"00"})", 400},
    };
    for (const Case& c : cases) {
        // Names the failing row in the output, cut to 80 characters because two of the bodies are
        // huge.
        SCOPED_TRACE(std::string(c.path) + " " + c.body.substr(0, 80));
        const auto res = raw.Post(c.path, auth, c.body, "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status);
    }
    // The one row is Ann's 40 from before the loop. The refused rows tried 99 on the same board,
    // so the score is read back as well as counted.
    EXPECT_EQ(rows("scores"), 1);
    EXPECT_EQ(rows("achievements"), 0);
    EXPECT_EQ(rows("events"), 0);
    std::vector<LeaderboardEntry> scores;
    ann->loadScores({"board5"}, [&](Status, const auto& e) { scores = e; });
    ann->flush();
    EXPECT_EQ(scores.at(0).score, 40);
}

// A bounded burst of good and bad requests from a few connections at once.
TEST_F(ServicesServerTest, ABurstOfRequestsLeavesTheServerUpAndTheDatabaseConsistent) {
    auto ann = client("Ann", annKey_);
    ASSERT_TRUE(signIn(*ann));
    constexpr int kRequests = 1000;
    std::vector<std::thread> senders;
    std::atomic<int> answered{0};
    // Thread t takes the indexes t, t + 4, t + 8 and so on, so the four together send each of the
    // 1000 once. Even indexes are well formed and odd ones malformed, which makes threads 0 and 2
    // send only good bodies and threads 1 and 3 only broken ones. None carries a token, so none
    // may store a score.
    for (int t = 0; t < 4; ++t) {
        senders.emplace_back([&, t] {
            httplib::Client raw("127.0.0.1", port_);
            for (int i = t; i < kRequests; i += 4) {
                const bool good = i % 2 == 0;
                const std::string body =
                    good ? json{{"leaderboard", "board" + std::to_string(i % 7)}, {"score", i}}
                               .dump()
                         : std::string("{\"leaderboard\":");
                // Any HTTP status counts as an answer; only a lost or refused connection does not.
                // The counter is atomic because four threads raise it.
                if (raw.Post("/v1/score", body, "application/json")) ++answered;
            }
        });
    }
    // Ann's signed-in scores go out while the senders are running. They rise from 0 to 199 on one
    // board and must end as a single row holding 199.
    for (int i = 0; i < 200; ++i) ann->reportScore("board3", i, nullptr);
    for (auto& s : senders) s.join();
    ann->flush();
    EXPECT_EQ(answered.load(), kRequests);  // every request got an answer (401 or 400)

    httplib::Client raw("127.0.0.1", port_);
    const auto health = raw.Get("/v1/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    server_->withStore([](ServicesStore& s) { EXPECT_TRUE(s.integrityOk()); });
    EXPECT_EQ(rows("scores"), 1);  // only Ann's signed-in board3 score
    std::vector<LeaderboardEntry> scores;
    ann->loadScores({"board3"}, [&](Status, const auto& e) { scores = e; });
    ann->flush();
    EXPECT_EQ(scores.at(0).score, 199);
}

TEST_F(ServicesServerTest, TricklingConnectionsStallNobodyAndAreCutWhenTheirTimeIsUp) {
    ServicesLimits limits;
    // Short enough to see the cut within the test. connectionsPerAddress keeps its default, and
    // the loop below fills exactly that share.
    limits.requestSeconds = 2;
    serve({}, limits);
    // As many slow clients as one address may hold, each sending a header line now and then.
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (unsigned i = 0; i < limits.connectionsPerAddress; ++i) {
        slow.push_back(std::make_unique<RawConnection>(port_, "127.0.0.2"));
        ASSERT_TRUE(slow.back()->connected());
        ASSERT_TRUE(slow.back()->send("POST /v1/score HTTP/1.1\r\nHost: x\r\n"));
    }
    std::atomic<bool> trickling{true};
    std::thread trickle([&] {
        // A line every 300 ms keeps each connection far from idle within the 2 seconds, so a
        // timeout on silence alone would never cut it; the limit has to cover the whole request.
        // The bound of 200 lines ends the thread after about 60 seconds even if the flag is never
        // cleared. Sends to a connection already cut just return false.
        for (int line = 0; trickling && line < 200; ++line) {
            for (auto& c : slow) c->send("X-Slow-" + std::to_string(line) + ": 1\r\n");
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
    });
    // A fresh player is served while they trickle.
    auto ann = client("Ann", annKey_);
    EXPECT_TRUE(signIn(*ann));
    httplib::Client raw("127.0.0.1", port_);
    const auto health = raw.Get("/v1/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    // However busy they keep it, a request that has not arrived whole in time is cut.
    for (auto& c : slow) {
        // Reads past anything the server may send before closing. The 30 seconds are only an upper
        // bound, well above the 2 second limit, to allow for a slow machine.
        c->receive(30);
        EXPECT_TRUE(c->closed());
    }
    // The thread uses `slow` and `trickling` by reference, so it must be joined before they go out
    // of scope.
    trickling = false;
    trickle.join();
}

TEST_F(ServicesServerTest, OneAddressHoldsNoMoreConnectionsThanItsShare) {
    ServicesLimits limits;
    limits.connectionsPerAddress = 4;
    serve({}, limits);
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 4; ++i) {
        held.push_back(std::make_unique<RawConnection>(port_, "127.0.0.2"));
        // An answer shows the server has taken the connection before the next one comes.
        ASSERT_TRUE(held.back()->send("GET /v1/health HTTP/1.1\r\nHost: x\r\n\r\n"));
        // HTTP/1.1 keeps a connection open after its answer, so each of the four still holds its
        // place when the next one comes.
        ASSERT_NE(held.back()->receiveOne(10).find("200"), std::string::npos);
    }
    // The kernel can complete the TCP connection before the server has looked at it, so connecting
    // proves nothing here. The refusal shows as the server closing the connection without being
    // sent a request.
    RawConnection oneTooMany(port_, "127.0.0.2");
    oneTooMany.receive(10);
    EXPECT_TRUE(oneTooMany.closed());
    httplib::Client raw("127.0.0.1", port_);
    const auto health = raw.Get("/v1/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
}

TEST_F(ServicesServerTest, ABodyTooLargeIsRefusedFromItsLengthBeforeItIsSent) {
    RawConnection c(port_, "127.0.0.1");
    ASSERT_TRUE(c.connected());
    // Only the headers go out; the answer must come without the 100 MB.
    ASSERT_TRUE(
        c.send("POST /v1/score HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
               "Content-Length: 100000000\r\n\r\n"));
    const std::string answer = c.receive(10);
    // rfind() with position 0 matches only at the start, so the status line itself must say 413,
    // not some later part of the answer.
    EXPECT_EQ(answer.rfind("HTTP/1.1 413", 0), 0u) << answer;
    // A chunked body announces no length, so its size cannot be judged from the headers. It is
    // refused with 411 rather than read to find out.
    RawConnection unmeasured(port_, "127.0.0.1");
    ASSERT_TRUE(unmeasured.send(
        "POST /v1/score HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"));
    EXPECT_EQ(unmeasured.receive(10).rfind("HTTP/1.1 411", 0), 0u);
}

TEST_F(ServicesServerTest, OnlyTheGamesOwnBoardsAchievementsAndScoresAreTaken) {
    // With names listed, only those are taken. The other tests pass an empty catalogue, under
    // which any well-formed name such as "board5" is accepted.
    ServicesCatalogue catalogue;
    catalogue.leaderboards = {"lb_props_5"};
    catalogue.achievements = {"ach_props_5"};
    serve(catalogue, {});
    const auto [status, token] = rawSignIn("Ann", annKey_);
    ASSERT_EQ(status, 200);
    struct Case {
        const char* path;
        json body;
        int status;
    };
    // The largest score taken is 2147483647, and one more is already refused. The much larger
    // 9007199254740992 is 2 to the power 53 and must get 400 too, not be cut down to a value that
    // fits.
    const Case cases[] = {
        {"/v1/score", {{"leaderboard", "lb_props_5"}, {"score", 2147483647}}, 200},
        {"/v1/score", {{"leaderboard", "lb_props_5"}, {"score", 2147483648LL}}, 400},
        {"/v1/score", {{"leaderboard", "lb_props_5"}, {"score", 9007199254740992LL}}, 400},
        {"/v1/score", {{"leaderboard", "lb_made_up"}, {"score", 3}}, 400},
        {"/v1/achievement", {{"achievement", "ach_props_5"}, {"percent", 100}}, 200},
        {"/v1/achievement", {{"achievement", "ach_anything"}, {"percent", 100}}, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.body.dump());
        EXPECT_EQ(post(token, c.path, c.body), c.status);
    }
    EXPECT_EQ(rows("scores"), 1);
    EXPECT_EQ(rows("achievements"), 1);
}

TEST_F(ServicesServerTest, OneAddressMakesFewAccountsAndSignsInAtAMeasuredPace) {
    ServicesLimits limits;
    // Three new accounts use up the first limit. The fourth name is only the fourth of six allowed
    // sign-ins, so its 429 comes from the account limit, and the row count shows that no player
    // was added for it.
    limits.accountsPerAddressPerHour = 3;
    limits.signInsPerAddressPerMinute = 6;
    serve({}, limits);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rawSignIn("Player" + std::to_string(i), ServicesWire::randomHex(16)).first, 200);
    EXPECT_EQ(rawSignIn("Player3", ServicesWire::randomHex(16)).first, 429);
    EXPECT_EQ(rows("players"), 3);
    // Signing in to an account that exists is no new account ...
    const std::string key = ServicesWire::randomHex(16);
    ASSERT_EQ(post("", "/v1/signin", {{"player", "Player9"}, {"key", key}}), 429);
    // ... but sign-ins are counted too: two more, then the address waits.
    ServicesLimits more = limits;
    // Raised so that the account limit cannot be what answers 429 below. Player0 is still in the
    // database with another key, so each try gets 403. Refused sign-ins count as well: six reach
    // the key check and the seventh gets 429. The six also show that the new server starts
    // counting afresh.
    more.accountsPerAddressPerHour = 10;
    serve({}, more);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(rawSignIn("Player0", key).first, 403);
    EXPECT_EQ(rawSignIn("Player1", key).first, 429);
}

TEST_F(ServicesServerTest, KeysAndTokensAreComparedInOneForm) {
    std::string lower = annKey_;
    // The cast to unsigned char is needed because tolower() is undefined for negative values other
    // than EOF, which a plain char can hold.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const auto [first, token] = rawSignIn("Ann", annKey_);
    ASSERT_EQ(first, 200);
    const auto [second, token2] = rawSignIn("Ann", lower);
    EXPECT_EQ(second, 200);  // the same account, not a second one nor a refusal
    // One row shows that both spellings of the key led to the same player.
    EXPECT_EQ(rows("players"), 1);
    std::string lowerToken = token;
    for (char& ch : lowerToken)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(post(lowerToken, "/v1/score", {{"leaderboard", "b"}, {"score", 1}}), 200);
    // Fewer than 128 bits is no key.
    EXPECT_EQ(rawSignIn("Bob", ServicesWire::randomHex(15)).first, 400);
}

TEST_F(ServicesServerTest, APlayersEventsAndSavedGamesHaveQuotas) {
    ServicesLimits limits;
    limits.eventsPerPlayerPerHour = 3;
    limits.savedGamesPerPlayer = 2;
    serve({}, limits);
    const auto [status, token] = rawSignIn("Ann", annKey_);
    ASSERT_EQ(status, 200);
    const json event{{"name", "Practice"}, {"params", json::object()}};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(post(token, "/v1/event", event), 200);
    // The event over the limit is refused and not stored, which the row count of 3 confirms.
    EXPECT_EQ(post(token, "/v1/event", event), 429);
    EXPECT_EQ(rows("events"), 3);
    // Opening a name for the first time already creates the saved game: the two rows counted below
    // exist without any commit. The quota therefore applies at open, and a name the player already
    // has can be opened again when the quota is full.
    EXPECT_EQ(post(token, "/v1/saves/open", {{"name", "gameSave"}}), 200);
    EXPECT_EQ(post(token, "/v1/saves/open", {{"name", "second"}}), 200);
    EXPECT_EQ(post(token, "/v1/saves/open", {{"name", "third"}}), 429);
    EXPECT_EQ(post(token, "/v1/saves/open", {{"name", "gameSave"}}), 200);  // its own, again
    EXPECT_EQ(rows("saved_games"), 2);
    // Another player has a quota of their own.
    const auto [bobStatus, bob] = rawSignIn("Bob", ServicesWire::randomHex(32));
    ASSERT_EQ(bobStatus, 200);
    EXPECT_EQ(post(bob, "/v1/event", event), 200);
}

TEST_F(ServicesServerTest, AReadOnlyDatabaseIsNotHealthyAndSaysWhy) {
    // The server must let go of the file before its attributes change. serve() and TearDown() stop
    // it again, so stop() has to bear being called more than once.
    server_->stop();
    const std::string db = (dir_ / "server.db").string();
    // Root writes through permission bits; an immutable file stops even root.
    if (std::system(("chattr +i '" + db + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "chattr cannot make the database read-only here";
    serve({}, {});
    httplib::Client raw("127.0.0.1", port_);
    const auto health = raw.Get("/v1/health");
    // Undone straight after the answer and before any ASSERT can leave the test, because an
    // immutable file cannot be deleted and TearDown() would fail to remove the folder.
    std::system(("chattr -i '" + db + "'").c_str());
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 503);
    const json body = json::parse(health->body);
    EXPECT_EQ(body["ok"], false);
    EXPECT_NE(body["error"].get<std::string>().find("read-only"), std::string::npos)
        << health->body;
}

TEST_F(ServicesServerTest, PagesOfAllowedOriginsMayCallTheServicesAndOthersMayNot) {
    server_->stop();
    // Built by hand because serve() has no parameter for origins and they are set here before the
    // server starts. It goes into server_ and port_, so TearDown() and the helpers work on it as
    // usual.
    server_ = std::make_unique<ServicesServer>();
    ASSERT_TRUE(server_->open((dir_ / "server.db").string()));
    server_->allowOrigins({"https://juggle.example"});
    port_ = server_->bind("127.0.0.1", 0);
    ASSERT_TRUE(server_->start());
    httplib::Client raw("127.0.0.1", port_);
    const httplib::Headers page{{"Origin", "https://juggle.example"},
                                {"Access-Control-Request-Method", "POST"}};
    const httplib::Headers stranger{{"Origin", "https://elsewhere.example"}};
    // A browser sends this OPTIONS request by itself before a cross-origin POST with JSON or an
    // Authorization header, and sends the POST only if the answer allows it. Authorization has to
    // be among the allowed headers, since the signed-in calls carry their token there.
    const auto preflight = raw.Options("/v1/signin", page);
    ASSERT_TRUE(preflight);
    EXPECT_EQ(preflight->status, 204);
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), "https://juggle.example");
    EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Headers").find("Authorization"),
              std::string::npos);
    const auto refused = raw.Options("/v1/signin", stranger);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 403);
    EXPECT_FALSE(refused->has_header("Access-Control-Allow-Origin"));

    const std::string body = json{{"player", "Ann"}, {"key", annKey_}}.dump();
    const auto signin = raw.Post("/v1/signin", page, body, "application/json");
    ASSERT_TRUE(signin);
    EXPECT_EQ(signin->status, 200);
    EXPECT_EQ(signin->get_header_value("Access-Control-Allow-Origin"), "https://juggle.example");
    // A page elsewhere gets no leave to read the answer.
    const auto other = raw.Post("/v1/signin", stranger, body, "application/json");
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->has_header("Access-Control-Allow-Origin"));
}

// A certificate for 127.0.0.1 that is its own authority, made with the openssl tool.
std::string makeCertificate(const fs::path& dir, const std::string& name) {
    // Writes name.pem and name.key into `dir` and returns the path of the certificate, or an empty
    // string if the tool fails or is missing. The address is given as a subjectAltName because
    // clients match an IP address against that entry, and -nodes leaves the key without a
    // passphrase so that the server can load it unattended.
    const std::string cert = (dir / (name + ".pem")).string();
    const std::string command =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
        "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
        (dir / (name + ".key")).string() + "' -out '" + cert + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 ? cert : std::string();
}

TEST_F(ServicesServerTest, OverTlsTheRightAuthorityWorksAndAWrongOneIsRefused) {
    const std::string cert = makeCertificate(dir_, "server");
    // Made for the same address as the first, so a client that trusts only this one has no
    // mismatch of name to object to; what differs is who signed.
    const std::string stranger = makeCertificate(dir_, "stranger");
    ASSERT_FALSE(cert.empty());
    ASSERT_FALSE(stranger.empty());
    serve({}, {}, cert, (dir_ / "server.key").string());
    // Built after serve(), which may have changed the port. url() and client() always speak plain
    // HTTP, so they cannot be used for the TLS clients.
    const std::string https = "https://127.0.0.1:" + std::to_string(port_);

    RemoteServicesClient trusting(https, "Ann", annKey_, cert);
    ASSERT_TRUE(signIn(trusting));
    Status scored = Status::Unavailable;
    trusting.reportScore("lb_props_5", 41, [&](Status s) { scored = s; });
    trusting.flush();
    EXPECT_EQ(scored, Status::Success);

    // Signed by another authority, or by none the system knows: no key leaves the client.
    RemoteServicesClient wrongCa(https, "Ann", annKey_, stranger);
    EXPECT_FALSE(signIn(wrongCa));
    RemoteServicesClient systemCa(https, "Ann", annKey_);
    EXPECT_FALSE(signIn(systemCa));
    // Plain HTTP to the TLS port is no way around it.
    EXPECT_FALSE(signIn(*client("Ann", annKey_)));
    EXPECT_EQ(rows("scores"), 1);
}

TEST(RemoteServicesClientTest, AServerThatIsNotThereFailsTheSignInWithAMessage) {
    // Port 1 on the loopback: nothing listens there.
    RemoteServicesClient c("http://127.0.0.1:1", "Ann", ServicesWire::randomHex(32));
    std::string message;
    // Starts as true so that the test fails if the callback never runs.
    bool ok = true;
    c.signIn([&](bool success, const std::string& m) {
        ok = success;
        message = m;
    });
    c.flush();
    EXPECT_FALSE(ok);
    EXPECT_NE(message.find("cannot be reached"), std::string::npos) << message;
}

TEST(ServicesWireTest, KeysAreMadeOnceAndKeptPrivate) {
    const fs::path dir = fs::temp_directory_path() / "js_key_test";
    // Removes the folder as well as any old key, so the first call has to create both. The second
    // call must then read the same key back from the file instead of making a new one.
    fs::remove_all(dir);
    const std::string path = (dir / "player.key").string();
    const auto first = ServicesWire::loadOrCreateKey(path);
    ASSERT_TRUE(first);
    // 64 hex digits stand for 32 bytes, the length the fixture uses for its own keys.
    EXPECT_EQ(first->size(), 64u);
    EXPECT_EQ(ServicesWire::loadOrCreateKey(path), first);
    // No permission bit may be set for the group or for others, so only the file's owner can read
    // the key that opens the account.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::group_all, fs::perms::none);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::others_all, fs::perms::none);
    EXPECT_NE(ServicesWire::randomHex(32), ServicesWire::randomHex(32));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace engine::services
