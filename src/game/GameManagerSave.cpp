#include "game/GameManager.h"

namespace game {

// Saving and loading the progress and settings.

void GameManager::save() {}

void GameManager::load() {}

}  // namespace game
