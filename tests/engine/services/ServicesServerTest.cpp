/*
 * Runs a real ServicesServer on the loopback interface and talks to it over HTTP, both through
 * RemoteServicesClient and through a bare httplib client that can send what the former would not.
 * The fixture's helpers turn the callback interface into plain calls: they queue a request, flush
 * the client and return what the callback stored. A client has to sign in before its other
 * requests are accepted. Besides the answers, several tests look into the server's own store to
 * see that refused requests left no rows behind.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/services/RemoteServicesClient.h"
#include "engine/services/ServicesServer.h"
#include "engine/services/ServicesStore.h"
#include "engine/services/ServicesWire.h"

namespace engine::services {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// A server on 127.0.0.1 with a free port and a fresh database.
class ServicesServerTest : public ::testing::Test {
  protected:
    // The order matters: the database is opened and the port bound before the server starts. The
    // folder carries the test's name, so tests do not share a database, and leftovers of an
    // earlier run are removed first.
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("js_server_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ASSERT_TRUE(server_.open((dir_ / "server.db").string()));
        // Port 0 lets the system pick a free port; the number returned is the one that clients
        // must use.
        port_ = server_.bind("127.0.0.1", 0);
        ASSERT_GT(port_, 0);
        server_.start();
    }
    void TearDown() override {
        // The server is stopped before its database folder is deleted.
        server_.stop();
        fs::remove_all(dir_);
    }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Each call makes a separate client that must sign in by itself. Two clients with the same
    // player and key reach the same account, which is how the tests model two devices.
    std::unique_ptr<RemoteServicesClient> client(const std::string& player,
                                                 const std::string& key) {
        return std::make_unique<RemoteServicesClient>(url(), player, key);
    }
    static bool signIn(GameServicesClient& c) {
        // The callback writes into this local by reference, so it has to run during flush(),
        // before the function returns. If it never ran, the sign-in would count as failed.
        bool ok = false;
        c.signIn([&](bool success, const std::string&) { ok = success; });
        c.flush();
        return ok;
    }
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
        // Starts as a failure, so an answer that never arrives is not taken for a successful
        // commit.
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
    std::int64_t rows(const std::string& table) {
        // -1 is no possible row count, so it tells a callback that did not run from an empty
        // table.
        std::int64_t n = -1;
        server_.withStore([&](ServicesStore& s) { n = s.rowCount(table); });
        return n;
    }

    fs::path dir_;
    ServicesServer server_;
    int port_ = -1;
    // The framework builds a new fixture object for each test, so each test gets its own key for
    // Ann.
    const std::string annKey_ = ServicesWire::randomHex(32);
};

TEST_F(ServicesServerTest, TwoDevicesOfOnePlayerShareSavedGamesAndScores) {
    auto phone = client("Ann", annKey_);
    auto tablet = client("Ann", annKey_);
    ASSERT_TRUE(signIn(*phone));
    ASSERT_TRUE(signIn(*tablet));

    const Bytes progress{'{', '}'};
    // The saved game is opened first because a commit needs the metadata, with its revision, that
    // opening returns.
    ASSERT_EQ(commit(*phone, open(*phone), progress), Status::Success);
    phone->reportScore("board5", 40, nullptr);
    phone->reportProgress("props5", 100, nullptr);
    // The score and the progress must have reached the server before the tablet asks for them.
    phone->flush();

    EXPECT_EQ(read(*tablet, open(*tablet)), progress);
    std::vector<LeaderboardEntry> scores;
    tablet->loadScores({"board5"},
                       [&](Status, const std::vector<LeaderboardEntry>& e) { scores = e; });
    std::vector<AchievementEntry> achievements;
    tablet->loadAchievements(
        [&](Status, const std::vector<AchievementEntry>& a) { achievements = a; });
    // One flush delivers the answers to both requests queued above.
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
    // Starts as Success, so only a callback that reports the refusal can make the check below
    // pass.
    Status status = Status::Success;
    // Filled in by hand, as this client cannot open the game. Ann's first commit took the revision
    // from 0 to 1, so the number matches what is stored and the refusal cannot come from a stale
    // revision.
    SavedGameMetadata guessed;
    guessed.name = "gameSave";
    guessed.isOpen = true;
    guessed.revision = 1;
    guesser->commitSavedGame(guessed, "x", Bytes{'B'}, [&](Status s, const auto&) { status = s; });
    guesser->flush();
    EXPECT_EQ(status, Status::NotSignedIn);

    // Requests without a token, or with a made-up one, are refused and change nothing.
    httplib::Client raw("127.0.0.1", port_);
    // A well-formed commit with the current revision, so only the missing or unknown token stands
    // in its way. The data is hex: 42 is the single byte 'B', which would replace Ann's 'A'.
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
    // -1 stands for no score: the board is listed for Bob although only Ann has played it.
    EXPECT_EQ(scores.at(0).score, -1);

    // Ann's bytes are read back last, after all the refused attempts.
    EXPECT_EQ(read(*ann, open(*ann)), Bytes{'A'});
}

TEST_F(ServicesServerTest, BadRequestsGetA4xxAndLeaveTheDatabaseAsItWas) {
    auto ann = client("Ann", annKey_);
    ASSERT_TRUE(signIn(*ann));
    // One valid score is stored first. The bad requests below that carry 99 would raise it if they
    // were accepted.
    ann->reportScore("board5", 40, nullptr);
    ann->flush();
    // The raw client signs in as Ann too, to send what the game's client never would.
    httplib::Client raw("127.0.0.1", port_);
    // The sign-in answer carries a token, which later requests send back in the Authorization
    // header.
    const auto signin = raw.Post("/v1/signin", json{{"player", "Ann"}, {"key", annKey_}}.dump(),
                                 "application/json");
    ASSERT_EQ(signin->status, 200);
    const httplib::Headers auth{
        {"Authorization", "Bearer " + json::parse(signin->body)["token"].get<std::string>()}};

    struct Case {
        const char* path;
        std::string body;
        int status;
    };
    // The two size limits give different answers. A body one byte over kMaxBody gets 413, whatever
    // it contains. The large saved game has 2 * kMaxSavedGame + 2 hex digits, which is one byte
    // too many once decoded, and is expected to pass the body limit and fail with 400.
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
        // Only the first 80 characters go into the trace, which keeps the very large bodies out of
        // a failure message.
        SCOPED_TRACE(std::string(c.path) + " " + c.body.substr(0, 80));
        const auto res = raw.Post(c.path, auth, c.body, "application/json");
        // The result is empty when no response came at all, so it is tested before its status is
        // read.
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status);
    }
    // The one row is Ann's score from before the loop; the refused requests added none to the
    // three tables.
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
    // Atomic, because the four sender threads count at the same time.
    std::atomic<int> answered{0};
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop goes on changing it. The other captures are
        // references to locals, which stay alive until the threads are joined.
        senders.emplace_back([&, t] {
            httplib::Client raw("127.0.0.1", port_);
            // Thread t sends the numbers t, t + 4, t + 8 and so on, 250 each. Threads 0 and 2
            // therefore send only well-formed bodies, and threads 1 and 3 only broken ones.
            for (int i = t; i < kRequests; i += 4) {
                const bool good = i % 2 == 0;
                const std::string body =
                    good ? json{{"leaderboard", "board" + std::to_string(i % 7)}, {"score", i}}
                               .dump()
                         : std::string("{\"leaderboard\":");
                // Counts any response, whatever its status. Without a token even the well-formed
                // scores are refused.
                if (raw.Post("/v1/score", body, "application/json")) ++answered;
            }
        });
    }
    // Ann's own reports run alongside the senders. They rise from 0 to 199, and as a board keeps a
    // player's best, 199 must remain.
    for (int i = 0; i < 200; ++i) ann->reportScore("board3", i, nullptr);
    // The threads use locals of this test, and a std::thread destroyed while still joinable ends
    // the program, so they are joined before the checks.
    for (auto& s : senders) s.join();
    ann->flush();
    EXPECT_EQ(answered.load(), kRequests);  // every request got an answer (401 or 400)

    httplib::Client raw("127.0.0.1", port_);
    const auto health = raw.Get("/v1/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    // The store is examined through the running server, on the same database that took the burst.
    server_.withStore([](ServicesStore& s) { EXPECT_TRUE(s.integrityOk()); });
    EXPECT_EQ(rows("scores"), 1);  // only Ann's signed-in board3 score
    std::vector<LeaderboardEntry> scores;
    ann->loadScores({"board3"}, [&](Status, const auto& e) { scores = e; });
    ann->flush();
    EXPECT_EQ(scores.at(0).score, 199);
}

TEST(RemoteServicesClientTest, AServerThatIsNotThereFailsTheSignInWithAMessage) {
    // Port 1 on the loopback: nothing listens there.
    RemoteServicesClient c("http://127.0.0.1:1", "Ann", ServicesWire::randomHex(32));
    std::string message;
    // Starts as true, so the check proves that the callback ran and reported the failure.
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
    // The folder is removed and not made again, so loadOrCreateKey has to create it along with the
    // key file.
    fs::remove_all(dir);
    const std::string path = (dir / "player.key").string();
    const auto first = ServicesWire::loadOrCreateKey(path);
    ASSERT_TRUE(first);
    // The key is text of 64 characters.
    EXPECT_EQ(first->size(), 64u);
    // The second call finds the file and must return the stored key, not a new one.
    EXPECT_EQ(ServicesWire::loadOrCreateKey(path), first);
    // Masking with group_all, and below with others_all, must leave no bit: nobody but the owner
    // may read, write or execute the key file.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::group_all, fs::perms::none);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::others_all, fs::perms::none);
    EXPECT_NE(ServicesWire::randomHex(32), ServicesWire::randomHex(32));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace engine::services
