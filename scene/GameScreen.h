#pragma once

#include <array>

namespace engine {
class Scene;
class Node;
class Button;
class Image;
class Slider;
}  // namespace engine

namespace game {

struct GameScene;
class GameUIHandler;
class BeatMarker;
class CalibrationScreen;
class CameraViewport;
class PracticeScreen;
class ScreenBuilder;
class TouchPress;

// The interface over the practice stage: the touch zones, the catch button and the
// practice settings.
struct GameScreen {
    engine::Node* canvas = nullptr;
    GameUIHandler* ui = nullptr;
    PracticeScreen* practice = nullptr;
    // The character's right hand (the screen's left column) first, then its left hand;
    // in each hand same-hand, cross, low (top to bottom).
    std::array<TouchPress*, 6> zones{};
    engine::Button* catchButton = nullptr;
    engine::Button* playButton = nullptr;
    engine::Button* restartButton = nullptr;
    CalibrationScreen* calibration = nullptr;  // closed until the settings open it
    BeatMarker* beatMarker = nullptr;
    engine::Image* beatPulse = nullptr;
    CameraViewport* propWindow = nullptr;  // the prop carousel's camera on the screens
};

// Builds the game screen for a scene made by buildGameScene and wires it into the game
// manager's screen handler. The screen opens on the practice settings.
GameScreen buildGameScreen(engine::Scene& scene, const GameScene& gameScene);

// The screens' slider look on `slider`: a thin track, the filled part up to the value and a
// round handle.
void buildSliderLook(ScreenBuilder& make, engine::Slider& slider);

// The prop chooser of the challenges (the game screen's `itemsUI`): a caption and the
// practice settings' carousel, under `parent`, hidden until the screen shows it.
engine::Node& buildPropChooser(engine::Scene& scene, engine::Node& parent, GameScreen& screen);

}  // namespace game
