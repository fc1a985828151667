#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Euler.h"
#include "simulation/PropCount.h"
#include "storage/Version.h"
#include "tricks/TrickTypes.h"

namespace engine {
class Camera;
class Slider;
class Toggle;
}  // namespace engine

namespace game {

class Crowd;
class PatternSelect;
class Juggler;
class JuggleHand;
class TrickHandler;
class GameUIHandler;
class ThrowConfig;
class ConfigSelect;
class TrickEditor;
class CameraController;
class Level;
class AchievementHandler;
class LevelManager;
class BackAction;
class JugglerObject;
class PracticeScreen;
class SettingsScreen;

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
    static std::vector<engine::Ref<Level>> levels;  // in scene order
    static engine::Ref<Level> currentLevel;
    static std::vector<engine::Ref<AchievementHandler>> currentAchievements;
    static int numberOfLevels;
    static int numberOfAchievements;

    // --- scene references ---
    engine::Ref<engine::Node> refTtransform;
    engine::Ref<engine::Camera> cam;
    engine::Ref<CameraController> currentCamera;  // moves the main camera with the throw height
    engine::Ref<ConfigSelect> configSelect;       // the player's throw configurations
    engine::Ref<TrickEditor> editor;              // custom throws and configurations
    engine::Ref<engine::Toggle> soundToggle;
    engine::Ref<engine::Slider> heightUISlider;  // throw height above the adjusted height, metres
    engine::Ref<engine::Slider> timePractice;    // practice time scale
    engine::Ref<engine::Slider> timeDemo;        // demonstration time scale
    std::vector<engine::Ref<Juggler>> jugglers;
    int currentJuggler = 0;
    engine::Ref<engine::Node> circus;          // the show stage of the challenges
    engine::Ref<Crowd> crowd;                  // its audience
    engine::Ref<PatternSelect> patternSelect;  // the pattern menu
    engine::Ref<engine::Node> patternUI;       // the pattern screen it sits on
    engine::Ref<engine::Node> practice;        // the practice studio
    engine::Ref<engine::Node> menuUI;  // the main menu; without one the game opens on practice
    engine::Ref<engine::Node> levelListUI;
    engine::Ref<engine::Node> levelParent;  // the Level objects
    engine::Ref<LevelManager> levelManager;
    engine::Ref<BackAction> backAction;
    engine::Ref<engine::Toggle> catchToggle;  // catch everything as soon as the goal is met
    engine::Ref<engine::Toggle> balanceToggle;
    engine::Ref<PracticeScreen> practiceScreen;  // the prop chooser and practice settings
    int storedItem =
        -1;  // the player's prop (carousel index), put aside while a challenge asks another
    // The player's own prop (carousel index), whatever a challenge holds in the carousel.
    int playerItem() const;

    std::string saveFile;     // the save record's path
    std::string versionFile;  // the version record's path

    void awake() override;
    void start() override;
    // Collects the levels under levelParent and hands them to the level manager (at
    // creation, and again when the scene adds its levels later).
    void initLevels();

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

    // --- levels and challenges ---
    static void setLevel(int l);
    // The current challenge of the current level; null when the scene has no levels.
    static AchievementHandler* getAchievement();
    static int challengeIndex();
    static void setChallengeIndex(int index);
    static int getLevel() { return level; }
    static int getRoutine() { return challengeIndex() + 1; }
    static int getNumberOfRoutines() { return numberOfAchievements; }
    static int getStreak() { return currentStreak; }
    static int getMaxStreak() { return maxStreak; }
    // The completion text of the current level; empty when the table has none.
    std::string getLevelDescription() const;
    int getNumberOfObjects() const;
    JugglerObject* getSelectedItem() const;

    // --- mode entry and exit ---
    void startPractice();
    void chooseLevel();
    void startShow(int index);
    // The demonstration mode: the pattern menu over the practice stage; from a challenge's
    // description, its own demonstrations, and back to the challenge afterwards.
    void startDemo(bool backToChallenge);
    void restoreGame();
    void startGame(bool play);
    // A new act in the current mode: the same setup plays again when it can be kept.
    static void restartGame(bool play);
    void exitGame();
    void showMenu(bool visible);
    void showLevels(bool visible);

