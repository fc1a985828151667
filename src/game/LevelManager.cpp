/*
 * Keeps the progress of the level list, with the buttons themselves holding each level's state and
 * stars. init collects the buttons and must come before the other calls, which find nothing in an
 * empty list. Marking levels done and then calling unlock moves the window of playable levels
 * forward.
 */
#include "game/LevelManager.h"

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"
#include "game/Level.h"

namespace game {

// Buttons and levels are paired by order, and buttons beyond the last level are not initialised.
// Both lists are rebuilt, so a repeated call leaves no old entries.
void LevelManager::init(const std::vector<Level*>& allLevels) {
    levels.assign(allLevels.begin(), allLevels.end());
    levelButtons.clear();
    if (levelParent)
        for (LevelButton* b : levelParent->getComponentsInChildren<LevelButton>(true))
            levelButtons.emplace_back(b);
    for (std::size_t i = 0; i < levelButtons.size() && i < levels.size(); ++i)
        levelButtons[i]->init(static_cast<int>(i));
}

// The bounds check for the index-based methods: a bad index makes setters do nothing and getters
// return a default.
LevelButton* LevelManager::at(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    return levelButtons[static_cast<std::size_t>(index)].get();
}

int LevelManager::getLevel() const {
    for (int i = 0; i < count(); ++i)
        if (!isDone(i)) return i + 1;
    return count() + 1;
}

bool LevelManager::isDone(int index) const {
    const LevelButton* b = at(index);
    return b && b->getState() == LevelButton::State::DONE;
}

bool LevelManager::isAvailable(int index) const {
    const LevelButton* b = at(index);
    return b && b->getState() != LevelButton::State::LOCKED;
}

// Leaves unlocking to the caller, so a whole array can be marked before the window is computed
// once.
void LevelManager::markDone(int index) {
    if (LevelButton* b = at(index)) {
        b->setState(LevelButton::State::DONE);
        b->setStars(3);
    }
}

void LevelManager::setDone(int index) {
    markDone(index);
    unlock();
}

// Done levels do not use up the limit. With the first level done and a limit of 3, indices 1, 2
// and 3 become playable. Nothing is locked again here.
void LevelManager::unlock() {
    int opened = 0;
    for (int i = 0; i < count() && opened < UNLOCKED_LEVELS; ++i) {
        if (isDone(i)) continue;
        at(i)->setState(LevelButton::State::UNLOCKED);
        ++opened;
    }
}

void LevelManager::setStars(int stars, int index) {
    if (LevelButton* b = at(index)) b->setStars(stars);
}

void LevelManager::clearStars(int index) {
    if (LevelButton* b = at(index)) b->clearStars();
}

void LevelManager::setState(LevelButton::State state, int index) {
    if (LevelButton* b = at(index)) b->setState(state);
}

LevelButton::State LevelManager::getState(int index) const {
    const LevelButton* b = at(index);
    return b ? b->getState() : LevelButton::State::LOCKED;
}

int LevelManager::starsOf(int index) const {
    const LevelButton* b = at(index);
    return b ? b->starsEnabled : 0;
}

// When all 5 levels are done getLevel returns 6, so index 5 is pulled back to 4, the last button.
// With no buttons the index is -1 and the result is null.
engine::RectTransform* LevelManager::getNextLevel() const {
    const int next = getLevel() - 1;
    return getNextLevel(next < count() ? next : count() - 1);
}

engine::RectTransform* LevelManager::getNextLevel(int index) const {
    const LevelButton* b = at(index);
    return b ? b->rectTransform.get() : nullptr;
}

}  // namespace game
