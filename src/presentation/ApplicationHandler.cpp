/*
 * Connects the app's events to saving, and offers sharing and rating through the store address.
 * awake subscribes to four events and keeps the ids that onDestroy needs to unsubscribe. Losing
 * the focus and pausing both go through saveGame, while quitting saves directly, without stopping
 * a pattern demonstration.
 */
#include "presentation/ApplicationHandler.h"

#include "engine/core/Application.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "localization/Localization.h"
#include "presentation/BackAction.h"

namespace game {

void ApplicationHandler::awake() {
    // The listeners capture a Ref and test it before the call, so a handler that is gone is
    // skipped.
    engine::Ref<ApplicationHandler> self(this);
    focusId_ = engine::Application::focusChanged().addListener([self](bool hasFocus) {
        if (self) self->onApplicationFocus(hasFocus);
    });
    pauseId_ = engine::Application::paused().addListener([self](bool paused) {
        if (self) self->onApplicationPause(paused);
    });
    quitId_ = engine::Application::quitting().addListener([self] {
        if (self) self->onApplicationQuit();
    });
    exitId_ = BackAction::onExit().addListener([self] {
        if (self) self->onExit();
    });
}

void ApplicationHandler::onDestroy() {
    engine::Application::focusChanged().removeListener(focusId_);
    engine::Application::paused().removeListener(pauseId_);
    engine::Application::quitting().removeListener(quitId_);
    BackAction::onExit().removeListener(exitId_);
}

void ApplicationHandler::saveGame() {
    // Stopping comes first, so the save sees the state after the demonstration has ended.
    // stopPattern is tested because calling an empty std::function throws.
    if (GameManager::state == GameManager::GameState::SHOW_PATTERNS && stopPattern) stopPattern();
    if (GameManager* gm = GameManager::getInstance()) gm->save();
}

void ApplicationHandler::onApplicationFocus(bool hasFocus) {
    if (!hasFocus) saveGame();
}

void ApplicationHandler::onApplicationPause(bool paused) {
    if (paused) saveGame();
}

void ApplicationHandler::onApplicationQuit() {
    if (GameManager* gm = GameManager::getInstance()) gm->save();
}

void ApplicationHandler::onExit() {
    engine::Application::minimize();
}

void ApplicationHandler::share() {
    // A desktop has no share sheet: the address goes to the clipboard, and a notice says so.
    if (!engine::Application::setClipboardText(storeURL)) return;
    if (!notice) return;
    notice->text = Localization::Translate("LINK_COPIED");
    notice->node().setActive(true);
    // The delayed task holds its own Ref: it hides the label that was shown even if notice is set
    // to another, and does nothing once that label is gone.
    engine::Ref<engine::Text> label = notice;
    scene().scheduler().invoke(*this, noticeSeconds, [label] {
        if (label) label->node().setActive(false);
    });
}

void ApplicationHandler::rate() {
    engine::Application::openURL(storeURL);
}

}  // namespace game
