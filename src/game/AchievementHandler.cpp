/*
 * Judges a challenge against the catches and the trick recognizer's counts, words its progress,
 * and reports service achievements. An act's results go through reportAchievements, which turns
 * tricks, catch totals and the number of different tricks into identifiers and hands each to
 * reportAchievement. That sends an identifier only if it is neither accepted already nor awaiting
 * an answer. Both lists are shared by all challenges and last until resetReported clears them.
 */
#include "game/AchievementHandler.h"

#include <algorithm>
#include <utility>

#include "engine/core/Scene.h"
#include "game/GameManager.h"
#include "localization/Localization.h"
#include "services/GPGSHandler.h"

namespace game {
namespace {

using TrickType = TrickHandler::TrickType;

// Tricks with their own identifier for some prop counts; every other count shares the
// "other" identifier.
struct CountSplit {
    TrickType trick;
    // Prop counts that have an identifier of their own.
    std::vector<int> counts;
};

// Give each trick one entry at most: getAchievement stops at the first match, while
// allAchievements walks through all of them.
const std::vector<CountSplit>& countSplits() {
    static const std::vector<CountSplit> splits = {
        {TrickType::Cascade, {5, 7, 9}},
        {TrickType::SprungCascade, {4}},
        {TrickType::Box, {4, 5}},
        {TrickType::HalfBox, {4, 5}},
        {TrickType::Shower, {4, 5, 6, 7}},
        {TrickType::Snake, {4, 5, 6, 7}},
        {TrickType::Infinity, {5}},
        {TrickType::Fountain, {6, 8, 10}},
        {TrickType::FountainSynced, {6, 8, 10}},
        {TrickType::CascadeSkip, {6, 8, 10}},
        {TrickType::FountainSkip, {7, 9}},
        {TrickType::OneHand, {4, 5, 6}},
        {TrickType::BalanceSnake, {4}},
    };
    return splits;
}

std::string lowerName(TrickType trick) {
    std::string name(TrickHandler::trickTypeName(trick));
    // The lambda takes an unsigned char because std::tolower is undefined for negative values
    // other than EOF, which a plain char can hold.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

}  // namespace

// Paired by index with scoreAchievements, and kept in ascending order because reportAchievements
// stops at the first total not reached.
const std::array<int, 8> AchievementHandler::scores = {25, 50, 100, 150, 250, 500, 750, 1000};
const std::array<std::string, 8> AchievementHandler::scoreAchievements = {
    "ach_catches_25",  "ach_catches_50",  "ach_catches_100", "ach_catches_150",
    "ach_catches_250", "ach_catches_500", "ach_catches_750", "ach_catches_1000"};
// Index 0 stands for three different tricks, index 6 for nine.
const std::array<std::string, 7> AchievementHandler::patternAchievements = {
    "ach_tricks_3", "ach_tricks_4", "ach_tricks_5", "ach_tricks_6",
    "ach_tricks_7", "ach_tricks_8", "ach_tricks_9"};

// Can be null; the callers then treat it as nothing counted.
TrickHandler* AchievementHandler::trickHandler() {
    return GameManager::trickHandler.get();
}

// With no tricks listed, total catches decide. Otherwise enough different tricks must have passed,
// and each named one must be among them; Undefined entries only raise the number needed. For a
// list of Cascade and Undefined, passing Box and Shower gives the two tricks but still fails for
// want of Cascade.
bool AchievementHandler::checkCriteria(int catches) {
    bool met = false;
    if (tricks.empty()) {
        met = catches >= minimumCatches;
    } else if (const TrickHandler* th = trickHandler()) {
        met = th->countTricksPassed(minimumCatches) >= static_cast<int>(tricks.size());
        for (TrickType t : tricks)
            if (t != TrickType::Undefined && !th->isTrickPassed(t, minimumCatches)) met = false;
    }
    // Only ever set here: a later act that falls short returns false but leaves the challenge
    // completed.
    if (met) completed = true;
    return met;
}

// The size test also rules out an empty list, for which all_of would be true.
bool AchievementHandler::IsAnyTransition() const {
    return tricks.size() > 1 && std::all_of(tricks.begin(), tricks.end(),
                                            [](TrickType t) { return t == TrickType::Undefined; });
}

void AchievementHandler::forEachTrick(const std::function<void(TrickType, int)>& callback) {
    const TrickHandler* th = trickHandler();
    if (!th) return;
    for (const auto& [trick, count] : th->consequtiveThrows)
        if (trick != TrickType::Undefined && count > 0) callback(trick, count);
}

// Writes one line per trick, such as "name: 7/10" for 7 throws with a minimum of 10. If the list
// names any trick, only the named ones appear; a list of Undefined entries shows whatever tricks
// were counted.
std::string AchievementHandler::getResult(int catches) const {
    std::string sb;
    sb.reserve(30);
    auto line = [&](TrickType trick, int count) {
        if (!sb.empty()) sb += "\n";
        sb += std::string(TrickHandler::getTrick(trick)) + ": " + std::to_string(count) + "/" +
              std::to_string(minimumCatches);
    };
    const TrickHandler* th = trickHandler();
    const bool named = std::any_of(tricks.begin(), tricks.end(),
                                   [](TrickType t) { return t != TrickType::Undefined; });
    if (named) {
        for (TrickType t : tricks)
            if (t != TrickType::Undefined) line(t, th ? th->getThrows(t) : 0);
    } else if (!tricks.empty()) {
        forEachTrick(line);
    }
    // Reached for an empty list, and for free-choice tricks when none has been counted yet.
    if (sb.empty())
        sb = Localization::Translate(Language::Strings::TOTAL_CATCHES) + ": " +
             std::to_string(catches);
    return sb;
}

// The empty result for Undefined or an index out of range is dropped later by reportAchievement,
// so callers need no test.
std::string AchievementHandler::getAchievement(TrickType trick, int nbrItems) {
    const int index = static_cast<int>(trick);
    if (trick == TrickType::Undefined || index <= 0 || index >= TrickHandler::TRICK_TYPE_COUNT)
        return {};
    const std::string base = "ach_" + lowerName(trick);
    for (const CountSplit& split : countSplits()) {
        if (split.trick != trick) continue;
        const bool own =
            std::find(split.counts.begin(), split.counts.end(), nbrItems) != split.counts.end();
        // With own counts 5, 7 and 9, five props give the suffix "_5" and three props give
        // "_other".
        return base + "_" + (own ? std::to_string(nbrItems) : std::string("other"));
    }
    return base;
}

std::vector<std::string> AchievementHandler::allAchievements() {
    std::vector<std::string> ids;
    for (int i = 1; i < TrickHandler::TRICK_TYPE_COUNT; ++i) {
        const auto trick = static_cast<TrickType>(i);
        bool split = false;
        for (const CountSplit& s : countSplits()) {
            if (s.trick != trick) continue;
            split = true;
            for (int n : s.counts) ids.push_back(getAchievement(trick, n));
            // No entry lists 0 as a count, so 0 yields the "other" identifier. Box, with 4 and 5,
            // thus adds three identifiers.
            ids.push_back(getAchievement(trick, 0));
        }
        if (!split) ids.push_back(getAchievement(trick, 0));
    }
    ids.insert(ids.end(), scoreAchievements.begin(), scoreAchievements.end());
    ids.insert(ids.end(), patternAchievements.begin(), patternAchievements.end());
    return ids;
}

void AchievementHandler::reportAchievements(int catches, int nbrItems, int minCatches) {
    forEachTrick([&](TrickType trick, int count) {
        if (count >= minCatches) reportAchievement(getAchievement(trick, nbrItems));
    });
    // A total of 120 reports 25, 50 and 100, then stops at 150.
    for (std::size_t i = 0; i < scores.size() && catches >= scores[i]; ++i)
        reportAchievement(scoreAchievements[i]);
    const TrickHandler* th = trickHandler();
    // Five tricks passed give n = 3, the identifiers for 3, 4 and 5 tricks. Below three n is zero
    // or negative and the loop doesn't run; the cap of 7 keeps the index inside the array.
    const int n = std::min(7, (th ? th->countTricksPassed(minCatches) : 0) - 2);
    for (int i = 0; i < n; ++i) reportAchievement(patternAchievements[static_cast<std::size_t>(i)]);
}

std::vector<std::string>& AchievementHandler::reportedAchievements() {
    static std::vector<std::string> reported;
    return reported;
}

namespace {

// Reports sent whose answer has not come yet: asking again before it comes would send
// the same identifier twice.
std::vector<std::string>& awaitedAchievements() {
    static std::vector<std::string> awaited;
    return awaited;
}

bool contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// Both lists must be cleared: an identifier left in either would not be sent in the new run.
void AchievementHandler::resetReported() {
    reportedAchievements().clear();
    awaitedAchievements().clear();
}

void AchievementHandler::reportAchievement(const std::string& name) {
    if (name.empty() || contains(reportedAchievements(), name) ||
        contains(awaitedAchievements(), name))
        return;
    // Entered before the call, so that an answer arriving during it finds the entry to remove.
    // Added afterwards, the name would stay awaited and block later reports.
    awaitedAchievements().push_back(name);
    // The callback captures nothing and reaches the lists through their functions, so it doesn't
    // depend on any challenge still existing when the answer comes.
    GPGSHandler::reportAchievement(name, [](const std::string& id, bool success) {
        auto& awaited = awaitedAchievements();
        awaited.erase(std::remove(awaited.begin(), awaited.end(), id), awaited.end());
        // A failed report leaves no trace, so the next act tries it again.
        if (success && !contains(reportedAchievements(), id)) reportedAchievements().push_back(id);
    });
}

}  // namespace game
