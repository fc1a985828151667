#include "game/GameUIHandler.h"

#include <string>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/AchievementHandler.h"
#include "game/GameManager.h"
#include "game/ThrowCoach.h"
#include "input/TouchSwipe.h"
#include "localization/Localization.h"
#include "presentation/MyToggle.h"
#include "presentation/PopupDialog.h"
#include "services/GPGSHandler.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"
#include "simulation/JugglerObject.h"

namespace game {
namespace {

using GameState = GameManager::GameState;

void show(const engine::Ref<engine::Node>& node, bool visible) {
    if (engine::Node* n = node.get()) n->setActive(visible);
}

bool visible(const engine::Ref<engine::Node>& node) {
    const engine::Node* n = node.get();
    return n && n->activeSelf();
}

}  // namespace

void GameUIHandler::awake() {
    game = node().getComponent<GameManager>();
    touchInput = node().getComponent<TouchSwipe>();
}

void GameUIHandler::clearUI() {
    if (flats) flats->setOn(false);
    showCounter(false, 0);
    if (coach) coach->end();
    for (const auto* n :
         {&catchButton, &itemsUI, &gameSettingsUI, &gameUI, &playButton, &restartButton, &handIcon})
        show(*n, false);
    if (infoPanel) infoPanel->node().setActive(false);
    enableInput(false);
    // An act left by the back button is over too: no release on the menu may bring the
    // catch button back, and the next screen does not start as a running act.
    playing_ = false;
    catchingAll_ = false;
}

void GameUIHandler::enableInput(bool enable) {
    inputEnabled_ = enable;
    show(buttonsUI, enable);
    if (touchInput) touchInput->setEnabled(enable);
    if (!enable) {
        if (Juggler* j = GameManager::getJuggler()) j->clearInput();
    }
}

void GameUIHandler::initUI(bool resume, bool play) {
    const GameState state = GameManager::state;
    show(gameUI, state != GameState::SHOW_PATTERNS);
    // Only the tutorial challenge points at the zones with the hint hand.
    showHand =
        state == GameState::LEVEL && GameManager::level == 1 && GameManager::getRoutine() == 2;
    show(catchButton, false);
    show(itemsUI, GameManager::isChallenge());
    const Juggler* j = GameManager::getJuggler();
    show(customConfigUI, j && j->hasCustomThrowSupport);
    show(gameSettingsUI, state == GameState::PRACTICE);
    if (resume) {
        showStoredPanel();
    } else if (GameManager::isChallenge() && !play) {
        showNextLevel();
    } else {
        // With no dialog to restore and no challenge description to show, the run waits
        // for its play button.
        show(playButton, state != GameState::SHOW_PATTERNS);
    }
}

void GameUIHandler::initPlayUI() {
    clearUI();
    show(gameUI, true);
    const Juggler* j = GameManager::getJuggler();
    const JugglerObject* prop = j ? j->getItem() : nullptr;
    show(modifierUI, prop && prop->type == JugglerObject::Type::CLUB);
    const bool demo = GameManager::state == GameState::SHOW_PATTERNS;
    enableInput(!demo);
    // A challenge counted in catches shows how far the target is ("4 / 6"), the act's own
    // to its end (a win moves on to the next challenge before the last catch is shown); one
    // that asks for tricks counts those on the stage display.
    const AchievementHandler* a =
        GameManager::isChallenge() ? GameManager::getAchievement() : nullptr;
    counterTarget_ = a && a->tricks.empty() ? a->minimumCatches : 0;
    showCounter(!demo, 0);
    if (coach) coach->begin(coachesChallenge());
    playing_ = !demo;
    catchingAll_ = false;
}

void GameUIHandler::onRelease() {
    if (showHand) show(handIcon, true);
    // Only a run under way can be ended: a prop let go as the run ends (a hand mid-throw
    // when another prop drops) must not bring the button back onto the result.
    if (playing_ && !visible(catchButton) && !GameManager::isChallenge()) show(catchButton, true);
}

void GameUIHandler::showCatchButton() {
    show(catchButton, true);
}

bool GameUIHandler::catchButtonShowing() const {
    return visible(catchButton);
}

void GameUIHandler::onCatch() {
    if (showHand) show(handIcon, false);
    // The catch that ends a challenge comes after the act's end, whose dialog already
    // counts it: the counter beside the dialog must count it too.
    if (playing_ || visible(catchCounter)) showCounter(true, GameManager::catches);
    if (catchingAll_) endIfHoldingAll();
}

void GameUIHandler::catchAll() {
    if (Juggler* j = GameManager::getJuggler()) j->doCatch();
    show(catchButton, false);
    enableInput(false);
    if (!playing_ || GameManager::isChallenge()) return;
    catchingAll_ = true;
    // Everything may be in the hands already, and then no catch is coming to end the
    // run. Looking on the next frame leaves a catch that is ending the run right now
    // to finish first.
    engine::Ref<GameUIHandler> self(this);
    scene().scheduler().invoke(*this, 0.0, [self] {
        if (self) self->endIfHoldingAll();
    });
}

void GameUIHandler::endIfHoldingAll() {
    if (!playing_ || !catchingAll_) return;
    Juggler* j = GameManager::getJuggler();
    GameManager* gm = GameManager::getInstance();
    if (!j || !gm || !j->isHoldingAll()) return;
    // A throw under way still lets its prop go; its catch comes back here.
    for (bool left : {false, true})
        if (const JuggleHand* hand = j->getHand(left); hand && hand->isThrowing()) return;
    j->Hold();
    gm->onGameOver();
}

void GameUIHandler::showCounter(bool visible, int catches) {
    if (catchCounterText) {
        std::string text = std::to_string(catches);
        if (counterTarget_ > 0) text += " / " + std::to_string(counterTarget_);
        catchCounterText->text = text;
    }
    show(catchCounter, visible);
}

bool GameUIHandler::coachesChallenge() {
    // Level 1 and the first cascade: the player is still learning when to press.
    if (GameManager::state != GameState::LEVEL) return false;
    return GameManager::level == 1 || (GameManager::level == 2 && GameManager::getRoutine() == 1);
}

void GameUIHandler::gameOverCommon() {
    enableInput(false);
    if (coach) coach->end();
    show(handIcon, false);
    // The act's own controls go with it: a club balance pressed on the result would take
    // the club out of the hand that holds it.
    show(modifierUI, false);
    show(gameSettingsUI, GameManager::state == GameState::PRACTICE);
    playing_ = false;
    catchingAll_ = false;
}

void GameUIHandler::gameOverPractice(int catches) {
    gameOverCommon();
    // The run is over, by a drop as well: nothing is left to catch.
    show(catchButton, false);
    if (catchesText) catchesText->text = std::to_string(catches);
    showCounter(false, catches);
    show(restartButton, true);
}

}  // namespace game
