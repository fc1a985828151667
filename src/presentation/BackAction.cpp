#include "presentation/BackAction.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "game/GameManager.h"
#include "game/GameUIHandler.h"
#include "presentation/PopupDialog.h"
#include "simulation/Juggler.h"

namespace game {

engine::Event<>& BackAction::onExit() {
    static engine::Event<> handlers;
    return handlers;
}

void BackAction::awake() {
    for (engine::Button* b : node().getComponentsInChildren<engine::Button>(false)) {
        button = &b->node();
        break;
    }
}

void BackAction::update() {
    if (!input().keyDown(engine::Key::Escape)) return;
    // An open list is the nearest thing to close: it goes, the screen under it stays.
    for (engine::Dropdown* list : scene().findComponents<engine::Dropdown>())
        if (list->isExpanded()) {
            list->hide();
            return;
        }
    back(false);
}

void BackAction::show(std::function<void()> action) {
    if (button) button->setActive(true);
    actions.push_back(std::move(action));
}

void BackAction::back(bool force) {
    if (!force) {
        const Juggler* juggler = GameManager::getJuggler();
        if (juggler && juggler->isPlaying()) return;
    }
    if (GameUIHandler* ui = GameManager::getGameUIHandler()) {
        for (PopupDialog* panel : {ui->popupPanel.get(), ui->infoPanel.get()}) {
            if (!panel) continue;
            scene().scheduler().cancelAll(*panel);
            panel->node().setActive(false);
        }
    }
    if (actions.empty()) {
        onExit().invoke();
        return;
    }
    auto action = std::move(actions.back());
    actions.pop_back();
    if (action) action();
    // With nothing left to close the arrow would be a dead control (a screen that closed
    // here and pushed its next step shows it again).
    if (actions.empty() && button) button->setActive(false);
}

}  // namespace game
