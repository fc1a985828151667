#pragma once

#include <string>

#include "../game/storage/TempFolder.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/EventSystem.h"
#include "game/GameManager.h"
#include "scene/CustomiseScreen.h"
#include "scene/GameFlow.h"
#include "scene/GameScene.h"
#include "scene/GameScreen.h"

namespace game::testing {

// A data folder of its own for the test, removed afterwards: a first start. Listed first
// among a fixture's bases, it is in place before the game is built.
struct OwnDataFolder {
    TempFolder folder;
    DataFolderInUse inUse{folder.path()};
};

// The game as the window builds it: the practice scene and its screen, the flow around it
// (menu, consent, level list, dialogs, back navigation) and the customisation screen.
struct WindowGame {
    engine::Scene scene;
    GameScene gs;
    GameScreen screen;
    GameFlow flow;
    CustomiseScreen customise;

    explicit WindowGame(int width = 1280, int height = 720) {
        scene.input().setScreenSize(width, height);
        gs = buildGameScene(scene);
        screen = buildGameScreen(scene, gs);
        flow = buildGameFlow(scene, gs, screen);
        customise = buildCustomiseScreen(scene, *screen.canvas, gs);
        frames(3);
    }
    ~WindowGame() { GameManager::resetStatics(); }

    GameManager& gm() { return *gs.gameManager; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) scene.frame(1.0 / 60.0);
    }
    bool shown(const std::string& path) const {
        const engine::Node* n = scene.find(path);
        return n && n->activeInHierarchy();
    }
    // Presses a widget by its path, as a player's tap would.
    bool press(const std::string& path) {
        const bool ok = engine::EventSystem::current()->click(path);
        frames(2);
        return ok;
    }
    void escape() {
        scene.input().pressKey(engine::Key::Escape);
        frames(1);
        scene.input().releaseKey(engine::Key::Escape);
        frames(1);
    }
};

}  // namespace game::testing
