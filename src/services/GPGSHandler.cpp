/*
 * Forwards game-service and analytics calls to a replaceable sink. Each call first adds a line to
 * the journal and then goes to the sink if one is installed, so the journal also shows calls that
 * nobody served. Sink and journal are shared by the whole program and have no lock, so calls must
 * not overlap across threads.
 */
#include "services/GPGSHandler.h"

#include <utility>

namespace game {
namespace {

// Not owned: whoever installs a sink must replace it or set null before destroying it.
GameServicesSink* currentSink = nullptr;

std::vector<std::string>& journalLines() {
    // Built on first use, so it is ready even for a call made during static initialization.
    static std::vector<std::string> lines;
    return lines;
}

// Enough for the calls of a long session; older ones make room.
constexpr std::size_t kJournalLimit = 2000;

}  // namespace

const std::string GPGSHandler::saveGame = "gameSave";
const std::array<std::string, 7> GPGSHandler::leaderBoards = {
    "lb_props_3", "lb_props_4", "lb_props_5", "lb_props_6",
    "lb_props_7", "lb_props_8", "lb_props_9"};
// Five props use entry 2, "ach_props_5"; twelve use entry 7, the last.
const std::array<std::string, 8> GPGSHandler::achievements = {
    "ach_props_3", "ach_props_4", "ach_props_5", "ach_props_6",
    "ach_props_7", "ach_props_8", "ach_props_9", "ach_props_10"};

void GPGSHandler::note(std::string line) {
    auto& lines = journalLines();
    // Making room before adding keeps at most 2000 lines, oldest first.
    if (lines.size() >= kJournalLimit) lines.erase(lines.begin());
    lines.push_back(std::move(line));
}

void GPGSHandler::initializeGPGS(bool autoLogin) {
    note(std::string("initializeGPGS ") + (autoLogin ? "true" : "false"));
    if (currentSink) currentSink->initializeGPGS(autoLogin);
}

void GPGSHandler::loginGPGS() {
    note("loginGPGS");
    if (currentSink) currentSink->loginGPGS();
}

void GPGSHandler::setHighscore(int numberOfObjects, int score) {
    note("setHighscore " + std::to_string(numberOfObjects) + " " + std::to_string(score));
    if (currentSink) currentSink->setHighscore(numberOfObjects, score);
}

void GPGSHandler::reportAchievements(int catches, int numberOfObjects) {
    note("reportAchievements " + std::to_string(catches) + " " + std::to_string(numberOfObjects));
    if (currentSink) currentSink->reportAchievements(catches, numberOfObjects);
}

void GPGSHandler::saveToCloud(const LevelManager& levelManager,
                              const Version::GameData_v8& gameData) {
    note("saveToCloud");
    if (currentSink) currentSink->saveToCloud(levelManager, gameData);
}

void GPGSHandler::showLeaderBoard() {
    note("showLeaderBoard");
    if (currentSink) currentSink->showLeaderBoard();
}

void GPGSHandler::showAchievements() {
    note("showAchievements");
    if (currentSink) currentSink->showAchievements();
}

void GPGSHandler::reportAchievement(const std::string& id,
                                    std::function<void(const std::string&, bool)> done) {
    note("reportAchievement " + id);
    // Without a sink `done` is dropped uncalled, so a caller must not depend on hearing back.
    if (currentSink) currentSink->reportAchievement(id, std::move(done));
}

void GPGSHandler::sendEvent(const std::string& name, const GameServicesSink::Params& params) {
    std::string line = "event " + name;
    // An event "run" with the parameter props = 5 is noted as "event run props=5".
    for (const auto& [key, value] : params) line += " " + key + "=" + value;
    note(std::move(line));
    if (currentSink) currentSink->sendEvent(name, params);
}

void GPGSHandler::setSink(GameServicesSink* sink) {
    // Affects later calls only; those already in the journal are not sent again.
    currentSink = sink;
}

GameServicesSink* GPGSHandler::sink() {
    return currentSink;
}

const std::vector<std::string>& GPGSHandler::journal() {
    // This is the live list, not a snapshot: later calls add to it and can invalidate iterators,
    // so copy it to keep it.
    return journalLines();
}

void GPGSHandler::clearJournal() {
    journalLines().clear();
}

}  // namespace game
