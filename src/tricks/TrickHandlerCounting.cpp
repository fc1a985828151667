// Streaks, per-trick counters and what the stage display is asked to show.
#include "tricks/TrickHandler.h"

#include "tricks/Spot.h"

namespace game {
namespace {

using TrickType = TrickHandler::TrickType;

}  // namespace

int TrickHandler::lengthInCurrentTricks(TrickType type) const {
    if (!currentTricks) return 0;
    const Trick* trick = currentTricks->find(type);
    return trick ? trick->length : 0;
}

void TrickHandler::addToCounter(TrickType type, int amount) {
    // Before the first clear there are no counters; the juggler clears before play, and a
    // stray call must not grow the table.
    if (std::int32_t* counter = consequtiveThrows.find(type)) *counter += amount;
}

// Counters of matched tricks hold the longest streak, not a total. With 3 props the first Cascade
// match sets the streak to 3 and leaves the counter alone; the next makes the streak 4 and raises
// a lower counter to 4. An Undefined throw keeps the streak number but replaces currentTrick, so
// the same trick afterwards starts over from its length.
void TrickHandler::countTrick(TrickType trickType, int minimumCatches) {
    if (trickType != TrickType::Undefined) {
        if (trickType == currentTrick) {
            ++currentStreak;
            if (std::int32_t* counter = consequtiveThrows.find(trickType))
                if (*counter < currentStreak) *counter = currentStreak;
        } else if (trickType == TrickType::Flats) {
            trickChanged = true;
            currentStreak = 0;
        } else {
            trickChanged = true;
            // The throws the rule has just matched already belong to the streak.
            currentStreak = lengthInCurrentTricks(trickType);
        }
    }
    currentTrick = trickType;
    // Runs on every call, named trick or not, so this counter totals the throws counted.
    addToCounter(TrickType::Undefined, 1);
    showTrick(currentStreak, minimumCatches, false);
}

// Waits for one throw beyond the first match: a 3-prop Cascade starts at 3 and is named at 4.
// Flats start at 0 and are named at 3, their fourth throw in a row.
bool TrickHandler::isNewTrick(int streak) const {
    const int threshold =
        currentTrick == TrickType::Flats ? 2 : lengthInCurrentTricks(currentTrick);
    return streak > threshold && trickChanged;
}

// Zero also passes the modulo test, so showTrick turns it away first. In a challenge for 30
// catches the count shows at 25, 30 and 50; a target below 5 gets no showing of its own.
bool TrickHandler::shouldDisplayCount(int streak, int minimumCatches) const {
    return (streak >= 5 && streak == minimumCatches && inChallenge()) || streak % 25 == 0;
}

bool TrickHandler::shouldCount(bool countUndefined) const {
    return countUndefined || currentTrick != TrickType::Undefined;
}

void TrickHandler::showTrick(int streak, int minimumCatches, bool countUndefined) {
    if (!countUndefined) {
        if (streak == 0 || currentTrick == TrickType::Undefined) return;
        // A name takes precedence over a count on the same throw, and clearing trickChanged keeps
        // it from being shown again until countTrick starts a new streak.
        if (isNewTrick(streak)) {
            showOnSpot(currentTrick);
            if (inChallenge()) applaud();
            trickChanged = false;
            return;
        }
    } else if (streak == 0) {
        return;
    }
    if (shouldDisplayCount(streak, minimumCatches)) {
        // A custom configuration's count is of catches, a trick's streak of throws.
        showNumberOnSpot(streak, !countUndefined);
        if (inChallenge()) applaud();
    }
}

// Adds one per prop, so two claps with 3 props make 6, and leaves the streak and current trick
// alone.
void TrickHandler::clap(int numberOfObjects) {
    addToCounter(TrickType::Clap, numberOfObjects);
}

void TrickHandler::pirouette(bool isDoublePirouette, int numberOfObjects) {
    addToCounter(isDoublePirouette ? TrickType::DoublePirouette : TrickType::Pirouette,
                 numberOfObjects);
}

void TrickHandler::balance(int numberOfObjects) {
    addToCounter(TrickType::Balance, numberOfObjects);
}

int TrickHandler::getThrows(TrickType trick) const {
    const std::int32_t* counter = consequtiveThrows.find(trick);
    return counter ? *counter : 0;
}

int TrickHandler::getCatches(TrickType type) const {
    return getThrows(type);
}

// Undefined is excluded because its counter rises with every throw counted.
bool TrickHandler::isTrickPassed(TrickType type, int minimumCatches) const {
    return type != TrickType::Undefined && getThrows(type) >= minimumCatches;
}

int TrickHandler::countTricksPassed(int minimumCatches) const {
    int passed = 0;
    for (const auto& entry : consequtiveThrows)
        if (isTrickPassed(entry.first, minimumCatches)) ++passed;
    return passed;
}

void TrickHandler::showOnSpot(TrickType type) {
    if (Spot* display = spot.get()) display->show(type);
    if (displayListener_) displayListener_(Display{false, type, 0});
}

// The listener is told even when there is no spot, but not whether the number was worded as
// throws.
void TrickHandler::showNumberOnSpot(int number, bool asThrows) {
    if (Spot* display = spot.get())
        asThrows ? display->showThrows(number) : display->showNumber(number);
    if (displayListener_) displayListener_(Display{true, TrickType::Undefined, number});
}

void TrickHandler::clearSpot() {
    if (Spot* display = spot.get()) display->clear();
}

}  // namespace game
