/*
 * Turns the game's requests into calls on one services client, checking the player's consent, and
 * for some of them sign-in, before passing anything on. The settings held in this file's static
 * variables must be in place before the scene installs the system, which registers itself as
 * GPGSHandler's sink. The client is made by the first initialization that finds consent. Its
 * replies come back through callbacks, pumped by the per-frame update or by a flush, and only
 * successful ones enter the record that becomes the report.
 */
#include "services/GameServices.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#ifdef JS_WEB
#include "engine/services/OfflineServicesClient.h"
#else
#include "engine/services/LocalServicesClient.h"
#include "engine/services/RemoteServicesClient.h"
#include "engine/services/ServicesWire.h"
#endif
#include "engine/storage/DataFolder.h"
#include "game/AchievementHandler.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "services/GPGSHandler.h"
#include "storage/CloudSave.h"

namespace game {
namespace services = engine::services;
namespace {

// The most recently constructed instance, not owned: the scene holds the system, and the
// destructor clears this pointer.
GameServices* current = nullptr;
GameServices::Connection connectionSetting;
GameServices::Factory factorySetting;

std::unique_ptr<GameServices::Client> makeClient() {
#ifdef JS_WEB
    // The browser build has neither the local store nor the HTTP client yet.
    return std::make_unique<services::OfflineServicesClient>("no game services in the browser");
#else
    // Runs when the client is made, not when the connection is set, so a connection set after that
    // has no effect on the existing client.
    const std::string player =
        connectionSetting.player.empty() ? std::string("Player") : connectionSetting.player;
    if (connectionSetting.url.empty())
        return std::make_unique<services::LocalServicesClient>(
            engine::DataFolder::file("services.db"), player);
    std::string error;
    const auto key =
        services::ServicesWire::loadOrCreateKey(engine::DataFolder::file("player.key"), &error);
    // A missing key is logged but does not stop the client from being made; it then gets an empty
    // key.
    if (!key) engine::log::error("game services: no player key: " + error);
    return std::make_unique<services::RemoteServicesClient>(connectionSetting.url, player,
                                                            key.value_or(""), connectionSetting.ca);
#endif
}

}  // namespace

void GameServices::setConnection(Connection connection) {
    connectionSetting = std::move(connection);
}

void GameServices::setFactory(Factory factory) {
    factorySetting = std::move(factory);
}

GameServices& GameServices::install(engine::Scene& scene) {
    // The factory is copied into the system here, so a later setFactory reaches only systems
    // installed afterwards.
    return scene.addSystem(
        std::make_unique<GameServices>(factorySetting ? factorySetting : Factory(makeClient)));
}

GameServices* GameServices::instance() {
    return current;
}

GameServices::Client* GameServices::client() {
    return current ? current->client_.get() : nullptr;
}

// The newest instance takes over both the static pointer and the sink, and the static state of
// CloudSave and AchievementHandler is reset so that it does not carry over from the previous
// scene's run.
GameServices::GameServices(Factory factory) : factory_(std::move(factory)) {
    current = this;
    GPGSHandler::setSink(this);
    CloudSave::reset();
    AchievementHandler::resetReported();
}

GameServices::~GameServices() {
    // Each registration is withdrawn only if it is still this object's. When a new scene's system
    // was built before the old one is destroyed, the new one stays installed.
    if (GPGSHandler::sink() == this) GPGSHandler::setSink(nullptr);
    if (current == this) current = nullptr;
}

bool GameServices::consent() {
    return GameManager::gameData.p;
}

bool GameServices::signedIn() const {
    return client_ && client_->isSignedIn();
}

void GameServices::initializeGPGS(bool autoLogin) {
    if (!consent()) return;
    // A repeated call keeps the existing client, with its sign-in, and only configures it again.
    if (!client_) client_ = factory_();
    Client::Configuration configuration;
    configuration.savedGames = true;
    configuration.requestEmail = true;
    configuration.debugLog = false;
    client_->configure(configuration);
    if (autoLogin) loginGPGS();
}

void GameServices::loginGPGS() {
    if (!client_ || client_->isSignedIn() || signingIn_) return;
    // Set before the call because the callback clears it: were the reply delivered inside signIn,
    // setting it afterwards would leave it true and block every later sign-in.
    signingIn_ = true;
    client_->signIn([this](bool success, const std::string& message) {
        signingIn_ = false;
        if (success) {
            CloudSave::LoadCloudData(GPGSHandler::saveGame);
        } else {
            engine::log::error("game services: " + message);
        }
    });
}

void GameServices::setHighscore(int numberOfObjects, int score) {
    // Three to nine props map to entries 0 to 6; other counts are ignored. A score of 40 with 5
    // props goes to entry 2, and a later 40 or 30 stops at the comparison below. Entries start at
    // -1, so even a first score of 0 counts.
    const int k = numberOfObjects - 3;
    if (!consent() || k < 0 || k >= static_cast<int>(highscores_.size())) return;
    LeaderboardEntry& entry = highscores_[static_cast<std::size_t>(k)];
    if (entry.score >= score) return;
    // The local best is raised even without a client or when the report fails, whereas scores_
    // changes only once the service confirms.
    entry.score = score;
    if (!client_) return;
    client_->reportScore(GPGSHandler::leaderBoards[static_cast<std::size_t>(k)], score,
                         [this, numberOfObjects, score](services::Status status) {
                             if (status == services::Status::Success)
                                 scores_[numberOfObjects] = score;
                         });
}

void GameServices::reportAchievements(int catches, int numberOfObjects) {
    if (!consent() || !signedIn()) return;
    AchievementHandler::reportAchievements(catches, numberOfObjects, 5);
    // Through the same door as the others, so it is sent once per run like them.
    if (numberOfObjects > 2) {
        // The last entry serves ten props and more: 12 props give min(9, 7) = 7.
        const int k = std::min(numberOfObjects - 3, 7);
        AchievementHandler::reportAchievement(
            GPGSHandler::achievements[static_cast<std::size_t>(k)]);
    }
}

void GameServices::saveToCloud(const LevelManager& levelManager,
                               const Version::GameData_v8& gameData) {
    // The level list knows every level finished so far; the record only learns them when
    // the game is saved.
    CloudSave::CloudData progress;
    progress.ca = gameData.ca;
    for (std::size_t i = 0; i < progress.level.size(); ++i)
        progress.level[i] = levelManager.isDone(static_cast<int>(i)) ? 1 : 0;
    saveProgress(progress);
}

void GameServices::saveProgress(const CloudSave::CloudData& progress) {
    if (!signedIn()) return;
    CloudSave::SaveCloudData(GPGSHandler::saveGame, CloudSave::toJson(progress));
}

void GameServices::showLeaderBoard() {
    if (!consent()) return;
    // The screen opens without waiting for the sign-in, whose result arrives through a later
    // callback.
    loginGPGS();
    if (onShowScreen) onShowScreen(Screen::Leaderboards);
}

void GameServices::showAchievements() {
    if (!consent()) return;
    loginGPGS();
    if (onShowScreen) onShowScreen(Screen::Achievements);
}

void GameServices::reportAchievement(const std::string& id,
                                     std::function<void(const std::string&, bool)> done) {
    if (!consent() || !signedIn()) {
        // A refused request still answers, at once and with false, so the caller is not left
        // waiting.
        if (done) done(id, false);
        return;
    }
    client_->reportProgress(id, 100.0, [this, id, done = std::move(done)](services::Status status) {
        const bool taken = status == services::Status::Success;
        if (!taken)
            engine::log::error("game services: achievement " + id +
                               " not reported: " + services::toString(status));
        // An achievement confirmed twice is listed once, in the order of first success.
        if (taken &&
            std::find(achievements_.begin(), achievements_.end(), id) == achievements_.end())
            achievements_.push_back(id);
        if (done) done(id, taken);
    });
}

void GameServices::sendEvent(const std::string& name, const Params& params) {
    // Events need consent and a client, but no sign-in.
    if (!consent() || !client_) return;
    Client::EventParams map(params.begin(), params.end());
    client_->logEvent(name, map);
}

std::string GameServices::reportJson() const {
    nlohmann::ordered_json scores = nlohmann::ordered_json::object();
    // The map is ordered by number and ordered_json keeps insertion order, so 9 props come before
    // 10 although the keys are text.
    for (const auto& [props, best] : scores_) scores[std::to_string(props)] = best;
    return nlohmann::ordered_json{
        {"signedIn", signedIn()}, {"achievements", achievements_}, {"scores", scores}}
        .dump();
}

void GameServices::afterUpdate(float) {
    if (client_) client_->update();
}

void GameServices::flush() {
    // A delivered result may start another call (sign-in, then the cloud load): repeat
    // until nothing is left.
    for (int round = 0; round < 8 && client_; ++round) client_->flush();
}

}  // namespace game
