#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/OfflineServicesClient.h"

namespace engine::services {
namespace {

// Every answer comes through update(), never inside the call, and none is a success: the
// game goes on as it does when a real store or server cannot be reached.
TEST(OfflineServicesClientTest, EveryCallFailsLaterWithItsStatus) {
    OfflineServicesClient client("no game services here");
    std::vector<std::string> answers;
    client.signIn([&](bool ok, const std::string& message) {
        answers.push_back(std::string(ok ? "signed in" : "not signed in: ") + message);
    });
    client.reportScore("board", 10, [&](Status s) { answers.push_back(toString(s)); });
    client.reportProgress("badge", 100.0, [&](Status s) { answers.push_back(toString(s)); });
    client.loadScores({"board"}, [&](Status s, const std::vector<LeaderboardEntry>& entries) {
        answers.push_back(std::string(toString(s)) + " " + std::to_string(entries.size()));
    });
    client.openSavedGame("gameSave", [&](Status s, const SavedGameMetadata& game) {
        answers.push_back(std::string(toString(s)) + (game.isOpen ? " open" : " closed"));
    });
    client.logEvent("Practice", {{"props", "3"}});
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(client.isSignedIn());

    client.update();
    const std::vector<std::string> expected = {
        "not signed in: no game services here",
        toString(Status::NotSignedIn),
        toString(Status::NotSignedIn),
        std::string(toString(Status::NotSignedIn)) + " 0",
        std::string(toString(Status::Unavailable)) + " closed",
    };
    EXPECT_EQ(answers, expected);
    EXPECT_FALSE(client.isSignedIn());
}

}  // namespace
}  // namespace engine::services
