#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "tricks/TrickHandler.h"

namespace engine {
class Node;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class GameManager;
class MyToggle;
class PopupDialog;
class AchievementHandler;
class ThrowCoach;

// Text pieces the screen's texts are built from.
struct Strings {
    static constexpr const char* LF = "\n";
    static constexpr const char* WS = " ";
    static constexpr const char* COLON = ": ";
};
class TouchSwipe;

// The game screen: which layers and buttons show in each mode, the catch button that
// ends a practice run, and the catch count after it. The game manager drives it; the
// juggler tells it of every release.
class GameUIHandler : public engine::Component {
  public:
    // --- scene content ---
    engine::Ref<engine::Node> gameUI;          // the in-game layer
    engine::Ref<engine::Node> itemsUI;         // prop chooser of the challenges
    engine::Ref<engine::Node> gameSettingsUI;  // practice settings, shown in practice only
    engine::Ref<engine::Node> customConfigUI;  // throw-configuration chooser
    engine::Ref<engine::Node> buttonsUI;       // the touch zones: visible while input is on
    engine::Ref<engine::Node> modifierUI;      // controls that only clubs use
    engine::Ref<engine::Node> playButton;
    engine::Ref<engine::Node> restartButton;
    engine::Ref<engine::Node> catchButton;
    engine::Ref<engine::Text> catchesText;
    engine::Ref<MyToggle> flats;  // flat throws; off whenever the screen is cleared
    engine::Ref<engine::Node> handIcon;
    // The catches of the run under way, counted up as they happen (optional).
    engine::Ref<engine::Node> catchCounter;
    // The result dialog and the description dialog.
    engine::Ref<PopupDialog> popupPanel;
    engine::Ref<PopupDialog> infoPanel;
    engine::Ref<engine::Node> demoButton;  // "Show me" on a challenge's description
    engine::Ref<engine::Text> catchCounterText;
    engine::Ref<ThrowCoach> coach;  // lights the next throw's zone in the first challenges

    // --- state ---
    bool showHand = false;  // the hint hand is in use for this run
    engine::Ref<GameManager> game;
    engine::Ref<TouchSwipe> touchInput;

    void awake() override;

    void clearUI();
    void enableInput(bool enable);
    // At the start of every mode. `resume` restores a dialog put aside; `play` starts at
    // once instead of showing a challenge's description first.
    void initUI(bool resume, bool play);
    // A run starts.
    void initPlayUI();
    void onRelease();
    void onCatch();
    // The hands catch everything: the run ends once the juggler holds every prop.
    void catchAll();
    void gameOverPractice(int catches);

    // --- challenge dialogs ---
    // The current challenge's description, answered by starting the act.
    void showNextLevel();
    void showWinUI(const AchievementHandler* prev, int catches, bool newMaxStreak);
    void showLevelUpUI(const AchievementHandler* prev, int catches, int finishedLevel,
                       const std::string& description);
    void showLoseUI(int catches, const std::string& resultString, bool isHoldingAll);
    void storePopup();
    void showStoredPanel();
    void onRestartGame(bool result);
    // The prop chosen in the chooser is not the one the act was set up with.
    static bool propChanged();
    void showCatchButton();
    bool catchButtonShowing() const;
    void showLeaderboards();
    void showAchievements();
    static std::string GetDescription(const AchievementHandler& achievement);
    // Why a challenge's act was lost, in one line: the player fell off the ball, every prop
    // came back to the hands before the target, or a prop fell (by a full hand or not).
    static std::string lossReason(bool isHoldingAll);
    // The first challenges light the zone of the next throw (see ThrowCoach).
    static bool coachesChallenge();
    static std::string getTrickName(TrickHandler::TrickType type);
    std::string getNextHeadline() const;

    // A run is under way (between initPlayUI and its result).
    bool isPlaying() const { return playing_; }
    bool inputEnabled() const { return inputEnabled_; }

  private:
    void gameOverCommon();
    static int GetNextChallenge();
    std::string longestStreakLine(bool newRecord) const;
    std::string infoString;
    engine::Ref<engine::Node> previousActionButton;
    void showCounter(bool visible, int catches);
    void endIfHoldingAll();

    bool playing_ = false;
    bool inputEnabled_ = false;
    int counterTarget_ = 0;  // the act's catch target on the counter; 0 shows the count alone
    // The player asked to catch everything in a practice run: once every prop is back in
    // the hands the run is over, even where the catch rules alone would not end it.
    bool catchingAll_ = false;
};

}  // namespace game
