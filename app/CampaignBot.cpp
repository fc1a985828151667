#include "app/CampaignBot.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/AchievementHandler.h"
#include "game/Autoplayer.h"
#include "game/GameManager.h"
#include "game/GameUIHandler.h"
#include "game/LevelButton.h"
#include "game/LevelManager.h"
#include "game/PatternLibrary.h"
#include "localization/Localization.h"
#include "scene/GameScene.h"
#include "simulation/Juggler.h"

namespace app {
namespace {

using game::Autoplayer;
using TrickType = game::TrickHandler::TrickType;

constexpr const char* MENU = "MenuScreen/Menu";
constexpr const char* LIST = "LevelList";
constexpr const char* INFO = "Dialogs/InfoPanel";

bool shown(engine::Scene& scene, const char* path) {
    const engine::Node* n = scene.find(path);
    return n && n->activeInHierarchy();
}

// The autoplayer pattern that juggles what a challenge asks.
const game::PatternLibrary::Entry* patternFor(const game::AchievementHandler& a) {
    const game::PatternLibrary& library = game::PatternLibrary::shared();
    const int n = a.numberOfObjects;
    for (TrickType t : a.tricks) {
        const char* bot = t == TrickType::Pirouette || t == TrickType::DoublePirouette
                              ? "cascade-pirouette"
                          : t == TrickType::Balance  ? "club-balance"
                          : t == TrickType::Shower   ? "shower"
                          : t == TrickType::Box      ? "box"
                          : t == TrickType::Fountain ? "fountain"
                                                     : "";
        if (const game::PatternLibrary::Entry* e = library.forBot(bot, n)) return e;
    }
    // Two props go one in each hand, like any even count.
    return library.forBot(n % 2 == 0 ? "fountain" : "cascade", n);
}

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace

CampaignBot::CampaignBot(engine::Scene& scene, game::GameScene& gameScene)
    : scene_(scene), gameScene_(gameScene) {}

CampaignBot::~CampaignBot() = default;

bool CampaignBot::press(const std::string& path) {
    engine::EventSystem* events = engine::EventSystem::current();
    const bool ok = events && events->click(path);
    wait_ = 3;
    return ok;
}

bool CampaignBot::pressFirstOpenLevel() {
    const auto* manager = scene_.findComponent<game::LevelManager>(true);
    if (!manager) return false;
    const std::string list = std::string(LIST) + "/Viewport/Content/List/";
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < manager->count(); ++i) {
            const bool open = manager->getState(i) == game::LevelButton::State::UNLOCKED;
            const bool skip = std::find(skipped_.begin(), skipped_.end(), i + 1) != skipped_.end();
            if (open && !skip) return press(list + std::to_string(i + 1));
        }
        // Every open level was given up on: try them all again.
        skipped_.clear();
    }
    // Every level done: the last one is the endless stage.
    return press(list + std::to_string(manager->count()));
}

void CampaignBot::startAct() {
    const game::AchievementHandler* a = game::GameManager::getAchievement();
    game::Juggler* juggler = gameScene_.juggler;
    if (!a || !juggler) return;
    current_ = Act{};
    current_.level = game::GameManager::level;
    current_.challenge = game::GameManager::getRoutine();
    const game::PatternLibrary::Entry* entry = patternFor(*a);
    if (!entry) return;
    const game::JugglerObject::Type kind =
        a->type == game::JugglerObject::Type::UNDEFINED ? game::JugglerObject::Type::BALL : a->type;
    bot_ = std::make_unique<Autoplayer>(scene_, *juggler, *entry, kind, gameScene_.propTemplates);
    inAct_ = true;
}

