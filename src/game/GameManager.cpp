/*
 * Decides how an act is counted, when it ends and what follows. The juggler's events come in
 * through onPlay(), onCatch() and onDropped(); the last two lead to onGameOver(), which reports
 * the score and then takes the winning or losing path. The mode, catch count, streak and current
 * juggler are static and shared by these steps, so awake() has to set the instance and the juggler
 * before events can have their full effect. The queries below answer from the same state, with the
 * mode choosing whether a challenge, a slider or a static value applies.
 */
#include "game/GameManager.h"

#include "engine/ui/Toggle.h"

#include <algorithm>
#include "audience/Crowd.h"
#include "editor/ConfigSelect.h"
#include "editor/ThrowConfig.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Slider.h"
#include "game/AchievementHandler.h"
#include "game/GameUIHandler.h"
#include "game/Level.h"
#include "game/LevelManager.h"
#include "game/PracticeScreen.h"
#include "input/ActInput.h"
#include "localization/Localization.h"
#include "presentation/CameraController.h"
#include "services/GPGSHandler.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"
#include "tricks/TrickHandler.h"

namespace game {

float GameManager::height = 1.6f;
GameManager::GameState GameManager::state = GameManager::GameState::END_GAME;
engine::Ref<engine::Node> GameManager::referenceTransform;
bool GameManager::sound = false;
glm::vec3 GameManager::screenRay{0.0f};
int GameManager::level = 1;
float GameManager::maxHeight = 1.6f;
int GameManager::maxNumberOfObjects = GameManager::MAX_NUM_ITEMS;
int GameManager::maxStreak = 0;
int GameManager::currentStreak = 0;
engine::Ref<Juggler> GameManager::juggler;
engine::Ref<TrickHandler> GameManager::trickHandler;
engine::Ref<GameManager> GameManager::instance;
engine::Ref<GameUIHandler> GameManager::gameUIHandler;
int GameManager::catches = 0;
Version::GameData_v8 GameManager::gameData;
std::vector<engine::Ref<Level>> GameManager::levels;
engine::Ref<Level> GameManager::currentLevel;
std::vector<engine::Ref<AchievementHandler>> GameManager::currentAchievements;
int GameManager::numberOfLevels = 0;
int GameManager::numberOfAchievements = 0;

// Repeats the initial values of the definitions above; a new static field has to be added in both
// places, or its value carries over into the next scene or test.
void GameManager::resetStatics() {
    height = 1.6f;
    state = GameState::END_GAME;
    referenceTransform = nullptr;
    sound = false;
    screenRay = glm::vec3(0.0f);
    level = 1;
    maxHeight = 1.6f;
    maxNumberOfObjects = MAX_NUM_ITEMS;
    maxStreak = 0;
    currentStreak = 0;
    juggler = nullptr;
    trickHandler = nullptr;
    instance = nullptr;
    gameUIHandler = nullptr;
    catches = 0;
    gameData = Version::GameData_v8{};
    levels.clear();
    currentLevel = nullptr;
    currentAchievements.clear();
    numberOfLevels = 0;
    numberOfAchievements = 0;
}

void GameManager::awake() {
    instance = this;
    // An index outside the list leaves the static juggler as it was.
    if (currentJuggler >= 0 && currentJuggler < static_cast<int>(jugglers.size()))
        juggler = jugglers[currentJuggler];
    trickHandler = scene().findComponent<TrickHandler>(true);
    referenceTransform = refTtransform;
    gameUIHandler = node().getComponent<GameUIHandler>();
    if (gameUIHandler) gameUIHandler->clearUI();
    if (catchToggle) catchToggle->setIsOn(true);
    Localization::Init();
    initLevels();
}

void GameManager::initLevels() {
    // Clearing first lets this run again when levels are added later, without listing the earlier
    // ones twice.
    levels.clear();
    if (levelParent)
        for (Level* l : levelParent->getComponentsInChildren<Level>(true)) levels.emplace_back(l);
    numberOfLevels = static_cast<int>(levels.size());
    if (levelManager) {
        std::vector<Level*> all;
        for (const auto& l : levels) all.push_back(l.get());
        levelManager->init(all);
    }
}

// --- events from the juggler ---

void GameManager::onPlay() {
    catches = 0;
    // isCompleted() accepts a challenge already marked done without checking its criteria, so the
    // mark has to be cleared for the new act to earn it again.
    if (isChallenge())
        if (AchievementHandler* a = getAchievement()) a->setDone(false);
    if (gameUIHandler) gameUIHandler->initPlayUI();
    if (instance) instance->setTime();
}

void GameManager::onCatch(int numberOfObjects, JuggleHand* otherHand) {
    Juggler* j = juggler.get();
    if (!j) return;
    // With several props, catches count only once both hands have emptied, so catches made before
    // that add nothing to the score. A single prop counts from its first catch.
    const bool bothThrown =
        j->leftHand && j->rightHand && j->leftHand->hasEmptied() && j->rightHand->hasEmptied();
    if (numberOfObjects == 1 || bothThrown) {
        ++catches;
        if (!isDefaultConfig(j->getThrowConfig()) && trickHandler)
            trickHandler->showTrick(catches, 0, true);
    }
    if (j->isHoldingAll()) {
        const bool otherThrowing = otherHand && otherHand->isThrowing();
        // Holding everything does not always mean the act is over. Three or more props in the
        // hands end it; two end it unless the other hand is just throwing. A single prop is all
        // held at every catch, so it ends only when the challenge's goal is met, and in practice
        // it carries on because isCompleted() is false there.
        const bool ends = numberOfObjects > 2 || (numberOfObjects == 2 && !otherThrowing) ||
                          (numberOfObjects == 1 && isCompleted(catches));
        if (ends) {
            if (gameUIHandler) {
                gameUIHandler->catchAll();
            } else {
                j->doCatch();
            }
            j->Hold();
            if (instance) instance->onGameOver();
        }
    } else if (isChallenge() && j->leftHand && !j->leftHand->getCatchAll() &&
               isCompleted(catches)) {
        // The goal is met while props are still in the air. The toggle chooses between catching
        // them at once and offering the button; if the left hand's catch-all is already set, this
        // branch is not entered again.
        const bool atOnce = instance && instance->catchToggle && instance->catchToggle->isOn();
        if (gameUIHandler) {
            if (atOnce) {
                gameUIHandler->catchAll();
            } else {
                gameUIHandler->showCatchButton();
            }
        }
    }
    if (gameUIHandler) gameUIHandler->onCatch();
}

void GameManager::onDropped() {
    if (instance) instance->onGameOver();
}

void GameManager::onGameOver() {
    ActInput::of(scene()).actEnded();
    Juggler* j = juggler.get();
    if (!j) return;
    if (isBalancing()) j->stopJuggling();
    // A demonstration ends here, before any score is reported or a win or loss is shown.
    if (state == GameState::SHOW_PATTERNS) return;
    const int props = j->getNumberOfObjects();
    GPGSHandler::reportAchievements(catches, props);
    reportHighscore(props, catches);
    // The count in catches is still that of the finished act; it returns to zero only when
    // onPlay() starts the next.
    if (isChallengeCompleted()) {
        gameOverWin();
    } else {
        gameOverLose(j->hasFallen(), j->isHoldingAll());
    }
    if (trickHandler) trickHandler->clearSpot();
}

bool GameManager::isChallengeCompleted() const {
    // Reaching the goal is not enough: the props must all be held and the catch button gone.
    // Dropping them while the button is still offered is a loss.
    const bool buttonShowing = gameUIHandler && gameUIHandler->catchButtonShowing();
    return isChallenge() && juggler && juggler->isHoldingAll() && isCompleted(catches) &&
           !buttonShowing;
}

void GameManager::gameOverLose(bool isFalling, bool isHoldingAll) {
    // The failure animation plays only when the character has not fallen and is not holding every
    // prop. Its flag is true below ten catches.
    if (!isFalling && !isHoldingAll && juggler) juggler->failAnimation(catches < 10);
    if (!isChallenge()) {
        if (gameUIHandler) gameUIHandler->gameOverPractice(catches);
        return;
    }
    if (crowd) crowd->fail();
    if (shouldSendAnalytics())
        sendAnalytics("ChallengeFailed", {{"Attempt", "1"}, {"Name", levelName(level)}});
    const AchievementHandler* a = getAchievement();
    if (gameUIHandler)
        gameUIHandler->showLoseUI(catches, a ? a->getResult(catches) : std::string(), isHoldingAll);
}

void GameManager::gameOverWin() {
    if (juggler) juggler->winAnimation();
    if (crowd) crowd->celebrate();
    // Both challenges are looked up before levelUp(), which changes the level and the challenge
    // index they depend on.
    AchievementHandler* prev = getAchievement();
    AchievementHandler* next = getNextAchievement();
    // The short circuit matters: incStreak() changes the counters, so wins in the LEVEL state
    // neither lengthen the streak nor count as a record.
    const bool record = state == GameState::END_GAME && incStreak();
    if (!next) {
        // The number and text of the finished level are kept for the screen, since levelUp() moves
        // on before it is shown. After the last challenge of level 3, the screen is still given 3.
        const int finished = level;
        const std::string text = getLevelDescription();
        levelUp();
        if (gameUIHandler) gameUIHandler->showLevelUpUI(prev, catches, finished, text);
    } else if (gameUIHandler) {
        gameUIHandler->showWinUI(prev, catches, record);
    }
    if (levelManager) levelManager->setStars(challengeIndex(), level - 1);
    if (levelManager) GPGSHandler::saveToCloud(*levelManager, gameData);
    // Won progress reaches the disk at once: a crash or a killed app would otherwise lose
    // every level since the last pause.
    saveRecord();
}

bool GameManager::incStreak() {
    // Compared before the increment: a streak of 4 with a best of 4 is a record and both become 5,
    // while 2 against a best of 4 becomes 3 and is none. The first win after a reset, 0 against 0,
    // is a record too.
    const bool record = currentStreak == maxStreak;
    ++currentStreak;
    maxStreak = std::max(maxStreak, currentStreak);
    return record;
}

void GameManager::levelUp() {
    // The level manager counts from 0 while level counts from 1, so finishing level 3 marks index
    // 2. This must come before setLevel() changes the number.
    if (levelManager) levelManager->setDone(level - 1);
    setChallengeIndex(0);
    setLevel(level + 1);
}

void GameManager::reportHighscore(int numberOfObjects, int score) {
    // Practice slowed below normal speed, such as 0.8, gives no highscore; a value of exactly 1
    // does. The time slider is ignored in the other modes.
    const bool slowMotion = state == GameState::PRACTICE && instance && instance->timePractice &&
                            instance->timePractice->value() < 1.0f;
    if (hasConsent() && numberOfObjects >= 3 && numberOfObjects <= 9 && score >= 1 && !slowMotion)
        GPGSHandler::setHighscore(numberOfObjects, score);
}

bool GameManager::shouldSendAnalytics() {
    return engine::Device::type() == engine::Device::Type::Handheld && hasConsent();
}

std::string GameManager::levelName(int levelNumber) {
    return "level" + std::to_string(levelNumber);
}

void GameManager::sendAnalytics(const std::string& event,
                                const std::vector<std::pair<std::string, std::string>>& params) {
    GPGSHandler::sendEvent(event, params);
}

// --- mode entry and exit ---

void GameManager::restartGame(bool play) {
    GameManager* gm = instance.get();
    if (!gm || !juggler) return;
    // When the setup still matches, only the number of props is adjusted, and only if it differs;
    // otherwise the act is quit and set up anew through startGame().
    if (gm->isMatching()) {
        const int wanted = gm->getNumberOfObjects();
        if (wanted != juggler->getNumberOfObjects()) juggler->setNumberOfObjects(wanted);
        juggler->play(true);
        return;
    }
    juggler->quit();
    gm->startGame(play);
}

// --- queries ---

GameManager* GameManager::getInstance() {
    return instance.get();
}
Juggler* GameManager::getJuggler() {
    return juggler.get();
}
GameUIHandler* GameManager::getGameUIHandler() {
    return gameUIHandler.get();
}

void GameManager::toggleSound() {
    if (soundToggle) sound = soundToggle->isOn();
}

bool GameManager::isChallenge() {
    // END_GAME is a challenge mode as well, and also the start-up value, so this is true before
    // any mode has been entered.
    return state == GameState::END_GAME || state == GameState::LEVEL;
}

bool GameManager::isCompleted(int count) {
    if (!isChallenge()) return false;
    AchievementHandler* a = getAchievement();
    if (!a) return false;
    // A challenge once marked done stays completed for the rest of the act, whatever the count
    // passed in.
    return a->isDone() || a->checkCriteria(count);
}

bool GameManager::isBalancing() const {
    // Practice on the ball: the settings' switch, or an act already put on the ball.
    if (state == GameState::PRACTICE)
        return (balanceToggle && balanceToggle->isOn()) || (juggler && juggler->hasBall());
    // Demonstrations are never balancing, since no challenge is looked up for them.
    const AchievementHandler* a = isChallenge() ? getAchievement() : nullptr;
    return a && a->balance;
}

float GameManager::getHeight() {
    // The sources are tried in order: the static height for demonstrations, the challenge's own
    // height, then the slider. A challenge mode without a challenge falls through to the slider,
    // and the static height is the last resort.
    if (state == GameState::SHOW_PATTERNS) return height;
    if (isChallenge())
        if (const AchievementHandler* a = getAchievement()) return a->height;
    if (instance && instance->heightUISlider) return instance->heightUISlider->value();
    return height;
}

bool GameManager::isDefaultConfig(const ThrowConfig* throwConfig) {
    return throwConfig == nullptr;
}

engine::Ray GameManager::getRay(float x, float y) {
    // The point is recorded even when there is no camera, in which case a default ray is returned.
    screenRay = glm::vec3(x, y, 0.0f);
    if (!instance || !instance->cam) return engine::Ray{};
    return instance->cam->screenPointToRay(glm::vec2(x, y));
}

float GameManager::getCameraHeight(ThrowConfig* throwConfig) {
    const float h = getHeight();
    if (!throwConfig) return h;
    const bool dynamic = throwConfig->hasDynamicHeight();
    // A configuration with fixed heights is passed 0 instead of the current height; only a dynamic
    // one receives the chosen height.
    return throwConfig->getMaxHeight(dynamic ? h : 0.0f);
}

void GameManager::setCameraHeight(float height) {
    if (instance && instance->currentCamera) instance->currentCamera->setHeight(height);
}

void GameManager::updateCameraHeight(ThrowConfig* throwConfig) {
    const float h = getCameraHeight(throwConfig);
    setCameraHeight(h);
    if (!instance || !instance->heightUISlider) return;
    engine::Slider& slider = *instance->heightUISlider;
    // A fixed configuration dictates the height, so the slider shows it and is locked. In practice
    // getHeight() reads this slider and therefore returns the same value. A dynamic configuration,
    // or none, unlocks it without changing its value.
    if (throwConfig && !throwConfig->hasDynamicHeight()) {
        slider.setValue(h);
        slider.setInteractable(false);
    } else {
        slider.setInteractable(true);
    }
}

void GameManager::setTimeScale(float timeScale) {
    engine::Scene* s = engine::Scene::active();
    if (!s) return;
    s->time().setTimeScale(timeScale);
    // The physics step scales with the game's speed: at 0.5 it is 0.01 s instead of 0.02 s.
    // Changing the scale alone would leave slow motion with coarser steps for the motion it shows.
    s->time().setFixedDeltaTime(0.02f * timeScale);
}

}  // namespace game
