#include "game/GameManager.h"

#include "storage/CloudSave.h"

namespace game {

// Saving and loading the progress and settings.

void GameManager::save() {}

void GameManager::load() {}

void GameManager::OnSavedGameDataRead(const std::string& saveGame) {
    CloudSave::merge(gameData, saveGame);
}

}  // namespace game
