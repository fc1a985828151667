/*
 * Exercises the database behind the game services, first directly through ServicesStore and then
 * through LocalServicesClient, which puts callbacks on top of a store. The store tests call it
 * synchronously with explicit times and check the rules for merging: the best score wins, progress
 * never drops, and of two competing saved games the one played longer stays. The client tests
 * check when answers arrive: they wait for update(), also when they are asked for inside another
 * callback.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/services/LocalServicesClient.h"
#include "engine/services/ServicesStore.h"

namespace engine::services {
namespace {

namespace fs = std::filesystem;

class ServicesStoreTest : public ::testing::Test {
  protected:
    // The folder name holds the test's name, which gives each test its own database file. If the
    // store cannot be opened, the failed assert here keeps the test body from running.
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("js_store_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ASSERT_TRUE(store_.open(path()));
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path() const { return (dir_ / "services.db").string(); }

    fs::path dir_;
    ServicesStore store_;
};

TEST_F(ServicesStoreTest, LeaderboardsKeepEachPlayersBestAndRankThem) {
    // Scores, achievements and saved games are kept under the player value returned here, not
    // under the name.
    const auto a = *store_.localPlayer("Ann");
    const auto b = *store_.localPlayer("Bob");
    ASSERT_TRUE(store_.reportScore(a, "board5", 40));
    ASSERT_TRUE(store_.reportScore(a, "board5", 30));  // a worse run keeps 40
    ASSERT_TRUE(store_.reportScore(b, "board5", 55));
    ASSERT_TRUE(store_.reportScore(b, "board3", 7));

    // The answer has one entry for each board asked for, in the order asked, even for board9,
    // where nobody has a score.
    const auto ann = store_.scores(a, {"board5", "board3", "board9"});
    ASSERT_EQ(ann.size(), 3u);
    EXPECT_EQ(ann[0].score, 40);
    // Bob's 55 beats Ann's 40, so she is second of two.
    EXPECT_EQ(ann[0].rank, 2);
    EXPECT_EQ(ann[0].entries, 2);
    EXPECT_EQ(ann[1].score, -1);  // no score of Ann's on board3
    EXPECT_EQ(ann[1].rank, -1);
    // The count covers all players, so Bob's score is counted although Ann has none.
    EXPECT_EQ(ann[1].entries, 1);
    EXPECT_EQ(store_.scores(b, {"board5"})[0].rank, 1);
}

// The last argument is the time of the report. props3 reaches 100 at 2000, and the repeat at 3000
// must not move earnedAt.
TEST_F(ServicesStoreTest, AchievementsRecordWhenTheyWereEarnedOnce) {
    const auto p = *store_.localPlayer("Ann");
    ASSERT_TRUE(store_.reportProgress(p, "props3", 50, 1000));
    ASSERT_TRUE(store_.reportProgress(p, "props3", 100, 2000));
    ASSERT_TRUE(store_.reportProgress(p, "props3", 100, 3000));
    ASSERT_TRUE(store_.reportProgress(p, "props4", 40, 3000));
    ASSERT_TRUE(store_.reportProgress(p, "props4", 10, 4000));  // progress never goes back

    const auto list = store_.achievements(p);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].achievement, "props3");
    EXPECT_EQ(list[0].earnedAt, 2000);
    EXPECT_TRUE(list[0].earned());
    EXPECT_EQ(list[1].percent, 40);
    EXPECT_FALSE(list[1].earned());
}

// Two devices open the same saved game; the second commit meets the first one's.
TEST_F(ServicesStoreTest, ConcurrentCommitsKeepTheLongerPlayedVersion) {
    struct Case {
        const char* what;
        std::int64_t firstPlayed, secondPlayed;
        Status secondStatus;
        const char* kept;
    };
    // The numbers are play times. Both commits build on revision 0, so the second is always stale
    // and play time decides: 500 against 100 replaces the first, while 100 against 500 or an equal
    // 300 is a conflict.
    const Case cases[] = {
        {"the later commit played longer", 100, 500, Status::Success, "second"},
        {"the earlier commit played longer", 500, 100, Status::Conflict, "first"},
        {"equal play time keeps what is stored", 300, 300, Status::Conflict, "first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The play times make the name differ for each case, as in P100500 and P500100, so every
        // case starts with a saved game at revision 0.
        const auto p = *store_.localPlayer(std::string("P") + std::to_string(c.firstPlayed) +
                                           std::to_string(c.secondPlayed));
        const auto base = *store_.openSavedGame(p, "gameSave", 1);
        EXPECT_EQ(base.revision, 0);
        const Bytes first{'1'}, second{'2'};
        auto [s1, m1] =
            store_.commitSavedGame(p, "gameSave", base.revision, "a", c.firstPlayed, first, 2);
        EXPECT_EQ(s1, Status::Success);
        EXPECT_EQ(m1.revision, 1);
        // base.revision is still 0 here, although the first commit has moved the stored game on to
        // 1.
        auto [s2, m2] =
            store_.commitSavedGame(p, "gameSave", base.revision, "b", c.secondPlayed, second, 3);
        EXPECT_EQ(s2, c.secondStatus);
        const auto stored = store_.readSavedGame(p, "gameSave");
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->second, std::string(c.kept) == "first" ? first : second);
        // After a conflict, too, the metadata handed back describes the stored version, so the
        // caller learns its current revision.
        EXPECT_EQ(m2.revision, stored->first.revision);
    }
}

TEST_F(ServicesStoreTest, EverythingSurvivesReopeningTheFile) {
    {
        ServicesStore other;
        // store_ has had the same file open since SetUp, so two stores use it at once. The inner
        // scope closes this one before store_ reads what it wrote.
        ASSERT_TRUE(other.open(path()));
        const auto p = *other.localPlayer("Ann");
        other.reportScore(p, "board4", 12);
        other.openSavedGame(p, "gameSave", 1);
        other.commitSavedGame(p, "gameSave", 0, "d", 10, Bytes{'x', 'y'}, 2);
        other.logEvent(p, "Practice", R"({"props":"3"})", 3);
    }
    // The name must lead to the same player as in the other store, or none of the data below would
    // be found.
    const auto p = *store_.localPlayer("Ann");
    EXPECT_EQ(store_.scores(p, {"board4"})[0].score, 12);
    EXPECT_EQ(store_.readSavedGame(p, "gameSave")->second, (Bytes{'x', 'y'}));
    EXPECT_EQ(store_.rowCount("events"), 1);
    EXPECT_TRUE(store_.integrityOk());
}

TEST(LocalServicesClientTest, CallbacksRunOnUpdateNeverInsideTheCall) {
    const fs::path dir = fs::temp_directory_path() / "js_local_client";
    fs::remove_all(dir);
    fs::create_directories(dir);
    LocalServicesClient client((dir / "services.db").string(), "Ann");
    // Starts as Success, so the later check for NotSignedIn proves that the callback ran.
    Status early = Status::Success;
    client.reportScore("board3", 5, [&](Status s) { early = s; });
    bool signedIn = false;
    client.signIn([&](bool ok, const std::string&) { signedIn = ok; });
    EXPECT_FALSE(signedIn);
    // One update delivers both answers. The score report still fails, although the sign-in was
    // queued before the update: what counts is the state when the call was made.
    client.update();
    EXPECT_EQ(early, Status::NotSignedIn);  // asked before the sign-in
    EXPECT_TRUE(signedIn);

    int delivered = 0;
    // delivered counts the callbacks: 0 after the call, 1 after the first update, when the inner
    // request is made, and 2 after the second update, which brings its answer.
    client.reportScore("board3", 9, [&](Status s) {
        EXPECT_EQ(s, Status::Success);
        // A callback may call the client again; that answer waits for the next update.
        client.loadScores({"board3"}, [&](Status, const std::vector<LeaderboardEntry>& e) {
            ASSERT_EQ(e.size(), 1u);
            EXPECT_EQ(e[0].score, 9);
            ++delivered;
        });
        ++delivered;
    });
    EXPECT_EQ(delivered, 0);
    client.update();
    EXPECT_EQ(delivered, 1);
    client.update();
    EXPECT_EQ(delivered, 2);
    fs::remove_all(dir);
}

TEST(LocalServicesClientTest, AStoreThatCannotBeOpenedFailsTheSignInWithTheReason) {
    // A plain file takes the place of the folder, so no database can be created beneath it.
    const fs::path file = fs::temp_directory_path() / "js_not_a_folder";
    fs::remove_all(file);
    { std::ofstream(file) << "x"; }
    // Construction does not report the failure; the reason comes with the answer to the sign-in.
    LocalServicesClient client((file / "services.db").string(), "Ann");
    std::string message;
    bool ok = true;
    client.signIn([&](bool success, const std::string& m) {
        ok = success;
        message = m;
    });
    client.update();
    EXPECT_FALSE(ok);
    EXPECT_NE(message.find("cannot open"), std::string::npos) << message;
    EXPECT_FALSE(client.isSignedIn());
    fs::remove_all(file);
}

}  // namespace
}  // namespace engine::services
