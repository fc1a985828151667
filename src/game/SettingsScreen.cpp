/*
 * Swaps the menu's buttons, the settings and the calibration screen by activating and deactivating
 * their nodes, and hands the way back to the scene's back action as a callback. Going back from
 * calibration returns to the settings, and going back from there returns to the menu. The sound
 * switch writes a flag shared through GameManager, which open reads again.
 */
#include "game/SettingsScreen.h"

#include "balance/CalibrationScreen.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Toggle.h"
#include "game/GameManager.h"
#include "presentation/BackAction.h"
#include "services/GPGSHandler.h"

namespace game {

void SettingsScreen::open(std::function<void()> then) {
    if (menuButtons) menuButtons->setActive(false);
    // Set without notifying, since showing the stored state is not a choice by the player.
    if (soundToggle) soundToggle->setIsOnWithoutNotify(GameManager::soundEnabled());
    node().setActive(true);
    if (auto* back = scene().findComponent<BackAction>(true)) {
        engine::Ref<SettingsScreen> self(this);
        back->show([self, then = std::move(then)] {
            if (self) self->close();
            // Runs after close, so it finds the menu's buttons active again, and runs even if this
            // screen is gone.
            if (then) then();
        });
    }
}

void SettingsScreen::close() {
    node().setActive(false);
    if (menuButtons) menuButtons->setActive(true);
}

bool SettingsScreen::isOpen() const {
    return node().activeInHierarchy();
}

void SettingsScreen::calibrate() {
    // Leaves before hiding anything, or the player would face an empty screen.
    if (!calibration) return;
    node().setActive(false);
    calibration->node().setActive(true);
    if (auto* back = scene().findComponent<BackAction>(true)) {
        engine::Ref<SettingsScreen> self(this);
        back->show([self] {
            if (!self) return;
            if (self->calibration) self->calibration->close();
            // The settings' own way back is still below this one.
            self->node().setActive(true);
        });
    }
}

void SettingsScreen::onSoundChanged(bool on) {
    GameManager::sound = on;
    // Sources muted while the sound was off follow the switch at once.
    for (auto* source : scene().findComponents<engine::AudioSource>(true)) source->setMute(!on);
}

void SettingsScreen::onGpgsChanged(bool on) {
    GPGSHandler::initializeGPGS(on);
}

}  // namespace game
