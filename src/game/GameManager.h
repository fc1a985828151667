#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Euler.h"
#include "simulation/PropCount.h"
#include "storage/Version.h"

namespace engine {
class Camera;
class Slider;
class Toggle;
}  // namespace engine

namespace game {

class Juggler;
class JuggleHand;
class TrickHandler;
class GameUIHandler;
class ThrowConfig;
class ConfigSelect;
class CameraController;

// The controller of the game's modes. Most of its state is static so that every part
// of the game can read the mode, the stage reference and the current act without a
// reference to the instance.
class GameManager : public engine::Component {
  public:
    enum class GameState { END_GAME = 0, SHOW_PATTERNS = 1, LEVEL = 2, PRACTICE = 3 };
    static constexpr int MAX_NUM_ITEMS = MAX_PROPS;

    // --- static state ---
    static float height;  // metres: throw height while demonstrating patterns
    static GameState state;
    static engine::Ref<engine::Node> referenceTransform;
    static bool sound;
    static glm::vec3 screenRay;
    static int level;        // 1-based
    static float maxHeight;  // metres
    static int maxNumberOfObjects;
    static int maxStreak;
    static int currentStreak;
    static engine::Ref<Juggler> juggler;
    static engine::Ref<TrickHandler> trickHandler;
    static engine::Ref<GameManager> instance;
    static engine::Ref<GameUIHandler> gameUIHandler;
    static int catches;
    // The loaded or last saved progress and settings.
    static Version::GameData_v8 gameData;

    // --- scene references ---
    engine::Ref<engine::Node> refTtransform;
    engine::Ref<engine::Camera> cam;
    engine::Ref<CameraController> currentCamera;  // moves the main camera with the throw height
    engine::Ref<ConfigSelect> configSelect;       // the player's throw configurations
    engine::Ref<engine::Toggle> soundToggle;
    engine::Ref<engine::Slider> heightUISlider;  // throw height above the adjusted height, metres
    engine::Ref<engine::Slider> timePractice;    // practice time scale
    std::vector<engine::Ref<Juggler>> jugglers;
    int currentJuggler = 0;

    std::string saveFile;     // the save record's path
    std::string versionFile;  // the version record's path

    void awake() override;

    // Writes the save record and its version file; reads them back and applies them.
    void save();
    void load();
    // Merges the cloud copy of the level progress (its JSON text) into gameData.
    static void OnSavedGameDataRead(const std::string& saveGame);
    // The game-services switch changed, or the consent was given: start the client and,
    // with the switch on, sign in.
    static void onGpgsChanged();
    engine::Ref<engine::Toggle> gpgsToggle;  // the settings' game-services switch

    // Puts every static field back to its start-up value (a new scene, a new test).
    static void resetStatics();

    // --- events from the juggler ---
    static void onPlay();
    static void onCatch(int numberOfObjects, JuggleHand* otherHand);
    static void onDropped();
    void onGameOver();

    // --- mode entry and exit ---
    // A new act in the current mode: the same setup plays again when it can be kept.
    static void restartGame(bool play);

    // --- queries ---
    static bool isChallenge();
    static float getHeight();
    static bool isDefaultConfig(const ThrowConfig* throwConfig);
    static engine::Ray getRay(float x, float y);
    static void updateCameraHeight(ThrowConfig* throwConfig);
    // The current camera, if any, frames throws of `height` metres above the hands.
    static void setCameraHeight(float height);
    static bool soundEnabled() { return sound; }
    // The settings' sound switch: `sound` follows the toggle's state.
    void toggleSound();
    static GameManager* getInstance();
    static Juggler* getJuggler();
    static GameUIHandler* getGameUIHandler();
    static bool isCompleted(int catches);
    static void setTimeScale(float timeScale);
    bool isBalancing() const;

  private:
    // The save files' paths in the data folder unless the scene set them.
    void ensureSavePaths();
    // The settings that live in the game's objects, copied into the save record.
    void copyIntoRecord(Version::GameData_v8& record) const;
    bool loaded_ = false;  // load() ran: the objects hold the player's settings
    static float getCameraHeight(ThrowConfig* throwConfig);
    void gameOverLose(bool isFalling, bool isHoldingAll);
};

}  // namespace game
