#include "game/GameManager.h"

#include "editor/TrickEditor.h"
#include "engine/core/Node.h"
#include "game/GameUIHandler.h"
#include "presentation/BackAction.h"
#include "presentation/CameraController.h"
#include "simulation/Juggler.h"

namespace game {

void GameManager::toggleEditor() {
    if (isEditorOpen()) return;
    // Only some characters know custom throws: the next one stands in for the editor.
    const Juggler* j = juggler.get();
    if (j && !j->hasCustomThrowSupport && !jugglers.empty()) {
        storedJuggler = currentJuggler;
        switchJuggler(currentJuggler + 1);
    }
    enableEditor(true);
    if (juggler) juggler->node().setPosition(glm::vec3(0.0f));
    setTimeScale(1.0f);
    engine::Ref<GameManager> self(this);
    if (backAction)
        backAction->show([self] {
            if (self) self->editorBack();
        });
}

void GameManager::editorBack() {
    // The editor takes the back key a step at a time (dialog, page, rename) until it has
    // nothing left to close.
    if (editor && !editor->back()) {
        engine::Ref<GameManager> self(this);
        if (backAction)
            backAction->show([self] {
                if (self) self->editorBack();
            });
        return;
    }
    if (storedJuggler >= 0) switchJuggler(storedJuggler);
    storedJuggler = -1;
    enableEditor(false);
}

void GameManager::enableEditor(bool enable) {
    if (juggler && enable) juggler->quit();
    if (gameUIHandler && enable) gameUIHandler->clearUI();
    showMenu(!enable);
    // The editor works on the practice stage, the character alone on it.
    if (practice) practice->setActive(enable);
    if (enable && referenceTransform && practice)
        referenceTransform->setParent(practice.get(), false);
    if (circus && enable) circus->setActive(false);
    if (juggler) juggler->node().setActive(true);
    if (gameUI) gameUI->setActive(!enable);
    if (enable) {
        if (editorUI) editorUI->setActive(true);
        if (editor) editor->open();
    } else {
        if (editor) editor->close();
        if (editorUI) editorUI->setActive(false);
    }
    if (!enable && backAction && backAction->button) backAction->button->setActive(false);
    // Closing its pages may have moved the camera once more after the menu reframed it.
    if (!enable && currentCamera) currentCamera->reframe();
}

bool GameManager::isEditorOpen() const {
    return editorUI && editorUI->activeSelf();
}

void GameManager::switchJuggler(int index) {
    const int count = static_cast<int>(jugglers.size());
    if (count == 0) return;
    // The pivot above each character carries its whole rig: asleep, none of it runs.
    if (juggler)
        if (engine::Node* pivot = juggler->node().parent()) pivot->setActive(false);
    currentJuggler = ((index % count) + count) % count;
    juggler = jugglers[static_cast<std::size_t>(currentJuggler)];
    if (juggler)
        if (engine::Node* pivot = juggler->node().parent()) pivot->setActive(true);
}

}  // namespace game
