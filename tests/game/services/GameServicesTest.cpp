/*
 * Drives score, achievement and cloud-save reporting against a store file on disk, then reads that
 * file back to see what arrived. Requests go in through static entry points and are answered
 * through a queue, so the tests call flush() before they check results. The game record, the
 * cloud-save state and the journal are static and outlive a test, which is why the helpers and the
 * fixture reset what they change. Client subclasses that refuse one kind of request provide the
 * failure paths.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "../storage/TempFolder.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/services/LocalServicesClient.h"
#include "engine/services/ServicesStore.h"
#include "game/AchievementHandler.h"
#include "game/GameManager.h"
#include "services/GPGSHandler.h"
#include "services/GameServices.h"
#include "storage/CloudSave.h"
#include "tricks/TrickHandler.h"

namespace game {
namespace {

using engine::services::LocalServicesClient;
using engine::services::ServicesStore;

// One device: the game's save record and its services on a local store that several
// devices may share (the store plays the account's cloud).
class Device {
  public:
    // Starts from an empty game record each time, so a second Device on the same file behaves like
    // a new one: progress it did not set itself must have come from the store. Consent is written
    // before the services are built.
    explicit Device(const std::string& db, bool consent = true) : db_(db) {
        GameManager::gameData = Version::GameData_v8{};
        GameManager::gameData.p = consent;
        // The factory runs when the services want a client, so `made` tells whether one was ever
        // created. It captures this, so a Device has to stay where it was constructed.
        services_ = std::make_unique<GameServices>([this] {
            ++made;
            return std::make_unique<LocalServicesClient>(db_, "Ann");
        });
    }
    GameServices& services() { return *services_; }
    // Sign-in and the cloud load finish through the queue. Flushing here means signedIn() and
    // CloudSave::isLoaded can be checked as soon as start() returns.
    void start(bool autoLogin = true) {
        GPGSHandler::initializeGPGS(autoLogin);
        services_->flush();
    }
    int made = 0;

  private:
    // Declared ahead of services_, so it is destroyed after it and the path the factory reads
    // outlives the services.
    std::string db_;
    std::unique_ptr<GameServices> services_;
};

// Gives -1 when the store will not open, so an unreadable file cannot pass for an empty table
// where a test expects 0.
std::int64_t rows(const std::string& db, const std::string& table) {
    ServicesStore store;
    if (!store.open(db)) return -1;
    return store.rowCount(table);
}

// gtest builds a new fixture object for each test, so each gets its own folder and no rows carry
// over. folder_ must stay ahead of db_, whose initializer asks it for a path.
class GameServicesTest : public ::testing::Test {
  protected:
    // Puts an empty record back, so consent and levels set by one test do not reach the next.
    void TearDown() override { GameManager::gameData = Version::GameData_v8{}; }
    testing::TempFolder folder_;
    std::string db_ = folder_.file("services.db");
};

TEST_F(GameServicesTest, BeforeConsentNoClientStartsAndNothingLeaves) {
    Device device(db_, false);
    device.start();
    // A score, achievements, an event, a save and the leaderboard are all requested while consent
    // is missing. The flush after them gives queued work its chance to run before the checks.
    GPGSHandler::setHighscore(5, 40);
    GPGSHandler::reportAchievements(50, 5);
    GPGSHandler::sendEvent("Practice", {{"Props", "5"}});
    GameServices::instance()->saveProgress(CloudSave::fromGameData(GameManager::gameData));
    GPGSHandler::showLeaderBoard();
    device.services().flush();
    EXPECT_EQ(device.made, 0);
    EXPECT_EQ(GameServices::client(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(db_));  // not even the store was made

    GameManager::gameData.p = true;  // the player accepts
    // The same services object is started a second time. A count of 1 shows that the refused start
    // made no client and did not block this one.
    device.start();
    EXPECT_EQ(device.made, 1);
    EXPECT_TRUE(device.services().signedIn());
    EXPECT_TRUE(CloudSave::isLoaded);
}

TEST_F(GameServicesTest, OnlyABetterScoreOfARunIsReported) {
    Device device(db_);
    device.start();
    // Both scores go in before the flush, so the lower one follows while the first may still be
    // unanswered. It must not replace 40, neither in the run's list nor in the store.
    for (const int score : {40, 30}) GPGSHandler::setHighscore(5, score);
    device.services().flush();
    EXPECT_EQ(device.services().reportedScores(), (std::map<int, int>{{5, 40}}));
    ServicesStore store;
    ASSERT_TRUE(store.open(db_));
    const auto player = *store.localPlayer("Ann");
    EXPECT_EQ(store.scores(player, {"lb_props_5"})[0].score, 40);

    // One more than the reported 40 is enough to be sent, and the store then holds 41 for the same
    // board.
    GPGSHandler::setHighscore(5, 41);
    device.services().flush();
    EXPECT_EQ(device.services().reportedScores().at(5), 41);
    EXPECT_EQ(store.scores(player, {"lb_props_5"})[0].score, 41);
}

TEST_F(GameServicesTest, TwelvePropsReportTheTenPropAchievementAndNoScore) {
    Device device(db_);
    device.start();
    // Twelve props leave no score row at all, yet they still earn the achievement for ten. With 20
    // catches nothing else is due, so exactly one achievement row is expected.
    GPGSHandler::setHighscore(12, 80);
    GPGSHandler::reportAchievements(20, 12);  // below every catch total
    device.services().flush();
    EXPECT_TRUE(device.services().reportedScores().empty());
    EXPECT_EQ(device.services().reportedAchievements(), (std::vector<std::string>{"ach_props_10"}));
    EXPECT_EQ(rows(db_, "scores"), 0);
    EXPECT_EQ(rows(db_, "achievements"), 1);
}

TEST_F(GameServicesTest, WithoutSignInNoAchievementOrCloudWriteIsMade) {
    Device device(db_);
    device.start(false);  // the switch is off: the client runs, nobody signs in
    GPGSHandler::reportAchievements(50, 4);
    // A finished level gives the save something to write, so the zero rows below come from the
    // missing sign-in and not from an empty record.
    GameManager::gameData.l[0] = true;
    GameServices::instance()->saveProgress(CloudSave::fromGameData(GameManager::gameData));
    device.services().flush();
    EXPECT_FALSE(device.services().signedIn());
    EXPECT_TRUE(device.services().reportedAchievements().empty());
    EXPECT_EQ(rows(db_, "saved_games"), 0);
    EXPECT_EQ(rows(db_, "achievements"), 0);
}

TEST_F(GameServicesTest, CloudProgressMergesIntoANewDeviceAndIntoOneWithMoreLevels) {
    {
        // Each device lives in its own block, so it is gone before the next one resets the record.
        // Only the store file links them.
        Device first(db_);
        first.start();
        ASSERT_TRUE(CloudSave::isLoaded);  // an empty saved game counts as read
        EXPECT_EQ(GameManager::gameData.l, Version::GameData_v8{}.l);
        for (int k = 0; k < 3; ++k) GameManager::gameData.l[static_cast<std::size_t>(k)] = true;
        GameManager::gameData.ca[3] = 2;
        GameServices::instance()->saveProgress(CloudSave::fromGameData(GameManager::gameData));
        first.services().flush();
    }
    {
        Device fresh(db_);
        fresh.start();
        EXPECT_TRUE(GameManager::gameData.l[2]);
        EXPECT_FALSE(GameManager::gameData.l[3]);
        EXPECT_EQ(GameManager::gameData.ca[3], 2);
    }
    {
        Device ahead(db_);
        // Set after the constructor's reset and before start(), so the cloud load meets progress
        // already on the device: levels 0 to 5 here against 0 to 2 in the cloud. Levels are
        // joined, while the ca values are overwritten, so ca[6] drops from 4 to 0.
        for (int k = 0; k < 6; ++k) GameManager::gameData.l[static_cast<std::size_t>(k)] = true;
        GameManager::gameData.ca[6] = 4;
        ahead.start();
        EXPECT_TRUE(GameManager::gameData.l[5]);    // its own finished levels stay
        EXPECT_EQ(GameManager::gameData.ca[6], 0);  // the cloud's indices replace its own
        EXPECT_EQ(GameManager::gameData.ca[3], 2);
    }
}

// The recognizer an act leaves behind: its trick counters are what the achievements read.
struct ActCounters {
    // Must be declared before `tricks`, which refers to a component living in this scene.
    engine::Scene scene;
    TrickHandler& tricks = scene.createNode("Tricks").addComponent<TrickHandler>();
    ActCounters() {
        tricks.clear();
        GameManager::trickHandler = &tricks;
    }
    // Without this the global pointer would still point into the destroyed scene.
    ~ActCounters() { GameManager::trickHandler = nullptr; }
};

// Reads through its own store object instead of the services' list, so it shows what was really
// saved. A store that will not open, or one without this player, gives an empty set.
std::set<std::string> storedAchievements(const std::string& db) {
    ServicesStore store;
    std::set<std::string> ids;
    if (!store.open(db)) return ids;
    const auto player = store.localPlayer("Ann");
    if (!player) return ids;
    for (const auto& a : store.achievements(*player)) ids.insert(a.achievement);
    return ids;
}

// What an act earns: every trick counter of 5 or more at the act's prop count, every
// catch total reached, one per trick beyond two, and the prop count's achievement. However
// many acts earn one, the service hears it once and the run lists it once.
TEST_F(GameServicesTest, AnActReportsItsTrickCatchTotalTrickCountAndPropAchievementsOnce) {
    using T = TrickHandler::TrickType;
    struct Case {
        int catches, props;
        std::vector<std::pair<T, int>> counters;
        std::vector<std::string> expected;  // besides the tricks' own
    };
    // 260 catches pass all five totals from 25 to 250, while 24 pass none. In the third case five
    // counters reach 5, so the third, fourth and fifth trick each earn one, and 30 catches add
    // only the total of 25.
    const Case cases[] = {
        {260,
         3,
         {},
         {"ach_catches_25", "ach_catches_50", "ach_catches_100", "ach_catches_150",
          "ach_catches_250", "ach_props_3"}},
        {24, 5, {{T::Cascade, 24}, {T::Shower, 4}}, {"ach_props_5"}},
        {30,
         4,
         {{T::Fountain, 5}, {T::Shower, 6}, {T::T_423, 9}, {T::Box, 5}, {T::HalfBox, 7}},
         {"ach_catches_25", "ach_tricks_3", "ach_tricks_4", "ach_tricks_5", "ach_props_4"}},
        {0, 12, {}, {"ach_props_10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.catches) + " catches, " + std::to_string(c.props) + " props");
        // A new folder for each case, because achievements stored by an earlier one would count as
        // already earned.
        testing::TempFolder folder;
        const std::string db = folder.file("services.db");
        Device device(db);
        device.start();
        ActCounters act;
        std::set<std::string> expected(c.expected.begin(), c.expected.end());
        for (const auto& [trick, count] : c.counters) {
            act.tricks.consequtiveThrows.insertOrAssign(trick, count);
            // The same threshold as the act's: in the second case the Cascade at 24 adds an id and
            // the Shower at 4 does not.
            if (count >= 5) expected.insert(AchievementHandler::getAchievement(trick, c.props));
        }
        // Cleared after start(), so the journal lines counted below come from the three acts
        // alone.
        GPGSHandler::clearJournal();
        // Two acts end before the service answers, a third after it has.
        GPGSHandler::reportAchievements(c.catches, c.props);
        // Repeats the act while the first reports are still waiting for an answer, so ids under
        // way must be held back as well as finished ones. The call after the flush covers the
        // finished ones.
        GPGSHandler::reportAchievements(c.catches, c.props);
        device.services().flush();
        GPGSHandler::reportAchievements(c.catches, c.props);
        device.services().flush();
        const auto& listed = device.services().reportedAchievements();
        EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), expected);
        // Turning the list into a set hides duplicates; equal sizes show that no id is listed
        // twice.
        EXPECT_EQ(listed.size(), expected.size());
        EXPECT_EQ(storedAchievements(db), expected);
        const auto& journal = GPGSHandler::journal();
        // The space in the prefix keeps out lines that start with a longer word, such as
        // reportAchievements.
        const auto sent = std::count_if(journal.begin(), journal.end(), [](const std::string& l) {
            return l.rfind("reportAchievement ", 0) == 0;
        });
        EXPECT_EQ(sent, static_cast<long>(expected.size()));
    }
    GPGSHandler::clearJournal();
}

// A store that refuses the first report of each achievement.
class RefusesOnce : public LocalServicesClient {
  public:
    using LocalServicesClient::LocalServicesClient;
    void reportProgress(const std::string& id, double percent, StatusCallback done) override {
        // insert().second is true only the first time an id is seen, so a second report of that id
        // goes through to the real client. The refusal is posted to the queue and not called from
        // inside this method.
        if (refused_.insert(id).second) {
            queue().post([done] { done(engine::services::Status::Unavailable); });
            return;
        }
        LocalServicesClient::reportProgress(id, percent, std::move(done));
    }

  private:
    std::set<std::string> refused_;
};

TEST_F(GameServicesTest, AnAchievementTheServiceRefusedIsTriedAgainAfterTheNextAct) {
    GameManager::gameData.p = true;
    GameServices services([this] { return std::make_unique<RefusesOnce>(db_, "Ann"); });
    testing::LogCapture log;
    GPGSHandler::initializeGPGS(true);
    services.flush();
    // 30 catches with 3 props earn two ids, and both are refused. A refused id must not be
    // remembered as reported, or the second act would skip it.
    GPGSHandler::reportAchievements(30, 3);
    services.flush();
    EXPECT_TRUE(services.reportedAchievements().empty());
    EXPECT_TRUE(storedAchievements(db_).empty());
    GPGSHandler::reportAchievements(30, 3);
    services.flush();
    const std::set<std::string> both{"ach_catches_25", "ach_props_3"};
    EXPECT_EQ(storedAchievements(db_), both);
    EXPECT_EQ(services.reportedAchievements().size(), 2u);
}

// A store that cannot open saved games: the load fails.
class NoSavedGames : public LocalServicesClient {
  public:
    using LocalServicesClient::LocalServicesClient;
    // Opening is the first step of the cloud load, so failing it leaves the player signed in with
    // the cloud's content unknown.
    void openSavedGame(const std::string&, OpenCallback done) override {
        queue().post([done] { done(engine::services::Status::Unavailable, {}); });
    }
};

TEST_F(GameServicesTest, AFailedCloudOpenLeavesTheCloudUnreadSoNothingIsWrittenOverIt) {
    GameManager::gameData = Version::GameData_v8{};
    GameManager::gameData.p = true;
    GameServices services([this] { return std::make_unique<NoSavedGames>(db_, "Ann"); });
    testing::LogCapture log;
    GPGSHandler::initializeGPGS(true);
    services.flush();
    EXPECT_TRUE(services.signedIn());
    EXPECT_FALSE(CloudSave::isLoaded);
    // The player is signed in at this point, so only the unread cloud can hold the write back.
    // Saving now could replace progress that was never merged.
    GameServices::instance()->saveProgress(CloudSave::fromGameData(GameManager::gameData));
    services.flush();
    EXPECT_EQ(rows(db_, "saved_games"), 0);
    EXPECT_TRUE(CloudSave::saveData.empty());
}

// A store that opens saved games but refuses every write.
class RefusedCommits : public LocalServicesClient {
  public:
    using LocalServicesClient::LocalServicesClient;
    // Opening is inherited unchanged, so the load succeeds and only the later write fails.
    void commitSavedGame(const engine::services::SavedGameMetadata&, const std::string&,
                         const engine::services::Bytes&, OpenCallback done) override {
        queue().post([done] { done(engine::services::Status::Unavailable, {}); });
    }
};

// A cloud write that worked is news, not a fault; one that failed is an error.
TEST_F(GameServicesTest, ACloudWriteIsLoggedAsInfoWhenItWorksAndAsAnErrorWhenItFails) {
    for (const bool refused : {false, true}) {
        GameManager::gameData = Version::GameData_v8{};
        GameManager::gameData.p = true;
        GameServices services(
            [this, refused]() -> std::unique_ptr<engine::services::GameServicesClient> {
                // The lambda spells out its return type because the two branches build different
                // client types, from which none could be deduced.
                if (refused) return std::make_unique<RefusedCommits>(db_, "Ann");
                return std::make_unique<LocalServicesClient>(db_, "Ann");
            });
        GPGSHandler::initializeGPGS(true);
        services.flush();
        ASSERT_TRUE(CloudSave::isLoaded);
        // Capturing starts after sign-in and load, so only messages from the save are judged.
        testing::LogCapture log;
        GameServices::instance()->saveProgress(CloudSave::fromGameData(GameManager::gameData));
        services.flush();
        const auto has = [](const std::vector<std::string>& lines, const std::string& line) {
            return std::find(lines.begin(), lines.end(), line) != lines.end();
        };
        if (refused) {
            EXPECT_TRUE(has(log.errors, "Save failed"));
            EXPECT_FALSE(has(log.infos, "Save succeeded"));
        } else {
            EXPECT_TRUE(has(log.infos, "Save succeeded"));
            // gtest evaluates the streamed part only when the check fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(log.errors.empty()) << log.errors.front();
        }
    }
}

}  // namespace
}  // namespace game
