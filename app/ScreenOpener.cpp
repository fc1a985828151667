#include "app/ScreenOpener.h"

#include "editor/TrickEditor.h"
#include "engine/core/Scene.h"
#include "engine/ui/Dropdown.h"
#include "game/AchievementHandler.h"
#include "game/GameManager.h"
#include "game/GameUIHandler.h"
#include "game/SettingsScreen.h"
#include "services/GPGSHandler.h"

namespace app {
namespace {

// The editor's menu page, or one of its editing pages with the first custom throw open.
bool openEditor(game::GameManager& gm, const std::string& name) {
    static const char* const pages[] = {"editor", "editor-release", "editor-catch", "editor-idle",
                                        "editor-hold"};
    int page = -1;
    for (int i = 0; i < 5; ++i)
        if (name == pages[i]) page = i;
    if (page < 0 || !gm.editor) return false;
    gm.toggleEditor();
    game::TrickEditor& editor = *gm.editor;
    if (page == game::TrickEditor::MENU) return true;
    // The last throw of the list: with the ready-made ones, the multiplex whose first
    // member crosses to the other hand.
    if (editor.selectedThrow && !editor.selectedThrow->options.empty())
        editor.selectedThrow->setValue(static_cast<int>(editor.selectedThrow->options.size()) - 1);
    editor.editThrow();
    while (editor.currentPage != page && editor.currentPage != game::TrickEditor::MENU)
        editor.nextPage();
    return editor.currentPage == page;
}

}  // namespace

bool openScreen(engine::Scene& scene, const std::string& name) {
    scene.frame(1.0 / 60.0);
    game::GameManager* gm = game::GameManager::getInstance();
    game::GameUIHandler* ui = game::GameManager::getGameUIHandler();
    if (!gm || !ui) return false;
    if (name == "menu") return true;
    if (name == "settings" || name == "language") {
        auto* settings = scene.findComponent<game::SettingsScreen>(true);
        if (!settings) return false;
        settings->open();
        scene.frame(1.0 / 60.0);
        if (name == "language")
            if (engine::Node* list = scene.find("SettingsScreen/Panel/Language/Dropdown"))
                list->getComponent<engine::Dropdown>()->show();
        return true;
    }
    if (name == "leaderboards" || name == "achievements") {
        // As the menu's tiles do: only with the player's consent.
        name == "leaderboards" ? game::GPGSHandler::showLeaderBoard()
                               : game::GPGSHandler::showAchievements();
        scene.frame(1.0 / 60.0);
        return true;
    }
    if (name.rfind("editor", 0) == 0) return openEditor(*gm, name);
    if (name == "levels") {
        gm->chooseLevel();
    } else if (name == "practice" || name == "props") {  // the carousel is in the settings
        gm->startPractice();
    } else if (name == "description") {
        gm->startShow(3);
    } else if (name == "win") {
        // Level 2 counts plain catches, so the staged result reads true without an act.
        gm->startShow(2);
        // The dialog names the challenge that comes next, as after a real win; the index
        // goes back at once so a staged picture never moves the player's progress.
        const int index = game::GameManager::challengeIndex();
        const game::AchievementHandler* won = game::GameManager::getAchievement();
        game::GameManager::setChallengeIndex(index + 1);
        ui->showWinUI(won, 24, false);
        game::GameManager::setChallengeIndex(index);
    } else if (name == "levelup") {
        gm->startShow(2);
        const std::string text = gm->getLevelDescription();
        ui->showLevelUpUI(game::GameManager::getAchievement(), 30, 2, text);
    } else if (name == "lose") {
        gm->startShow(2);
        const game::AchievementHandler* a = game::GameManager::getAchievement();
        ui->showLoseUI(7, a ? a->getResult(7) : std::string(), false);
    } else {
        return false;
    }
    return true;
}

}  // namespace app
