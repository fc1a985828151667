// The game manager's menu operations: the menu itself, the settings, the sliders of the
// practice settings, the choice of character, the customisation screen and the commands
// that on-screen buttons send to the hands.
#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Slider.h"
#include "game/GameManager.h"
#include "game/GameUIHandler.h"
#include "game/SettingsScreen.h"
#include "presentation/BackAction.h"
#include "presentation/PopupDialog.h"
#include "presentation/PrivacyHandler.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"

namespace game {
namespace {

// An empty reference is skipped, so callers can pass optional scene nodes without checking them
// first.
void setActive(const engine::Ref<engine::Node>& node, bool active) {
    if (engine::Node* n = node.get()) n->setActive(active);
}

// The pivot above a character carries its whole rig: asleep, nothing of it runs or shows.
void wake(const engine::Ref<Juggler>& character, bool awake) {
    if (Juggler* j = character.get()) {
        // The character's own node is switched on even when the rig is put to sleep: only the
        // pivot decides whether it shows, so waking the pivot later is enough.
        j->node().setActive(true);
        if (engine::Node* pivot = j->node().parent()) pivot->setActive(awake);
    }
}

// Works through the singleton because it is a free function; without an instance, a back action or
// a button it does nothing.
void hideBackButton() {
    GameManager* gm = GameManager::getInstance();
    if (gm && gm->backAction && gm->backAction->button) gm->backAction->button->setActive(false);
}

}  // namespace

void GameManager::bindMenuControls() {
    engine::Ref<GameManager> self(this);
    if (timePractice)
        timePractice->onValueChanged().addListener([self](float) {
            if (self && self->timePractice) self->onTimeChanged(*self->timePractice);
        });
    // A demonstration under way slows down or speeds up at once.
    if (timeDemo)
        timeDemo->onValueChanged().addListener([self](float) {
            if (self && self->timeDemo && state == GameState::SHOW_PATTERNS)
                self->onTimeChanged(*self->timeDemo);
        });
    if (heightUISlider)
        heightUISlider->onValueChanged().addListener([self](float) {
            if (self) self->onHeightUIChanged();
        });
}

// Passing false only hides the menu and leaves both stages as they are, so the caller has to
// choose the stage that follows.
void GameManager::enableMenu(bool enable) {
    showMenu(enable);
    if (!enable) return;
    // The character waits on the practice stage behind the menu.
    setActive(circus, false);
    setActive(practice, true);
    hideBackButton();
}

// Runs on each showMenu() call, whether the menu appears or goes. Once the privacy handler reports
// consent it returns at once; before that, the manager's own hasConsent() decides between starting
// with a yes and asking.
void GameManager::askConsent(bool menuShown) {
    PrivacyHandler* privacy = PrivacyHandler::instance.get();
    if (!privacy || privacy->hasConsent()) return;
    if (hasConsent()) {
        privacy->initializeConsent(true);  // stored: the services start, the buttons show
    } else if (menuShown) {
        privacy->initializeConsent(false);  // over the menu, its buttons hidden
    } else if (privacy->popup) {
        // A screen opened over the menu from the command line: asked again on the way back.
        privacy->popup->node().setActive(false);
    }
}

// With backToChallenge the play UI gives way to the menu while the settings are open, and the
// callback undoes this: it hides the menu and calls restoreGame(), which starts the scene again in
// resume mode. Without it the settings open over whatever is showing and need no callback.
void GameManager::enableSettings(bool backToChallenge) {
    if (!settingsUI) return;
    if (backToChallenge) {
        if (gameUIHandler) gameUIHandler->clearUI();
        showMenu(true);
    }
    if (!backToChallenge) {
        settingsUI->open();
        return;
    }
    // Back from there resumes the challenge.
    engine::Ref<GameManager> self(this);
    settingsUI->open([self] {
        if (!self) return;
        self->showMenu(false);
        self->restoreGame();
    });
}

void GameManager::calibrate() {
    if (settingsUI) settingsUI->calibrate();
}

void GameManager::onTimeChanged(const engine::Slider& slider) {
    setTimeScale(slider.value());
}

// The slider's value is not passed on directly: the camera height is worked out again from the
// current character's throw configuration, or from null when there is no character.
void GameManager::onHeightUIChanged() {
    setCameraHeight(getCameraHeight(juggler ? juggler->getThrowConfig() : nullptr));
}

void GameManager::onConfigChanged() {
    if (juggler) juggler->onConfigChanged();
}

// --- characters ---

void GameManager::nextJuggler() {
    selectJuggler(currentJuggler + 1);
}

void GameManager::prevJuggler() {
    selectJuggler(currentJuggler - 1);
}

void GameManager::selectJuggler(int index) {
    const int count = static_cast<int>(jugglers.size());
    if (count == 0) return;
    const bool customize = isCustomizing();
    // Wraps in both directions. The remainder keeps the sign of the index in C++, hence the added
    // count: with 3 characters, -1 gives (-1 + 3) % 3 = 2 and 3 gives 0.
    const int next = ((index % count) + count) % count;
    // Goes through the whole list, not just the old and the new character, so a rig left awake
    // elsewhere goes to sleep too.
    for (int i = 0; i < count; ++i) wake(jugglers[static_cast<std::size_t>(i)], i == next);
    currentJuggler = next;
    juggler = jugglers[static_cast<std::size_t>(next)];
    if (customize && juggler) juggler->pose();
    // Called last, when currentJuggler and juggler already agree on the new character.
    if (onJugglerChanged) onJugglerChanged();
}

// --- customisation ---

bool GameManager::isCustomizing() const {
    return customUI && customUI->activeSelf();
}

void GameManager::toggleCustomize() {
    if (!customUI) return;
    const bool entering = !customUI->activeSelf();
    // Leaving with the face camera on has to clear the flag as well, or enableFaceCam() would
    // return early on the next visit.
    if (!entering && faceCam_) {
        faceCam_ = false;
        if (showFaceCamera) showFaceCamera(false);
    }
    customUI->setActive(entering);
    if (showCustomCamera) showCustomCamera(entering);
    if (!entering) {
        enableMenu(true);
        return;
    }
    showMenu(false);
    setActive(practice, true);
    wake(juggler, true);
    if (juggler) juggler->pose();
    engine::Ref<GameManager> self(this);
    if (backAction)
        backAction->show([self] {
            // The screen may already have been left another way. Without the isCustomizing() test,
            // a late back action would toggle it open again.
            if (self && self->isCustomizing()) self->toggleCustomize();
        });
    hideBackButton();
}

void GameManager::enableFaceCam() {
    // A second call while the face camera is on would register another back action for the same
    // step.
    if (!isCustomizing() || faceCam_) return;
    faceCam_ = true;
    if (showFaceCamera) showFaceCamera(true);
    setActive(customNavUI(), false);
    engine::Ref<GameManager> self(this);
    if (backAction)
        backAction->show([self] {
            // toggleCustomize() clears the flag when the whole screen is left, and then there is
            // nothing to step back from.
            if (!self || !self->faceCam_) return;
            self->faceCam_ = false;
            if (self->showFaceCamera) self->showFaceCamera(false);
            setActive(self->customNavUI(), true);
        });
    hideBackButton();
}

engine::Ref<engine::Node> GameManager::customNavUI() {
    // Looked up on first use and kept.
    if (!customNavUI_ && customUI) customNavUI_ = customUI->find("BottomPanel");
    // Stays empty while customUI is unset or has no such panel; the next call then searches again.
    return customNavUI_;
}

// --- pass-through commands of the on-screen buttons ---

ThrowType GameManager::getTypeFromInt(int type) {
    // 0 is LOW and 1 is CROSS; other numbers, negative ones included, end up as SAME_HAND.
    if (type == 0) return ThrowType::LOW;
    if (type == 1) return ThrowType::CROSS;
    return ThrowType::SAME_HAND;
}

void GameManager::throwObject(bool left, int type) {
    // A press is dropped when there is no character or it returns no hand for that side.
    if (JuggleHand* hand = juggler ? juggler->getHand(left) : nullptr)
        hand->throwObject(getTypeFromInt(type), 1.0f);
}

void GameManager::throwObjectLeft(int type) {
    throwObject(true, type);
}

void GameManager::throwObjectRight(int type) {
    throwObject(false, type);
}

void GameManager::balanceClub(bool left) {
    if (juggler) juggler->balanceClub(left);
}

void GameManager::catchAll(bool left) {
    if (JuggleHand* hand = juggler ? juggler->getHand(left) : nullptr) hand->setCatchAll();
}

void GameManager::touchUp(bool left) {
    if (JuggleHand* hand = juggler ? juggler->getHand(left) : nullptr) hand->touchUp();
}

}  // namespace game
