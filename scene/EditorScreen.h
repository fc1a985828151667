#pragma once

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace game {

struct GameScene;
struct GameScreen;
class DragHandler;
class PopupDialog;
class TrickEditor;

// The trick editor's screen: the menu page (configurations, their three slots, the custom
// throws) and the four throw editing pages, each a panel under the character on an upright
// phone and down the right side of a wide window; the stage beside the panel is the drag
// surface that moves the hands; a yes/no dialog asks before anything is deleted or replaced.
struct EditorScreen {
    engine::Node* root = nullptr;      // "EditorScreen", the canvas
    engine::Node* editorUI = nullptr;  // "EditorScreen/Editor": the pages
    DragHandler* drag = nullptr;
    PopupDialog* dialog = nullptr;
    TrickEditor* editor = nullptr;
};

// Builds it for the scene's trick editor, puts the editor button on the main menu when the
// game has one, and hands the screen to the game manager. Closed until the editor opens.
EditorScreen buildEditorScreen(engine::Scene& scene, GameScene& gameScene, GameScreen& screen);

}  // namespace game