void CampaignBot::endAct() {
    inAct_ = false;
    bot_.reset();
    current_.catches = game::GameManager::catches;
    const engine::Node* head = scene_.find("Dialogs/InfoPanel/Panel/Headline/Text");
    const auto* text = head ? head->getComponent<engine::Text>() : nullptr;
    const std::string headline = text ? text->text : std::string();
    current_.won =
        headline == game::Localization::Translate(game::Language::Strings::COMPLETED_CHALLENGE) ||
        headline == game::Localization::Translate(game::Language::Strings::COMPLETED_LEVEL_TITLE);
    // The result line is the dialog's first paragraph.
    const engine::Node* body = scene_.find("Dialogs/InfoPanel/Panel/Body/Text");
    const auto* bodyText = body ? body->getComponent<engine::Text>() : nullptr;
    const std::string all = bodyText ? bodyText->text : std::string();
    current_.result = all.substr(0, all.find("\n\n"));
    acts_.push_back(current_);
    lossesInARow_ = current_.won ? 0 : lossesInARow_ + 1;
}

void CampaignBot::beforeFrame() {
    const game::GameUIHandler* ui = game::GameManager::getGameUIHandler();
    const bool playing = ui && ui->isPlaying();
    if (inAct_ && !playing && shown(scene_, INFO)) endAct();
    if (!inAct_ && playing) startAct();
    if (bot_) {
        bot_->beforeFrame();
        if (shown(scene_, "GameScreen/GameUI/CatchButton") && game::GameManager::isChallenge())
            press("GameScreen/GameUI/CatchButton");
        return;
    }
    if (wait_ > 0) {
        --wait_;
        return;
    }
    if (shown(scene_, INFO) && lossesInARow_ >= GIVE_UP_AFTER &&
        game::GameManager::state == game::GameManager::GameState::LEVEL) {
        // Back to the level list: the dialog and the act close together.
        skipped_.push_back(game::GameManager::level);
        lossesInARow_ = 0;
        press("Navigation/Back");
    } else if (shown(scene_, INFO)) {
        press(std::string(INFO) + "/Panel/OK");
    } else if (shown(scene_, LIST)) {
        pressFirstOpenLevel();
    } else if (shown(scene_, MENU)) {
        press(std::string(MENU) + "/Levels");
    }
}

void CampaignBot::afterFrame() {
    if (bot_) bot_->afterFrame();
}

int CampaignBot::lostActs() const {
    int lost = 0;
    for (const Act& a : acts_) lost += a.won ? 0 : 1;
    return lost;
}

std::string CampaignBot::challengesJson() const {
    std::string out = "[";
    for (std::size_t i = 0; i < acts_.size(); ++i) {
        const Act& a = acts_[i];
        char buf[128];
        std::snprintf(buf, sizeof buf,
                      "{\"level\": %d, \"challenge\": %d, \"won\": %s, \"catches\": %d, ", a.level,
                      a.challenge, a.won ? "true" : "false", a.catches);
        out += (i ? ", " : "") + std::string(buf) + "\"result\": " + quoted(a.result) + "}";
    }
    return out + "]";
}

std::string CampaignBot::progressJson(engine::Scene& scene) {
    static const char* const states[] = {"END_GAME", "SHOW_PATTERNS", "LEVEL", "PRACTICE"};
    const auto* manager = scene.findComponent<game::LevelManager>(true);
    std::string levels = "[", stars = "[";
    const int count = manager ? manager->count() : 0;
    for (int i = 0; i < count; ++i) {
        const auto s = manager->getState(i);
        levels += std::string(i ? ", " : "") +
                  (s == game::LevelButton::State::DONE
                       ? "\"done\""
                       : (s == game::LevelButton::State::UNLOCKED ? "\"unlocked\"" : "\"locked\""));
        stars += (i ? ", " : "") + std::to_string(manager->starsOf(i));
    }
    char buf[160];
    std::snprintf(buf, sizeof buf,
                  "{\"state\": \"%s\", \"level\": %d, \"streak\": %d, \"maxStreak\": %d, ",
                  states[static_cast<int>(game::GameManager::state)], game::GameManager::level,
                  game::GameManager::currentStreak, game::GameManager::maxStreak);
    return std::string(buf) + "\"levels\": " + levels + "], \"stars\": " + stars + "]}";
}

}  // namespace app
