#include "app/CampaignBot.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/AchievementHandler.h"
#include "game/Autoplayer.h"
#include "game/BalanceSteering.h"
#include "game/GameManager.h"
#include "game/GameUIHandler.h"
#include "game/LevelButton.h"
#include "game/LevelManager.h"
#include "game/Pattern.h"
#include "game/PatternLibrary.h"
#include "localization/Localization.h"
#include "scene/GameScene.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"
#include "tricks/TrickHandler.h"

namespace app {
namespace {

using game::Autoplayer;
using TrickType = game::TrickHandler::TrickType;

constexpr const char* MENU = "MenuScreen/Menu";
constexpr const char* LIST = "LevelList";
constexpr const char* INFO = "Dialogs/InfoPanel";
constexpr const char* CONSENT = "Consent/Dialog";

bool shown(engine::Scene& scene, const char* path) {
    const engine::Node* n = scene.find(path);
    return n && n->activeInHierarchy();
}

using Entry = game::PatternLibrary::Entry;

TrickType trickNamed(const std::string& name) {
    for (int i = 1; i < game::TRICK_TYPE_COUNT; ++i) {
        const auto t = static_cast<TrickType>(i);
        if (game::TrickHandler::getTrick(t) == name) return t;
    }
    return TrickType::Undefined;
}

bool juggles(const Entry& e, int props, game::JugglerObject::Type kind) {
    return e.props == props && std::find(e.kinds.begin(), e.kinds.end(), kind) != e.kinds.end();
}

// A pattern made of throws alone that throws, with one hand or the other, a throw the
// pattern before it throws with that hand too: it can go on from just after that throw.
// Claps and spins need the props high at their own moments, so their patterns start at a
// catch instead.
bool joinable(const Entry& from, const Entry& to) {
    using E = game::Pattern::Event;
    for (const auto* h : {&to.left, &to.right})
        for (E e : h->events)
            if (e != E::LOW && e != E::SAME_HAND && e != E::CROSS) return false;
    for (const bool left : {true, false}) {
        const auto& was = left ? from.left : from.right;
        const auto& next = left ? to.left : to.right;
        for (E e : was.events)
            if (game::PatternLibrary::firstTimeOf(next, e) >= 0.0f) return true;
    }
    return false;
}

// The tricks of free choice the bot goes through in this order: each goes on well from
// the one before, at any throw height the levels ask for.
constexpr TrickType FREE_CHOICE[] = {TrickType::Cascade, TrickType::T_423, TrickType::Shower,
                                     TrickType::OneHand};

const Entry* patternShowing(TrickType trick, int props, game::JugglerObject::Type kind,
                            const std::vector<TrickType>& taken);

// A pattern of the bot's own choice of free tricks, whose trick is not in `taken`.
const Entry* favouriteFree(int props, game::JugglerObject::Type kind,
                           const std::vector<TrickType>& taken) {
    for (TrickType t : FREE_CHOICE)
        if (std::find(taken.begin(), taken.end(), t) == taken.end())
            if (const Entry* e = patternShowing(t, props, kind, taken)) return e;
    return nullptr;
}

// The library's pattern that shows `trick` with the challenge's props; for an Undefined
// entry (a trick of free choice), one whose trick is not in `taken`, the bot's favourite
// first.
const Entry* patternShowing(TrickType trick, int props, game::JugglerObject::Type kind,
                            const std::vector<TrickType>& taken) {
    if (trick == TrickType::Undefined)
        if (const Entry* e = favouriteFree(props, kind, taken)) return e;
    for (const Entry& e : game::PatternLibrary::shared().entries()) {
        if (!juggles(e, props, kind) || e.trick.empty()) continue;
        const TrickType shown = trickNamed(e.trick);
        const bool free = std::find(taken.begin(), taken.end(), shown) == taken.end();
        if (trick == TrickType::Undefined ? free && shown != TrickType::Undefined : shown == trick)
            return &e;
    }
    return nullptr;
}

}  // namespace

std::vector<CampaignBot::Step> CampaignBot::planFor(const game::AchievementHandler& a,
                                                    game::JugglerObject::Type kind) {
    const int n = a.numberOfObjects;
    std::vector<Step> plan;
    std::vector<TrickType> taken(a.tricks.begin(), a.tricks.end());
    for (TrickType t : a.tricks) {
        const Entry* e = patternShowing(t, n, kind, taken);
        if (!e) continue;
        const TrickType shown = trickNamed(e->trick);
        taken.push_back(shown);
        plan.push_back({e, shown, !plan.empty() && joinable(*plan.back().entry, *e)});
    }
    if (a.tricks.empty()) {
        // Any catches will do: one prop goes from hand to hand, two go one in each hand like
        // any even count.
        const game::PatternLibrary& library = game::PatternLibrary::shared();
        const Entry* e = n == 1 ? library.find("One Ball")
                                : library.forBot(n % 2 == 0 ? "fountain" : "cascade", n);
        if (e) plan.push_back({e, TrickType::Undefined});
    }
    return plan;
}

namespace {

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
    : scene_(scene), gameScene_(gameScene), steering_(scene, *gameScene.juggler) {}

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
    if (!a || !gameScene_.juggler) return;
    current_ = Act{};
    current_.level = game::GameManager::level;
    current_.challenge = game::GameManager::getRoutine();
    kind_ =
        a->type == game::JugglerObject::Type::UNDEFINED ? game::JugglerObject::Type::BALL : a->type;
    plan_ = planFor(*a, kind_);
    step_ = 0;
    thrownSeen_ = 0;
    target_ = a->minimumCatches;
    actStart_ = scene_.time().time();
    inAct_ = true;
    playStep();
}

// A pattern played alone, or joined to the one before or after it, keeps its rhythm at the
// challenge's throw height, so that the throws two patterns share come at the same beat. The
// changes at a catch were found at the patterns' own timings, which the short challenges of
// one trick after another bear.
game::PatternLibrary::Entry CampaignBot::stepEntry(std::size_t step) const {
    const bool joins = plan_[step].joined || (step + 1 < plan_.size() && plan_[step + 1].joined);
    if (plan_.size() > 1 && !joins) return *plan_[step].entry;
    return game::PatternLibrary::atHeight(*plan_[step].entry, game::GameManager::getHeight());
}

void CampaignBot::playStep(float phase) {
    bot_.reset();
    if (step_ >= plan_.size()) return;
    bot_ = std::make_unique<Autoplayer>(scene_, *gameScene_.juggler, stepEntry(step_), kind_,
                                        gameScene_.propTemplates);
    if (step_ == 0) return;
    if (phase >= 0.0f) {
        bot_->joinAt(phase);
    } else {
        bot_->takeOver();
    }
}

namespace {

bool eventOf(game::TrickHandler::ThrowType type, game::Pattern::Event& out) {
    using T = game::TrickHandler::ThrowType;
    using E = game::Pattern::Event;
    switch (type) {
        case T::LOW:
            out = E::LOW;
            return true;
        case T::SAME_HAND:
        case T::SAME_HAND_SYNC:
            out = E::SAME_HAND;
            return true;
        case T::CROSS:
            out = E::CROSS;
            return true;
        default:
            return false;
    }
}

}  // namespace

// A challenge of several tricks takes them one after another, as the screen's counts of
// each ("Box: 10/10") tell a player when to change.
void CampaignBot::nextTrickWhenDone() {
    const game::TrickHandler* th = gameScene_.trickHandler;
    if (!th || step_ + 1 >= plan_.size()) return;
    const int thrown = th->getThrows(TrickType::Undefined);
    const bool released = thrown != thrownSeen_;
    thrownSeen_ = thrown;
    if (!th->isTrickPassed(plan_[step_].trick, target_)) return;
    if (!plan_[step_ + 1].joined) {
        changeOnCatch();
    } else if (released) {
        joinAfterThrow(*th);
    }
}

// The next pattern goes on from just after the throw the last one has made, when it makes
// that throw with that hand too: the props in the air are then where it expects them.
void CampaignBot::joinAfterThrow(const game::TrickHandler& th) {
    game::Pattern::Event event{};
    if (!eventOf(th.throws.getType(0), event)) return;
    const bool left = th.throws.getHand(0);
    const game::PatternLibrary::Entry next = stepEntry(step_ + 1);
    const float at = game::PatternLibrary::firstTimeOf(left ? next.left : next.right, event);
    if (at < 0.0f) return;
    // As far past that throw as the last pattern is past telling the hand to make it.
    const game::Pattern* was = bot_ ? bot_->hand(left) : nullptr;
    const float since = was && was->lastThrowAt >= 0.0f ? was->elapsed() - was->lastThrowAt : 0.0f;
    ++step_;
    playStep(at + since + JOIN_LEAD);
}

// The change comes as the hand that opens the next pattern catches: its first throw then
// follows the catch as it does after the deal, and the props in the air come down into its
// rhythm.
void CampaignBot::changeOnCatch() {
    const game::PatternLibrary::Entry& next = *plan_[step_ + 1].entry;
    const game::JuggleHand* opener =
        gameScene_.juggler->getHand(next.left.startDelay <= next.right.startDelay);
    const int held = opener ? opener->getObjectCount() : 0;
    const bool caught = held > openerHeld_;
    openerHeld_ = held;
    if (!caught) return;
    ++step_;
    openerHeld_ = 99;
    playStep();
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
    steering_.beforeFrame();
    if (bot_) {
        nextTrickWhenDone();
        bot_->beforeFrame();
        if (scene_.time().time() - actStart_ > PATIENCE) {
            // Minutes on without the goal in reach: leave it, as a stuck player would.
            bot_.reset();
            inAct_ = false;
            skipped_.push_back(game::GameManager::level);
            press("Navigation/Back");
            return;
        }
        if (shown(scene_, "GameScreen/GameUI/CatchButton") && game::GameManager::isChallenge())
            press("GameScreen/GameUI/CatchButton");
        return;
    }
    if (wait_ > 0) {
        --wait_;
        return;
    }
    if (inAct_ && playing) {
        // Nothing it knows juggles this challenge: leave it for the next open level, as a
        // stuck player would.
        inAct_ = false;
        skipped_.push_back(game::GameManager::level);
        press("Navigation/Back");
    } else if (shown(scene_, INFO) && lossesInARow_ >= GIVE_UP_AFTER &&
               game::GameManager::state == game::GameManager::GameState::LEVEL) {
        // Back to the level list: the dialog and the act close together.
        skipped_.push_back(game::GameManager::level);
        lossesInARow_ = 0;
        press("Navigation/Back");
    } else if (shown(scene_, INFO)) {
        press(std::string(INFO) + "/Panel/OK");
    } else if (shown(scene_, CONSENT)) {
        press(std::string(CONSENT) + "/Panel/Accept");  // a first start asks first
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

}  // namespace app
