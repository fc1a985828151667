/*
 * Turns the application's focus, pause and quit events, and the exit event of the back navigation,
 * into saves and a call to leave. The listeners are added in awake and taken off in onDestroy by
 * the ids kept in between. Sharing and rating both start from storeURL, and a browser or clipboard
 * that fails is reported through Notice.
 */
#include "presentation/ApplicationHandler.h"

#include "engine/core/Application.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "game/GameManager.h"
#include "localization/Localization.h"
#include "presentation/BackAction.h"
#include "presentation/Notice.h"

namespace game {

void ApplicationHandler::awake() {
    // The exit event is static and can outlive this component, so each listener holds a Ref and
    // tests it before calling in.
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
    // The demonstration is stopped before the save, not after it. stopPattern may be unset, and
    // calling an empty std::function throws.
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
    // Unlike a lost focus or a pause, quitting saves without stopping a demonstration.
    if (GameManager* gm = GameManager::getInstance()) gm->save();
}

void ApplicationHandler::onExit() {
    engine::Application::leave();
}

void ApplicationHandler::share() {
    // A desktop has no share sheet: the address goes to the clipboard, and a notice says so,
    // or gives the address to copy by hand.
    if (engine::Application::setClipboardText(storeURL)) {
        Notice::say(Localization::Translate("LINK_COPIED"));
    } else {
        Notice::say(Localization::format(Localization::Translate("COPY_FAILED"), {storeURL}));
    }
}

void ApplicationHandler::rate() {
    openOrSay(storeURL);
}

// Static, so that PrivacyHandler can open its policy page without an instance.
bool ApplicationHandler::openOrSay(const std::string& url) {
    if (engine::Application::openURL(url)) return true;
    Notice::say(Localization::format(Localization::Translate("NO_BROWSER"), {url}));
    return false;
}

}  // namespace game
