#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "simulation/JugglerObject.h"
#include "tricks/TrickHandler.h"

namespace game {

// One challenge of a level: a number of props of a kind at a height, optionally on the
// ball, up to a catch target in total or for each trick of a list. It also knows the
// game-service achievements an act can earn.
class AchievementHandler : public engine::Component {
  public:
    using TrickType = TrickHandler::TrickType;

    // --- scene content ---
    std::vector<TrickType> tricks;  // Undefined entries stand for any trick
    JugglerObject::Type type = JugglerObject::Type::UNDEFINED;
    int minimumCatches = 10;
    int numberOfObjects = 3;
    float height = 0.0f;  // 0: the level's running maximum height
    bool balance = false;
    bool randomBalance = false;
    std::vector<std::string> showPatterns;

    // --- state ---
    bool completed = false;

    static const std::array<int, 8> scores;
    static const std::array<std::string, 8> scoreAchievements;
    static const std::array<std::string, 7> patternAchievements;

    // Tests the criteria; marks the challenge completed when met.
    bool checkCriteria(int catches);
    std::string getResult(int catches) const;
    bool isDone() const { return completed; }
    void setDone(bool done) { completed = done; }
    // Several different tricks of free choice.
    bool IsAnyTransition() const;

    // The trick recognizer the challenges read (the scene's).
    static TrickHandler* trickHandler();
    // Every counted trick other than Undefined with a count above 0, in counter order.
    static void forEachTrick(const std::function<void(TrickType, int)>& callback);
    // The achievement for a trick at a prop count; empty for none.
    static std::string getAchievement(TrickType trick, int nbrItems);
    // Every identifier of the table (trick, catch total and trick count achievements).
    static std::vector<std::string> allAchievements();
    static void reportAchievements(int catches, int nbrItems, int minCatches);
    static void reportAchievement(const std::string& name);
    // Identifiers the service took since the start of the run.
    static std::vector<std::string>& reportedAchievements();
    // A new run: nothing reported yet and no answer awaited.
    static void resetReported();
};

}  // namespace game
