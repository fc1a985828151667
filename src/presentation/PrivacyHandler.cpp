/*
 * Keeps the main menu's buttons hidden until consent is given. initializeConsent goes straight to
 * selectConsent, or opens the popup whose answer leads there. selectConsent then records the
 * consent, shows the buttons and notifies GameManager.
 */
#include "presentation/PrivacyHandler.h"

#include "engine/core/Application.h"
#include "engine/core/Node.h"
#include "engine/storage/DataFolder.h"
#include "game/GameManager.h"
#include "localization/Localization.h"
#include "presentation/ApplicationHandler.h"
#include "presentation/PopupDialog.h"

namespace game {

engine::Ref<PrivacyHandler> PrivacyHandler::instance;

void PrivacyHandler::awake() {
    instance = this;
}

void PrivacyHandler::onDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void PrivacyHandler::showButtons(bool visible) {
    for (const auto& b : buttons)
        if (b) b->setActive(visible);
}

void PrivacyHandler::initializeConsent(bool value) {
    if (value) {
        selectConsent();
        return;
    }
    showButtons(false);
    if (!popup) return;
    engine::Ref<PrivacyHandler> self(this);
    // The dialog has a single answer, so the callback ignores its bool.
    popup->show(Localization::Translate("PRIVACY_TITLE"), Localization::Translate("PRIVACY_TEXT"),
                [self](bool) {
                    if (self) self->selectConsent();
                });
}

void PrivacyHandler::selectConsent() {
    consent_ = true;
    // Set before onGpgsChanged, so that whatever it runs can already read the consent.
    GameManager::gameData.p = true;
    // PopupDialog::onResult closes the dialog itself; this covers a direct call while it is still
    // up.
    if (popup && popup->isShowing()) popup->node().setActive(false);
    showButtons(true);
    GameManager::onGpgsChanged();
}

void PrivacyHandler::readPolicy() {
    ApplicationHandler::openOrSay(policyURL);
}

bool PrivacyHandler::shouldSendAnalytics() {
    return engine::Device::type() == engine::Device::Type::Handheld && GameManager::gameData.p;
}

}  // namespace game
