/*
 * Carries the choices made on the practice settings into a run and keeps the settings in step with
 * them from frame to frame. The widgets hold the choice themselves: startRun() reads prop, count
 * and speed from them at the moment of starting and hands the run to the Juggler. update() polls
 * for Escape and for a changed prop or count, which moves the height slider to a new default. The
 * widgets are optional and tested before use, with fallbacks where a value must be returned. The
 * shared GameManager::state tells whether the choice is the player's own.
 */
#include "game/PracticeScreen.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "customization/ItemSelectArrows.h"
#include "customization/SelectValue.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/GameManager.h"
#include "game/GameUIHandler.h"
#include "game/HumanBeat.h"
#include "input/ActInput.h"
#include "simulation/Juggler.h"

namespace game {
namespace {

std::string metres(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f m", v);
    return buf;
}

// Rounds to the nearest whole percent instead of cutting off, so 0.456 reads 46 %.
std::string percent(float v) {
    return std::to_string(static_cast<int>(std::lround(v * 100.0f))) + " %";
}

}  // namespace

void PracticeScreen::start() {
    // The sliders keep these callbacks after start() has returned, so they hold a Ref and test it
    // on each call instead of using a bare this.
    engine::Ref<PracticeScreen> self(this);
    auto relabel = [self](float) {
        if (self) self->refreshLabels();
    };
    if (heightSlider) heightSlider->onValueChanged().addListener(relabel);
    if (timeSlider) timeSlider->onValueChanged().addListener(relabel);
    // The listeners answer to changes, so the starting values need this first call.
    refreshLabels();
    // A run started before the first frame keeps its screen.
    // A game with a menu opens on the menu instead.
    const GameManager* gm = GameManager::getInstance();
    if (gm && gm->menuUI) return;
    const GameUIHandler* ui = GameManager::getGameUIHandler();
    if (!ui || !ui->isPlaying()) enterPractice();
}

void PracticeScreen::update() {
    if (input().keyDown(engine::Key::Escape)) stopRun();
    followChoice();
    // The card belongs to the practice settings: it goes when they go.
    const GameUIHandler* ui = GameManager::getGameUIHandler();
    if (howToCard && howToCard->activeSelf() && ui && ui->gameSettingsUI &&
        !ui->gameSettingsUI->activeInHierarchy())
        howToCard->setActive(false);
}

void PracticeScreen::followChoice() {
    // Only the player's own choice in practice moves the height: a challenge or a
    // demonstration sets the props and the height itself.
    if (GameManager::state != GameManager::GameState::PRACTICE) {
        // -1 means no choice seen yet. The first practice frame after a challenge then only
        // records what it finds, and the height stays as it is.
        seenCount_ = -1;
        return;
    }
    const int count = getNumberOfObjects();
    const JugglerObject::Type kind = selectedKind();
    // With 3 balls seen, 4 balls or 3 rings count as a change; coming from -1, nothing does.
    const bool changed = seenCount_ >= 0 && (count != seenCount_ || kind != seenKind_);
    // Stored before the height is applied, so one change moves the slider once and the player can
    // adjust it afterwards.
    seenCount_ = count;
    seenKind_ = kind;
    if (changed) applyDefaultHeight();
}

void PracticeScreen::applyDefaultHeight() {
    // A slider that is locked against input keeps its value.
    if (heightSlider && heightSlider->interactable())
        heightSlider->setValue(HumanBeat::heightFor(selectedKind(), getNumberOfObjects()));
}

void PracticeScreen::enterPractice() {
    GameManager::state = GameManager::GameState::PRACTICE;
    if (timeSlider) GameManager::setTimeScale(timeSlider->value());
    if (GameUIHandler* ui = GameManager::getGameUIHandler()) ui->initUI(false, false);
    offerHowTo();
}

void PracticeScreen::offerHowTo() {
    // The default of 0 stands for a card not yet read; closeHowTo() stores 1.
    if (howToCard && engine::Prefs::getInt(HOW_TO_PREF, 0) == 0) howToCard->setActive(true);
}

void PracticeScreen::closeHowTo(engine::Node* card) {
    if (card) card->setActive(false);
    // Stored even when no card was passed in, and flushed at once instead of waiting for a later
    // save.
    engine::Prefs::setInt(HOW_TO_PREF, 1);
    engine::Prefs::flush();
}

bool PracticeScreen::startRun() {
    Juggler* juggler = GameManager::getJuggler();
    JugglerObject* prop = selectedTemplate();
    // Both are checked before anything changes, so a false return leaves the state, the time scale
    // and the card as they were.
    if (!juggler || !prop) {
        engine::log::error("PracticeScreen: no juggler or prop template to start a run with");
        return false;
    }
    GameManager::state = GameManager::GameState::PRACTICE;
    if (timeSlider) GameManager::setTimeScale(timeSlider->value());
    // Starting a run is as good as having read the card.
    if (howToCard && howToCard->activeSelf()) closeHowTo(howToCard.get());
    juggler->initGame(getNumberOfObjects(), prop, balance, GameManager::GameState::PRACTICE);
    juggler->play(true);
    return true;
}

void PracticeScreen::stopRun() {
    GameUIHandler* ui = GameManager::getGameUIHandler();
    // Does nothing unless a run is playing, so Escape can call it on any frame.
    if (ui && ui->isPlaying()) ActInput::of(scene()).catchAll();
}

void PracticeScreen::selectKind(JugglerObject::Type type) {
    // Keeps the present choice among several templates of one kind. With nothing selected
    // selectedKind() reports BALL, so a request for BALL also ends here.
    if (selectedKind() == type) return;
    for (std::size_t i = 0; i < propTemplates.size(); ++i)
        if (propTemplates[i] && propTemplates[i]->type == type) {
            selectItem(static_cast<int>(i));
            return;
        }
}

JugglerObject::Type PracticeScreen::selectedKind() const {
    const JugglerObject* t = selectedTemplate();
    return t ? t->type : JugglerObject::Type::BALL;
}

JugglerObject* PracticeScreen::selectedTemplate() const {
    const int i = selectedItem();
    // An index outside the templates gives null, which startRun() refuses and selectedKind() turns
    // into BALL.
    if (i < 0 || i >= static_cast<int>(propTemplates.size())) return nullptr;
    return propTemplates[static_cast<std::size_t>(i)].get();
}

int PracticeScreen::selectedItem() const {
    return carousel ? carousel->getValue() : 0;
}

void PracticeScreen::selectItem(int index) {
    if (carousel) carousel->setValue(index);
}

void PracticeScreen::limitTo(JugglerObject::Type type) {
    if (carousel) carousel->adjustLimits(type);
}

void PracticeScreen::resetLimits() {
    if (carousel) carousel->resetLimits();
}

void PracticeScreen::setNumberOfObjects(int count) {
    if (numberItems) numberItems->setValue(count);
}

int PracticeScreen::getNumberOfObjects() const {
    return numberItems ? numberItems->getValue() : 3;
}

void PracticeScreen::setTimeScale(float timeScale) {
    // Moves the slider only; enterPractice() and startRun() pass its value on to the game.
    if (timeSlider) timeSlider->setValue(timeScale);
}

void PracticeScreen::refreshLabels() {
    // The slider adds to the character's own throwing height; the label tells where the
    // props then peak, above the floor, which is what the player sees.
    if (heightText && heightSlider) {
        const Juggler* j = GameManager::getJuggler();
        // A juggler at y 0 with an adjusted height of 1.2 and the slider at 0.8 reads 2.0 m.
        // Without a juggler the label shows the slider's value alone.
        const float base = j ? j->node().position().y + j->getAdjustedHeight() : 0.0f;
        heightText->text = metres(base + heightSlider->value());
    }
    if (timeText && timeSlider) timeText->text = percent(timeSlider->value());
}

}  // namespace game