    // --- the trick editor (GameManagerEditor.cpp) ---
    engine::Ref<engine::Node> editorUI;  // the editor's screen
    engine::Ref<engine::Node> gameUI;    // the act's screen, put away while the editor shows
    int storedJuggler = -1;  // the character put aside for one with custom-throw support
    // Opens the editor; the back key then steps back through it and finally closes it.
    void toggleEditor();
    void enableEditor(bool enable);
    bool isEditorOpen() const;

    // --- services ---
    static void reportHighscore(int numberOfObjects, int score);
    static bool hasConsent() { return gameData.p; }
    static bool shouldSendAnalytics();
    // "level" followed by the level number, the name the analytics events carry.
    static std::string levelName(int levelNumber);
    static void sendAnalytics(const std::string& event,
                              const std::vector<std::pair<std::string, std::string>>& params);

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

    // --- the menu's operations ---
    engine::Ref<SettingsScreen> settingsUI;
    engine::Ref<engine::Node> customUI;  // the customisation screen
    // The scene's part of the customisation screen: framing its camera on the character
    // (true) or giving it back (false), and the same for the face close-up.
    std::function<void(bool)> showCustomCamera;
    std::function<void(bool)> showFaceCamera;
    // Told after the character on show changed (the customisation screen relabels).
    std::function<void()> onJugglerChanged;

    // Shows the menu over the practice stage with the character standing in it, or hides it.
    void enableMenu(bool enable);
    // The settings over the menu; from a challenge's dialog, back returns to the challenge.
    void enableSettings(bool backToChallenge);
    void calibrate();
    // The time-scale slider: the game's speed and the physics step follow it.
    void onTimeChanged(const engine::Slider& slider);
    // The height slider: the camera frames the new height.
    void onHeightUIChanged();
    void onConfigChanged();
    // The next or previous character, wrapping round at either end; while customising the
    // new one takes over the screen and strikes its pose.
    void nextJuggler();
    void prevJuggler();
    void selectJuggler(int index);
    void toggleCustomize();
    bool isCustomizing() const;
    void enableFaceCam();
    // The on-screen throw buttons: 0 low, 1 cross, anything else the same hand.
    void throwObjectLeft(int type);
    void throwObjectRight(int type);
    static ThrowType getTypeFromInt(int type);
    void balanceClub(bool left);
    void catchAll(bool left);
    void touchUp(bool left);

  private:
    // The save files' paths in the data folder unless the scene set them.
    void ensureSavePaths();
    // The settings that live in the game's objects, copied into the save record.
    void copyIntoRecord(Version::GameData_v8& record) const;
    // The save record and its version file alone (the editor's files are not progress).
    void saveRecord();
    bool loaded_ = false;  // load() ran: the objects hold the player's settings
    void bindMenuControls();
    // The privacy consent: the stored one applied, or asked for while the menu shows.
    void askConsent(bool menuShown);
    void throwObject(bool left, int type);
    bool faceCam_ = false;
    // The customisation screen's navigation panel ("BottomPanel"), found on first use.
    engine::Ref<engine::Node> customNavUI();
    engine::Ref<engine::Node> customNavUI_;
    static float getCameraHeight(ThrowConfig* throwConfig);
    void gameOverLose(bool isFalling, bool isHoldingAll);
    void gameOverWin();
    bool isChallengeCompleted() const;
    static bool incStreak();
    void levelUp();
    static AchievementHandler* getNextAchievement();
    static void setRandomAchievement();
    void commonStart(GameState newState, bool resume, bool play);
    void initScene();
    void initChallenge();
    void setTime();
    bool isMatching() const;
    void applyProgress();
    void editorBack();
    void switchJuggler(int index);
};

}  // namespace game
