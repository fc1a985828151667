/*
 * Builds the game on a scene, puts an autoplayer at its controls and measures how the run went.
 * The constructor takes one of two paths: a campaign run gets the menu flow and a CampaignBot,
 * while any other name is resolved to a pattern and played by an Autoplayer with a BalanceSteering
 * beside it. Whichever bot exists is driven by beforeFrame and afterFrame, and report() reads its
 * counters. When neither could be made, ok() is false.
 */
#include "app/BotSession.h"

#include "app/CampaignBot.h"
#include "app/ProgressReport.h"
#include "scene/GameFlow.h"

#include <cstdio>

#include "balance/BalancingObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Slider.h"
#include "game/Autoplayer.h"
#include "game/BalanceSteering.h"
#include "game/GameManager.h"
#include "game/PatternLibrary.h"
#include "game/SiteswapPattern.h"
#include "scene/GameScene.h"
#include "scene/GameScreen.h"
#include "scene/TrickEditorScene.h"
#include "services/GameServices.h"
#include "simulation/Juggler.h"
#include "tricks/TrickHandler.h"

namespace app {

BotSession::BotSession(engine::Scene& scene, const Options& options)
    : scene_(scene), options_(options) {
    gameScene_ = std::make_unique<game::GameScene>(game::buildGameScene(scene));
    // The same screen a player sees, so that the window shows the act with its controls and
    // the headless run exercises the screen's hooks too.
    game::GameScreen screen = game::buildGameScreen(scene, *gameScene_);
    // A negative number leaves the configuration alone; 0 is a real choice, the prop's own.
    if (options.config >= 0) game::chooseConfiguration(*gameScene_, options.config);
    if (options.bot == "campaign") {
        game::buildGameFlow(scene, *gameScene_, screen);
        campaign_ = std::make_unique<CampaignBot>(scene, *gameScene_);
        // The campaign starts no practice act here; its bot works through the menu from the first
        // frame.
        start_ = scene.time().time();
        return;
    }
    std::optional<game::PatternLibrary::Entry> siteswap;
    if (const auto text = game::SiteswapPattern::fromBotName(options.bot))
        siteswap =
            game::SiteswapPattern::entry(game::Siteswap::parse(*text), options.props, nullptr);
    // For a siteswap the pointer refers to the local optional above, so that optional has to stay
    // in scope for as long as entry is used.
    const game::PatternLibrary::Entry* entry =
        siteswap ? &*siteswap : game::PatternLibrary::shared().forBot(options.bot, options.props);
    if (!entry) return;
    if (game::GameManager* gm = gameScene_->gameManager; gm && gm->timePractice)
        gm->timePractice->setValue(options.timeScale);
    const game::JugglerObject::Type kind = game::propTypeFromName(options.prop);
    // The juggler is dereferenced only after this succeeds. On failure bot_ stays empty, which is
    // what makes ok() false.
    if (!game::startPractice(*gameScene_, options.props, kind, options.balance)) {
        engine::log::error("the practice act could not start");
        return;
    }
    game::Juggler& juggler = *gameScene_->juggler;
    // The pattern takes over the act with its own throw height, as a player's settings.
    bot_ =
        std::make_unique<game::Autoplayer>(scene, juggler, *entry, kind, gameScene_->propTemplates);
    steering_ = std::make_unique<game::BalanceSteering>(scene, juggler);
    // The subscription is keyed by this object and its callback writes to falls_, so the
    // destructor has to remove it before the object goes away.
    if (game::BalancingObject* ball = juggler.balancingObject.get())
        ball->subscribeFall(this, [this] { ++falls_; });
    // Taken last, so the reported seconds leave out any game time from before the act.
    start_ = scene.time().time();
}

BotSession::~BotSession() {
    if (gameScene_ && gameScene_->juggler)
        if (game::BalancingObject* ball = gameScene_->juggler->balancingObject.get())
            ball->unsubscribeFall(this);
}

void BotSession::beforeFrame() {
    if (bot_) bot_->beforeFrame();
    if (steering_) steering_->beforeFrame();
    if (campaign_) campaign_->beforeFrame();
}

void BotSession::afterFrame() {
    if (bot_) bot_->afterFrame();
    if (campaign_) campaign_->afterFrame();
}

bool BotSession::finished() const {
    // A campaign has no bot_ here, so it never finishes by itself, however many acts it loses; the
    // caller has to end it.
    return bot_ && (bot_->dropped() || falls_ > 0);
}

BotReport BotSession::report() const {
    BotReport r;
    r.pattern = options_.bot;
    r.prop = options_.prop;
    r.props = options_.props;
    r.seconds = scene_.time().time() - start_;
    // This is the scene's own frame count, not one counted from start_.
    r.frames = scene_.time().frameCount();
    r.catches = game::GameManager::catches;
    if (bot_) {
        r.releases = bot_->releases();
        r.drops = bot_->drops();
        r.pirouettes = bot_->pirouettes();
        r.falls = falls_;
        // A drop takes precedence over a fall when both have happened.
        r.result = bot_->dropped() ? "dropped" : falls_ > 0 ? "fell" : "running";
    }
    if (campaign_) {
        r.challenges = campaign_->challengesJson();
        // For a campaign, drops means acts lost, not props that hit the ground.
        r.drops = campaign_->lostActs();
        r.result = "running";
    }
    if (const game::TrickHandler* tricks = gameScene_->trickHandler) {
        r.tricks = tricks->countersJson();
        r.streak = tricks->getCurrentStreak();
        r.siteswap = tricks->siteswap.pattern();
    }
    r.progress = progressJson(scene_);
    if (const game::GameServices* services = game::GameServices::instance())
        r.services = services->reportJson();
    r.editor = game::editorReportJson(gameScene_->gameManager);
    return r;
}

// The nested values are inserted as they are, so each must already be valid JSON; that is why
// their defaults are {} and null, not empty strings.
std::string BotReport::json() const {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer,
                  "{\"pattern\": \"%s\", \"prop\": \"%s\", \"props\": %d, \"seconds\": %.3f, "
                  "\"frames\": %ld, \"releases\": %d, \"catches\": %d, \"drops\": %d, "
                  "\"pirouettes\": %d, \"falls\": %d, \"result\": \"%s\", \"streak\": %d, "
                  "\"tricks\": ",
                  pattern.c_str(), prop.c_str(), props, seconds, frames, releases, catches, drops,
                  pirouettes, falls, result.c_str(), streak);
    // The siteswap is written from digits, letters, brackets, commas and 'x' alone.
    std::string out = std::string(buffer) + tricks + ", \"siteswap\": \"" + siteswap +
                      "\", \"services\": " + services;
    // The key appears only for a campaign. One that has finished no act still reports an empty
    // list, because its text is then [] and not empty.
    if (!challenges.empty()) out += ", \"challenges\": " + challenges;
    out += ", \"progress\": " + progress;
    out += ", \"editor\": " + editor;
    return out + "}";
}

}  // namespace app
