// The game manager's levels, challenges and modes: selecting a level, drawing the
// endless mode's challenges, entering and leaving the modes.
#include <algorithm>

#include "audience/Crowd.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/AchievementHandler.h"
#include "game/GameManager.h"
#include "game/GameUIHandler.h"
#include "game/Level.h"
#include "game/LevelManager.h"
#include "game/PatternLibrary.h"
#include "game/PatternSelect.h"
#include "game/PracticeScreen.h"
#include "localization/Localization.h"
#include "presentation/BackAction.h"
#include "presentation/CameraController.h"
#include "presentation/PopupDialog.h"
#include "simulation/Juggler.h"
#include "simulation/Util.h"

namespace game {
namespace {

using GameState = GameManager::GameState;

// An empty reference is skipped, so a scene may leave out a layer and the callers need no checks
// of their own.
void setActive(const engine::Ref<engine::Node>& node, bool active) {
    if (engine::Node* n = node.get()) n->setActive(active);
}

}  // namespace

// The order matters: level 1 gives the manager a valid level before the record is read, and
// applyProgress comes last because it needs the finished levels and challenge indices that load
// puts into gameData.
void GameManager::start() {
    bindMenuControls();
    if (!menuUI) return;  // a scene without a menu opens on practice
    setLevel(1);
    load();
    setActive(circus, false);
    setActive(practice, false);
    if (gameUIHandler) {
        for (PopupDialog* p : {gameUIHandler->popupPanel.get(), gameUIHandler->infoPanel.get()})
            if (p) p->node().setActive(false);
    }
    showLevels(false);
    enableMenu(true);
    if (heightUISlider) {
        // The maximum is set before the value, so the stored height is applied to the widened
        // range. A height below the slider's minimum is raised to it.
        heightUISlider->setMaxValue(6.0f);
        heightUISlider->setValue(std::max(gameData.h, heightUISlider->minValue()));
    }
    applyProgress();
}

// Hands the record to the level list, which must know the finished levels and stars before it
// unlocks anything and names the level to go on with. The best streak can only rise here, so a
// smaller stored one never lowers it.
void GameManager::applyProgress() {
    maxStreak = std::max(maxStreak, gameData.maxS);
    if (!levelManager) return;
    levelManager->setDone(gameData.l);
    levelManager->setStars(gameData.ca);
    levelManager->unlock();
    setLevel(levelManager->getLevel());
}

// --- levels and challenges ---

void GameManager::setLevel(int l) {
    if (levels.empty()) return;
    // Levels count from 1 while the vector counts from 0: with 10 levels, a request for 12 becomes
    // level 10 at index 9, and 0 becomes level 1.
    level = std::clamp(l, 1, static_cast<int>(levels.size()));
    currentLevel = levels[static_cast<std::size_t>(level - 1)];
    // A running maximum: going back to an earlier level keeps the greatest height reached so far.
    if (currentLevel) maxHeight = std::max(maxHeight, currentLevel->maxHeight);
    maxNumberOfObjects = MAX_NUM_ITEMS;
    currentAchievements.clear();
    if (currentLevel)
        for (AchievementHandler* a :
             currentLevel->node().getComponentsInChildren<AchievementHandler>(true))
            currentAchievements.emplace_back(a);
    numberOfAchievements = static_cast<int>(currentAchievements.size());
    // A height of exactly 0 marks a challenge without its own height. The value is written into
    // the challenge itself, so later calls find it set and leave it alone, even if maxHeight has
    // grown since.
    if (level < numberOfLevels) {
        for (const auto& a : currentAchievements)
            if (a && a->height == 0.0f) a->height = maxHeight;
    } else if (state == GameState::LEVEL) {
        // Advancing past the ordinary levels during play turns the run into the endless mode,
        // which needs a drawn challenge at once instead of the stored one.
        state = GameState::END_GAME;
        setRandomAchievement();
    }
}

int GameManager::challengeIndex() {
    if (level < 1 || level > static_cast<int>(gameData.ca.size())) return 0;
    return gameData.ca[static_cast<std::size_t>(level - 1)];
}

// Writes straight into the save record, so the position in the level is kept by the next save. A
// level without an entry is ignored, just as challengeIndex reads it as 0.
void GameManager::setChallengeIndex(int index) {
    if (level < 1 || level > static_cast<int>(gameData.ca.size())) return;
    gameData.ca[static_cast<std::size_t>(level - 1)] = index;
}

AchievementHandler* GameManager::getAchievement() {
    if (numberOfAchievements <= 0) return nullptr;
    // The stored index may not fit this level's list, so it is wrapped: 7 with 5 challenges gives
    // 2, and a negative one gives 0.
    const int index = std::max(0, challengeIndex()) % numberOfAchievements;
    return currentAchievements[static_cast<std::size_t>(index)].get();
}

// In a level, null means the last challenge is done, and the index then stays where it is: with 5
// challenges, index 3 moves to 4 and index 4 returns null. In modes other than the level and
// endless ones, the current challenge comes back unchanged.
AchievementHandler* GameManager::getNextAchievement() {
    if (state == GameState::LEVEL) {
        if (challengeIndex() >= numberOfAchievements - 1) return nullptr;
        setChallengeIndex(challengeIndex() + 1);
    } else if (state == GameState::END_GAME) {
        setRandomAchievement();
    }
    return getAchievement();
}

void GameManager::setRandomAchievement() {
    if (numberOfAchievements <= 0) return;
    const int current = challengeIndex();
    // Starting at the current index forces at least one draw, and drawing goes on while the same
    // challenge comes up. If all 64 draws repeat it, the challenge stays.
    int next = current;
    // With a single challenge no other exists; a few draws are enough otherwise.
    for (int tries = 0; tries < 64 && (next == current || numberOfAchievements == 1); ++tries) {
        next = Util::getRandomInt() % numberOfAchievements;
        if (numberOfAchievements == 1) break;
    }
    setChallengeIndex(next);
    if (AchievementHandler* a = getAchievement())
        a->balance = a->randomBalance && Util::getRandomInt() % 3 == 0;
}

// Level 3 looks up LEVEL_3_COMPLETED. A missing translation gives an empty string, so the raw key
// is never shown.
std::string GameManager::getLevelDescription() const {
    const std::string key = "LEVEL_" + std::to_string(level) + "_COMPLETED";
    return Localization::HasTranslation(key) ? Localization::Translate(key) : std::string();
}

int GameManager::getNumberOfObjects() const {
    return practiceScreen ? practiceScreen->getNumberOfObjects() : 3;
}

JugglerObject* GameManager::getSelectedItem() const {
    return practiceScreen ? practiceScreen->selectedTemplate() : nullptr;
}

// --- modes ---

void GameManager::commonStart(GameState newState, bool resume, bool play) {
    // The state comes first because the steps below read it: the time scale, the juggler's set-up
    // and the game screen all depend on the new mode.
    state = newState;
    initScene();
    if (juggler) juggler->node().setActive(true);
    int props = getNumberOfObjects();
    if (isChallenge()) {
        // Must run before initGame: it limits the chooser to the demanded prop, and
        // getSelectedItem then hands that prop to the juggler. The challenge's own count also
        // replaces the player's.
        initChallenge();
        if (const AchievementHandler* a = getAchievement()) props = a->numberOfObjects;
    }
    setTime();
    if (juggler) juggler->initGame(props, getSelectedItem(), isBalancing(), state);
    if (gameUIHandler) gameUIHandler->initUI(resume, play);
    showMenu(false);
    if (juggler) updateCameraHeight(juggler->getThrowConfig());
}

void GameManager::initScene() {
    const bool challenge = isChallenge();
    setActive(circus, challenge);
    setActive(practice, !challenge);
    engine::Node* stage = challenge ? circus.get() : practice.get();
    if (referenceTransform && stage) referenceTransform->setParent(stage, false);
}

// storedItem holds the player's prop while a challenge forces another, and -1 means nothing is
// kept. With item 4 chosen, a challenge for another kind stores 4; a following one of a third kind
// leaves it, since storedItem is no longer negative. A challenge for any prop lifts the limits
// first and then selects item 4 again.
void GameManager::initChallenge() {
    if (crowd) crowd->init(isBalancing());
    const AchievementHandler* a = getAchievement();
    PracticeScreen* chooser = practiceScreen.get();
    if (!a || !chooser) return;
    if (a->type == JugglerObject::Type::UNDEFINED) {
        chooser->resetLimits();
        if (storedItem >= 0) chooser->selectItem(storedItem);
        storedItem = -1;
        return;
    }
    // Only props of the demanded kind can be chosen; the player's own choice waits.
    if (chooser->selectedKind() != a->type && storedItem < 0) storedItem = chooser->selectedItem();
    chooser->limitTo(a->type);
}

// A mode without its slider, and each challenge, runs at normal speed, which also undoes a slower
// pace left by practice or a demonstration.
void GameManager::setTime() {
    if (state == GameState::PRACTICE && timePractice) {
        setTimeScale(timePractice->value());
    } else if (state == GameState::SHOW_PATTERNS && timeDemo) {
        setTimeScale(timeDemo->value());
    } else {
        setTimeScale(1.0f);
    }
}

bool GameManager::isMatching() const {
    if (state != GameState::PRACTICE || !juggler) return false;
    if ((balanceToggle && balanceToggle->isOn()) || juggler->hasBall()) return false;
    // The same template: another ball of the carousel needs the act set up again.
    const JugglerObject* selected = getSelectedItem();
    const JugglerObject* current = juggler->getItem();
    return selected && current && selected == current;
}

void GameManager::startPractice() {
    engine::Ref<GameManager> self(this);
    if (backAction)
        backAction->show([self] {
            if (self) self->exitGame();
        });
    commonStart(GameState::PRACTICE, false, false);
    if (practiceScreen) practiceScreen->offerHowTo();
}

void GameManager::chooseLevel() {
    showLevels(true);
    engine::Ref<GameManager> self(this);
    if (backAction)
        backAction->show([self] {
            if (self) self->showLevels(false);
        });
}

void GameManager::startShow(int index) {
    engine::Ref<GameManager> self(this);
    if (backAction)
        backAction->show([self] {
            if (self) self->exitGame();
        });
    showLevels(false);
    // setLevel clamps the index, so the choice of mode below must look at level and not at the
    // requested index.
    setLevel(index);
    commonStart(level < numberOfLevels ? GameState::LEVEL : GameState::END_GAME, false, false);
    if (juggler) juggler->playFanfare();
}

void GameManager::startDemo(bool backToChallenge) {
    if (gameUIHandler) {
        // The dialog is put aside before the screen is cleared, so that restoreGame can bring it
        // back later.
        if (backToChallenge) gameUIHandler->storePopup();
        gameUIHandler->clearUI();
    }
    if (juggler && juggler->node().activeInHierarchy()) juggler->quit();
    // The demonstrations need a character that knows custom throws: the next one stands in.
    if (juggler && !juggler->hasCustomThrowSupport && !jugglers.empty() && storedJuggler < 0) {
        storedJuggler = currentJuggler;
        switchJuggler(currentJuggler + 1);
    }
    // Opened from the main menu, the demonstrations lead back to it.
    const bool fromMenu = !backToChallenge && menuUI && menuUI->activeSelf();
    // The way back is settled here because commonStart hides the menu, after which fromMenu could
    // no longer be read. The character is switched back before the act or menu returns, so a new
    // act is set up with the player's own juggler.
    engine::Ref<GameManager> self(this);
    if (backAction)
        backAction->show([self, backToChallenge, fromMenu] {
            if (!self) return;
            setActive(self->patternUI, false);
            if (self->patternSelect) self->patternSelect->stopPattern();
            if (self->storedJuggler >= 0) self->switchJuggler(self->storedJuggler);
            self->storedJuggler = -1;
            if (backToChallenge) {
                self->restoreGame();
            } else if (fromMenu) {
                if (self->practiceScreen) self->practiceScreen->setEnabled(true);
                self->exitGame();
            } else {
                self->startPractice();
            }
        });
    height = 1.6f;
    commonStart(GameState::SHOW_PATTERNS, false, false);
    setActive(patternUI, true);
    if (!patternSelect) return;
    patternSelect->init();
    const AchievementHandler* a = backToChallenge ? getAchievement() : nullptr;
    if (!a || a->showPatterns.empty()) return;
    // The challenge names its tricks; the menu starts their demonstrations.
    const auto names = PatternLibrary::shared().namesForTricks(a->showPatterns, a->numberOfObjects);
    if (!names.empty()) patternSelect->startPattern(names);
}

void GameManager::restoreGame() {
    commonStart(level < numberOfLevels ? GameState::LEVEL : GameState::END_GAME, true, false);
}

// A challenge started without play shows its description and waits, whereas the other modes begin
// juggling at once.
void GameManager::startGame(bool play) {
    commonStart(state, false, play);
    if ((play || !isChallenge()) && juggler) juggler->play(true);
}

void GameManager::exitGame() {
    // Detached before the stages are switched off, or it would become inactive along with its
    // parent. initScene attaches it again.
    if (referenceTransform) referenceTransform->setParent(nullptr, false);
    // Leaving the endless mode ends the streak and draws another challenge, so coming back does
    // not offer the one just left.
    if (state == GameState::END_GAME) {
        currentStreak = 0;
        setRandomAchievement();
    }
    if (juggler) juggler->quit();
    setActive(circus, false);
    setActive(practice, false);
    if (practiceScreen) {
        practiceScreen->resetLimits();
        if (storedItem >= 0) practiceScreen->selectItem(storedItem);
    }
    storedItem = -1;
    if (gameUIHandler) gameUIHandler->clearUI();
    enableMenu(true);
    // A challenge was reached through the level list, whose way back is still on the
    // stack: show the list again. Practice was reached from the menu, which stays.
    if (isChallenge()) {
        showLevels(true);
        // The list's way back is a touch away as well as on the back key.
        if (backAction && backAction->button && backAction->depth() > 0)
            backAction->button->setActive(true);
    }
}

// Hiding the menu must not clear the game screen: commonStart calls this right after initUI has
// built it.
void GameManager::showMenu(bool visible) {
    setActive(menuUI, visible);
    // Behind the menu the act's own framing: the customisation screen and the editor move
    // the camera their own way and leave it there.
    if (visible && currentCamera) currentCamera->reframe();
    if (visible && gameUIHandler) gameUIHandler->clearUI();
    askConsent(visible);
}

// Touches the list layer alone; the menu's visibility and the back stack are left to the callers.
void GameManager::showLevels(bool visible) {
    setActive(levelListUI, visible);
}

}  // namespace game
