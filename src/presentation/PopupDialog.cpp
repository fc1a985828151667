#include "presentation/PopupDialog.h"

#include "engine/core/Node.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/GameUIHandler.h"
#include "localization/LocalizationUI.h"

namespace game {

void PopupDialog::show(const std::string& headlineText, const std::string& text,
                       std::function<void(bool)> callback, const char* answerKey) {
    if (headline) headline->text = headlineText;
    if (infoText) infoText->text = text;
    if (answer && answerKey && answer->key != answerKey) {
        answer->key = answerKey;
        answer->UpdateText();
    }
    onClick = std::move(callback);
    showPanel();
}

void PopupDialog::showPanel() {
    node().setActive(true);
}

bool PopupDialog::isShowing() const {
    return node().activeInHierarchy();
}

void PopupDialog::onResult(bool result) {
    node().setActive(false);
    // An answer given while the practice settings are open belongs to practice: the
    // run starts again with the settings as they stand, whatever the dialog was for.
    const GameUIHandler* ui = GameManager::getGameUIHandler();
    if (ui && ui->gameSettingsUI && ui->gameSettingsUI->activeInHierarchy()) {
        GameManager::restartGame(true);
        return;
    }
    // The callback may show this dialog again with a new callback: call a copy.
    if (onClick) {
        const auto callback = onClick;
        callback(result);
    }
}

}  // namespace game
