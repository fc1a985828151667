#include "game/GameManager.h"

#include "engine/ui/Toggle.h"

#include "editor/ConfigSelect.h"
#include "editor/ThrowConfig.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "game/GameUIHandler.h"
#include "game/PracticeScreen.h"
#include "presentation/CameraController.h"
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
}

void GameManager::awake() {
    instance = this;
    if (currentJuggler >= 0 && currentJuggler < static_cast<int>(jugglers.size()))
        juggler = jugglers[currentJuggler];
    trickHandler = scene().findComponent<TrickHandler>(true);
    referenceTransform = refTtransform;
    gameUIHandler = node().getComponent<GameUIHandler>();
}

// --- events from the juggler ---

void GameManager::onPlay() {
    catches = 0;
    if (gameUIHandler) gameUIHandler->initPlayUI();
    if (state == GameState::PRACTICE && instance && instance->timePractice)
        setTimeScale(instance->timePractice->value());
}

void GameManager::onCatch(int numberOfObjects, JuggleHand* otherHand) {
    Juggler* j = juggler.get();
    if (!j) return;
    const bool bothThrown =
        j->leftHand && j->rightHand && j->leftHand->hasEmptied() && j->rightHand->hasEmptied();
    if (numberOfObjects == 1 || bothThrown) {
        ++catches;
        if (!isDefaultConfig(j->getThrowConfig()) && trickHandler)
            trickHandler->showTrick(catches, 0, true);
    }
    if (j->isHoldingAll()) {
        const bool otherThrowing = otherHand && otherHand->isThrowing();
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
    }
    if (gameUIHandler) gameUIHandler->onCatch();
}

void GameManager::onDropped() {
    if (instance) instance->onGameOver();
}

void GameManager::onGameOver() {
    Juggler* j = juggler.get();
    if (!j) return;
    if (isBalancing()) j->stopJuggling();
    if (state == GameState::SHOW_PATTERNS) return;
    gameOverLose(j->hasFallen(), j->isHoldingAll());
    if (trickHandler) trickHandler->clearSpot();
}

void GameManager::gameOverLose(bool isFalling, bool isHoldingAll) {
    if (!isFalling && !isHoldingAll && juggler) juggler->failAnimation(catches < 10);
    if (!isChallenge() && gameUIHandler) gameUIHandler->gameOverPractice(catches);
}

// --- mode entry and exit ---

void GameManager::restartGame(bool /*play*/) {
    // Practice keeps its settings screen in charge of how a run starts.
    if (state == GameState::PRACTICE) {
        if (instance) {
            if (auto* practice = instance->scene().findComponent<PracticeScreen>(true))
                practice->startRun();
        }
        return;
    }
    if (juggler) juggler->play(true);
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
    return state == GameState::END_GAME || state == GameState::LEVEL;
}

bool GameManager::isCompleted(int /*catches*/) {
    // Only challenges have a goal to complete.
    return false;
}

bool GameManager::isBalancing() const {
    return juggler && juggler->hasBall();
}

float GameManager::getHeight() {
    if (state == GameState::SHOW_PATTERNS) return height;
    if (instance && instance->heightUISlider) return instance->heightUISlider->value();
    return height;
}

bool GameManager::isDefaultConfig(const ThrowConfig* throwConfig) {
    return throwConfig == nullptr;
}

engine::Ray GameManager::getRay(float x, float y) {
    screenRay = glm::vec3(x, y, 0.0f);
    if (!instance || !instance->cam) return engine::Ray{};
    return instance->cam->screenPointToRay(glm::vec2(x, y));
}

float GameManager::getCameraHeight(ThrowConfig* throwConfig) {
    const float h = getHeight();
    if (!throwConfig) return h;
    const bool dynamic = throwConfig->hasDynamicHeight();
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
    s->time().setFixedDeltaTime(0.02f * timeScale);
}

}  // namespace game
