// The game screen's challenge dialogs: the description before an act and the results
// after it.
#include <string>

#include "engine/core/Node.h"
#include "game/AchievementHandler.h"
#include "game/GameManager.h"
#include "game/GameUIHandler.h"

#include "game/PatternLibrary.h"
#include "localization/Localization.h"
#include "presentation/PopupDialog.h"
#include "services/GPGSHandler.h"
#include "simulation/Juggler.h"

namespace game {
namespace {

using GameState = GameManager::GameState;
using S = Language::Strings;
using TrickType = TrickHandler::TrickType;

std::string translate(S key) {
    return Localization::Translate(key);
}

// An unset node is skipped, so the dialogs can name a button the scene does not have.
void show(const engine::Ref<engine::Node>& node, bool visible) {
    if (engine::Node* n = node.get()) n->setActive(visible);
}

void sendChallengeEvent() {
    if (GameManager::shouldSendAnalytics())
        GameManager::sendAnalytics(
            "Challenge", {{"Attempt", "1"}, {"Name", GameManager::levelName(GameManager::level)}});
}

}  // namespace

std::string GameUIHandler::getTrickName(TrickType type) {
    switch (type) {
        case TrickType::Clap:
            return Localization::Translate(std::string("CLAP"));
        case TrickType::Balance:
            return Localization::Translate(std::string("BALANCE_CLUB"));
        case TrickType::Pirouette:
            return Localization::Translate(std::string("SINGLE_PIROUETTE"));
        case TrickType::DoublePirouette:
            return Localization::Translate(std::string("DOUBLE_PIROUETTE"));
        default:
            return std::string(TrickHandler::getTrick(type));
    }
}

// Builds one of three texts: a transition gives the catches of each trick, other tricks give their
// names and one catch count, and a challenge without tricks gives only the props and the catches.
std::string GameUIHandler::GetDescription(const AchievementHandler& a) {
    std::string text = translate(S::NUMBER_ITEMS) + Strings::COLON +
                       std::to_string(a.numberOfObjects) + Strings::LF;
    const auto& t = a.tricks;
    // With three tricks and a minimum of 10, the 3 goes into the TRANSITIONS text and the 10 into
    // X_OF_EACH.
    if (a.IsAnyTransition()) {
        text += Localization::format(translate(S::TRANSITIONS), {std::to_string(t.size())}) +
                Strings::LF;
        text += translate(S::MINIMUM_CATCHES) + Strings::COLON +
                Localization::format(translate(S::X_OF_EACH), {std::to_string(a.minimumCatches)}) +
                Strings::LF + Strings::LF;
    } else if (!t.empty()) {
        text += translate(S::PATTERN) + Strings::COLON + getTrickName(t[0]);
        // Entries equal to the first are left out, so a list of Clap, Clap, Balance names Clap and
        // Balance once each.
        for (std::size_t i = 1; i < t.size(); ++i)
            if (t[i] != t[0]) text += ", " + getTrickName(t[i]);
        text += Strings::LF;
        text += translate(S::MINIMUM_CATCHES) + Strings::COLON + std::to_string(a.minimumCatches) +
                Strings::LF + Strings::LF;
    }
    if (t.empty()) {
        // A plain challenge shows its target too: the act ends once every prop is back in
        // the hands, and a player who does not know the number cannot aim for it.
        return text + translate(S::MINIMUM_CATCHES) + Strings::COLON +
               std::to_string(a.minimumCatches) + Strings::LF;
    }
    return text + Localization::format(translate(S::PATTERN_HELP),
                                       {"'" + translate(S::SHOW_PATTERN) + "'"});
}

// Within a level the headline counts routines: level 4 with routine 2 of 5 ends in " 4, 2/5".
// Other states have a fixed headline.
std::string GameUIHandler::getNextHeadline() const {
    if (GameManager::state != GameState::LEVEL) return translate(S::NEXT_CHALLENGE);
    return translate(S::LEVEL) +
           Localization::format(
               " {0}, {1}/{2}",
               {std::to_string(GameManager::level), std::to_string(GameManager::getRoutine()),
                std::to_string(GameManager::getNumberOfRoutines())});
}

// The play button is shown before the checks, so it is there even when the method leaves early for
// want of a panel or a challenge.
void GameUIHandler::showNextLevel() {
    show(playButton, true);
    const AchievementHandler* a = GameManager::getAchievement();
    if (!infoPanel || !a) return;
    // Level 4, routine 2 looks for LEVEL_4_2_DESC. Such a text is optional: without a translation
    // the panel shows just the generated description.
    const std::string key = "LEVEL_" + std::to_string(GameManager::level) + "_" +
                            std::to_string(GameManager::getRoutine()) + "_DESC";
    infoString.clear();
    if (Localization::HasTranslation(key))
        infoString = Localization::Translate(key) + Strings::LF + Strings::LF;
    infoString += GetDescription(*a);
    if (coachesChallenge())
        infoString += Strings::LF + Localization::Translate(std::string("COACH_HINT"));
    // The answer itself is ignored and nothing is captured: the callback asks GameManager afresh,
    // so a prop picked while the panel was open counts.
    infoPanel->show(getNextHeadline(), infoString, [](bool) {
        sendChallengeEvent();
        // Another prop chosen beside the description: the act is set up again with it.
        if (propChanged()) {
            GameManager::restartGame(true);
        } else if (Juggler* j = GameManager::getJuggler()) {
            j->play(false);
        }
    });
    // The description names the button whenever the challenge asks for tricks.
    show(demoButton,
         !a->tricks.empty() &&
             !PatternLibrary::shared().namesForTricks(a->showPatterns, a->numberOfObjects).empty());
}

// During a level this is the routine GameManager holds; elsewhere it is one past the streak, so a
// streak of 4 announces challenge 5.
int GameUIHandler::GetNextChallenge() {
    if (GameManager::state == GameState::LEVEL) return GameManager::getRoutine();
    return GameManager::currentStreak + 1;
}

// newRecord changes only the label. The number is maxStreak either way, so a new record must be
// stored in GameManager before this is called.
std::string GameUIHandler::longestStreakLine(bool newRecord) const {
    return translate(newRecord ? S::NEW_LONGEST_STREAK : S::LONGEST_STREAK) + Strings::COLON +
           std::to_string(GameManager::maxStreak) + Strings::LF + Strings::LF;
}

// prev is the challenge the catches were made in; without it the result is empty but its line
// feeds remain. GetNextChallenge() reads GameManager as it stands now, so routine and streak must
// be updated before the call.
void GameUIHandler::showWinUI(const AchievementHandler* prev, int catches, bool newMaxStreak) {
    gameOverCommon();
    infoString = (prev ? prev->getResult(catches) : std::string()) + Strings::LF + Strings::LF;
    if (GameManager::state == GameState::END_GAME) infoString += longestStreakLine(newMaxStreak);
    infoString +=
        Localization::format(translate(S::PRESS_BUTTON), {std::to_string(GetNextChallenge())});
    show(playButton, true);
    if (!infoPanel) return;
    show(demoButton, false);
    infoPanel->show(translate(S::COMPLETED_CHALLENGE), infoString, [](bool) {
        sendChallengeEvent();
        GameManager::restartGame(false);
    });
}

void GameUIHandler::showLevelUpUI(const AchievementHandler* prev, int catches, int finishedLevel,
                                  const std::string& description) {
    gameOverCommon();
    infoString = (prev ? prev->getResult(catches) : std::string()) + Strings::LF + Strings::LF;
    infoString +=
        Localization::format(translate(S::COMPLETED_LEVEL), {std::to_string(finishedLevel)});
    infoString += Strings::LF + description;
    show(playButton, true);
    if (!infoPanel) return;
    show(demoButton, false);
    infoPanel->show(translate(S::COMPLETED_LEVEL_TITLE), infoString, [](bool) {
        if (GameManager::shouldSendAnalytics())
            GameManager::sendAnalytics("ChallengeCompleted",
                                       {{"name", GameManager::levelName(GameManager::level)}});
        GameManager::restartGame(false);
    });
}

void GameUIHandler::showLoseUI(int catches, const std::string& resultString, bool isHoldingAll) {
    // The catch button is hidden below, so whether it was showing has to be noted first.
    const bool goalMet = catchButtonShowing();
    gameOverCommon();
    show(catchButton, false);
    infoString = resultString + Strings::LF + Strings::LF;
    infoString += lossReason(isHoldingAll) + Strings::LF;
    // Added when the catch button was up and the act was still lost. A loss by holding every prop
    // is left out, as lossReason() already quotes the catches needed.
    if (goalMet && !isHoldingAll) infoString += translate(S::SO_CLOSE) + Strings::LF;
    if (GameManager::state == GameState::END_GAME)
        infoString += translate(S::CURRENT_STREAK) + Strings::COLON +
                      std::to_string(GameManager::currentStreak) + " (" +
                      std::to_string(GameManager::maxStreak) + ")" + Strings::LF;
    if (catches == 0) infoString += translate(S::OOPS);
    // The player may pick another prop before answering; onRestartGame() notices that through
    // propChanged().
    show(itemsUI, true);
    show(restartButton, true);
    if (!infoPanel) return;
    // The panel may be answered after this handler is gone, so the callback holds a Ref and tests
    // it. The win dialogs need none, as their callbacks touch no member of the handler.
    engine::Ref<GameUIHandler> self(this);
    show(demoButton, false);
    infoPanel->show(
        translate(S::PLAY_AGAIN), infoString,
        [self](bool result) {
            if (self) self->onRestartGame(result);
        },
        "TRY_AGAIN");
}

// The first cause that fits is given, so the order counts: a fall goes before holding all props,
// and that before a full hand. A plain drop is the answer when nothing else fits, also without a
// juggler.
std::string GameUIHandler::lossReason(bool isHoldingAll) {
    const Juggler* j = GameManager::getJuggler();
    if (j && j->hasFallen()) return Localization::Translate(std::string("LOST_FELL"));
    if (isHoldingAll) {
        const AchievementHandler* a = GameManager::getAchievement();
        return Localization::format(Localization::Translate(std::string("LOST_ALL_HELD")),
                                    {std::to_string(a ? a->minimumCatches : 0)});
    }
    if (j && j->droppedByFullHand()) return Localization::Translate(std::string("LOST_FULL_HAND"));
    return Localization::Translate(std::string("LOST_DROP"));
}

// False when either prop is unknown, so a missing manager, juggler or choice does not cause the
// act to be set up again.
bool GameUIHandler::propChanged() {
    const Juggler* j = GameManager::getJuggler();
    const GameManager* gm = GameManager::getInstance();
    const JugglerObject* selected = gm ? gm->getSelectedItem() : nullptr;
    const JugglerObject* current = j ? j->getItem() : nullptr;
    // The chosen template, not its kind: another ball of the carousel is another prop.
    return selected && current && selected != current;
}

void GameUIHandler::onRestartGame(bool /*result*/) {
    if (propChanged()) {
        GameManager::restartGame(true);
    } else if (Juggler* j = GameManager::getJuggler()) {
        j->play(true);
    }
}

// Notes which action button was up, for showStoredPanel() to bring back, and hides the panel.
// Anything but an active play button counts as the restart button.
void GameUIHandler::storePopup() {
    previousActionButton = (playButton && playButton->activeSelf()) ? playButton : restartButton;
    if (infoPanel) infoPanel->node().setActive(false);
}

void GameUIHandler::showStoredPanel() {
    if (infoPanel) infoPanel->showPanel();
    // The first test matters when both refs are empty: two null pointers would compare equal and
    // be taken for the play button.
    const bool play = previousActionButton && previousActionButton.get() == playButton.get();
    show(playButton, play);
    show(restartButton, !play);
}

void GameUIHandler::showLeaderboards() {
    GPGSHandler::showLeaderBoard();
}

void GameUIHandler::showAchievements() {
    GPGSHandler::showAchievements();
}

}  // namespace game
