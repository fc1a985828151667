#include "game/PracticeScreen.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "customization/SelectValue.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/GameManager.h"
#include "game/GameUIHandler.h"
#include "simulation/Juggler.h"

namespace game {
namespace {

std::string metres(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f m", v);
    return buf;
}

std::string percent(float v) {
    return std::to_string(static_cast<int>(std::lround(v * 100.0f))) + " %";
}

}  // namespace

void PracticeScreen::start() {
    engine::Ref<PracticeScreen> self(this);
    auto relabel = [self](float) {
        if (self) self->refreshLabels();
    };
    if (heightSlider) heightSlider->onValueChanged().addListener(relabel);
    if (timeSlider) timeSlider->onValueChanged().addListener(relabel);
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
}

void PracticeScreen::enterPractice() {
    GameManager::state = GameManager::GameState::PRACTICE;
    if (timeSlider) GameManager::setTimeScale(timeSlider->value());
    if (GameUIHandler* ui = GameManager::getGameUIHandler()) ui->initUI(false, false);
}

bool PracticeScreen::startRun() {
    Juggler* juggler = GameManager::getJuggler();
    JugglerObject* prop = selectedTemplate();
    if (!juggler || !prop) {
        engine::log::error("PracticeScreen: no juggler or prop template to start a run with");
        return false;
    }
    GameManager::state = GameManager::GameState::PRACTICE;
    if (timeSlider) GameManager::setTimeScale(timeSlider->value());
    juggler->initGame(getNumberOfObjects(), prop, balance, GameManager::GameState::PRACTICE);
    juggler->play(true);
    return true;
}

void PracticeScreen::stopRun() {
    GameUIHandler* ui = GameManager::getGameUIHandler();
    if (ui && ui->isPlaying()) ui->catchAll();
}

void PracticeScreen::selectKind(JugglerObject::Type type) {
    const auto i = static_cast<std::size_t>(type);
    if (i >= kindToggles.size() || !kindToggles[i]) return;
    kindToggles[i]->setIsOn(true);
    // A hidden screen's toggles are not in their group yet, so the group cannot switch
    // the others off: a choice made from the menu or the saved one would lose to the ball.
    for (std::size_t k = 0; k < kindToggles.size(); ++k)
        if (k != i && kindToggles[k]) kindToggles[k]->setIsOnWithoutNotify(false);
}

JugglerObject::Type PracticeScreen::selectedKind() const {
    for (std::size_t i = 0; i < kindToggles.size(); ++i)
        if (kindToggles[i] && kindToggles[i]->isOn()) return static_cast<JugglerObject::Type>(i);
    return JugglerObject::Type::BALL;
}

JugglerObject* PracticeScreen::selectedTemplate() const {
    const auto i = static_cast<std::size_t>(selectedKind());
    return i < propTemplates.size() ? propTemplates[i].get() : nullptr;
}

void PracticeScreen::setNumberOfObjects(int count) {
    if (numberItems) numberItems->setValue(count);
}

int PracticeScreen::getNumberOfObjects() const {
    return numberItems ? numberItems->getValue() : 3;
}

void PracticeScreen::setTimeScale(float timeScale) {
    if (timeSlider) timeSlider->setValue(timeScale);
}

void PracticeScreen::refreshLabels() {
    // The slider adds to the character's own throwing height; the label tells where the
    // props then peak, above the floor, which is what the player sees.
    if (heightText && heightSlider) {
        const Juggler* j = GameManager::getJuggler();
        const float base = j ? j->node().position().y + j->getAdjustedHeight() : 0.0f;
        heightText->text = metres(base + heightSlider->value());
    }
    if (timeText && timeSlider) timeText->text = percent(timeSlider->value());
}

}  // namespace game
