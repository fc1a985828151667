/*
 * Checks that the static services front end writes each call to a text journal and, while a sink
 * is set, passes scores and events on to it. Journal and sink are static, so the test clears both
 * before it ends.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/GPGSHandler.h"

namespace game {
namespace {

struct Recorder : GameServicesSink {
    std::vector<std::string> calls;
    void setHighscore(int n, int score) override {
        calls.push_back("score " + std::to_string(n) + " " + std::to_string(score));
    }
    void sendEvent(const std::string& name, const Params& params) override {
        // Only the number of parameters is kept, so the event with two parameters is recorded as
        // "ChallengeFailed 2".
        calls.push_back(name + " " + std::to_string(params.size()));
    }
};

TEST(GPGSHandler, JournalsEveryCallAndForwardsToTheSink) {
    GPGSHandler::clearJournal();
    GPGSHandler::setHighscore(5, 40);  // no sink: journal only
    Recorder sink;
    GPGSHandler::setSink(&sink);
    GPGSHandler::setHighscore(6, 12);
    GPGSHandler::sendEvent("ChallengeFailed", {{"Attempt", "1"}, {"Name", "level4"}});
    GPGSHandler::showLeaderBoard();
    // The sink is a local object held by pointer, so it must be detached before it goes out of
    // scope.
    GPGSHandler::setSink(nullptr);
    EXPECT_EQ(GPGSHandler::journal(),
              (std::vector<std::string>{"setHighscore 5 40", "setHighscore 6 12",
                                        "event ChallengeFailed Attempt=1 Name=level4",
                                        "showLeaderBoard"}));
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"score 6 12", "ChallengeFailed 2"}));
    EXPECT_EQ(GPGSHandler::saveGame, "gameSave");
    GPGSHandler::clearJournal();
}

}  // namespace
}  // namespace game
