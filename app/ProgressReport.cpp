/*
 * Builds one JSON object from the live game: the mode and streaks, the level and star lists, then
 * the player's settings. progressJson fills the lists from the level manager and appends
 * settingsJson's text, which is bare fields without braces of its own. The values come from the
 * game's statics and singletons, and a missing manager, screen or control gives 0, false or an
 * empty list.
 */
#include "app/ProgressReport.h"

#include <cstdio>

#include "balance/Calibration.h"
#include "engine/core/Scene.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/GameManager.h"
#include "game/LevelButton.h"
#include "game/LevelManager.h"
#include "game/PracticeScreen.h"
#include "presentation/PrivacyHandler.h"
#include "simulation/JugglerObject.h"

namespace app {
namespace {

// The quotes are part of the result, so it goes into the JSON list as it stands; a state other
// than the two named reads as locked.
const char* levelState(game::LevelButton::State s) {
    switch (s) {
        case game::LevelButton::State::DONE:
            return "\"done\"";
        case game::LevelButton::State::UNLOCKED:
            return "\"unlocked\"";
        default:
            return "\"locked\"";
    }
}

// The kind of the player's own prop: a challenge that holds another in the carousel does
// not change what the game saves.
int playerKind(const game::GameManager& gm) {
    const game::PracticeScreen* practice = gm.practiceScreen.get();
    if (!practice) return 0;
    // The item is an index into propTemplates: one outside the list, negative included, reports 0,
    // and an empty slot counts as a ball.
    const int item = gm.playerItem();
    if (item < 0 || item >= static_cast<int>(practice->propTemplates.size())) return 0;
    const game::JugglerObject* prop = practice->propTemplates[static_cast<std::size_t>(item)].get();
    return static_cast<int>(prop ? prop->type : game::JugglerObject::Type::BALL);
}

std::string settingsJson() {
    const game::GameManager* gm = game::GameManager::getInstance();
    const game::PracticeScreen* practice = gm ? gm->practiceScreen.get() : nullptr;
    const auto* privacy = game::PrivacyHandler::instance.get();
    auto flag = [](bool b) { return b ? "true" : "false"; };
    char buf[320];
    std::snprintf(
        buf, sizeof buf,
        "\"sound\": %s, \"consent\": %s, \"gameServices\": %s, \"props\": %d, \"prop\": %d, "
        "\"character\": %d, \"height\": %.3f, \"calibration\": %.3f",
        flag(game::GameManager::soundEnabled()), flag(privacy && privacy->hasConsent()),
        flag(gm && gm->gpgsToggle && gm->gpgsToggle->isOn()),
        practice ? practice->getNumberOfObjects() : 0, gm ? playerKind(*gm) : 0,
        gm ? gm->currentJuggler : 0,
        gm && gm->heightUISlider ? static_cast<double>(gm->heightUISlider->value()) : 0.0,
        static_cast<double>(game::Calibration::getValue()));
    return buf;
}

}  // namespace

std::string progressJson(engine::Scene& scene) {
    // Indexed by the numeric value of GameManager::state, so the order here must match that enum.
    static const char* const states[] = {"END_GAME", "SHOW_PATTERNS", "LEVEL", "PRACTICE"};
    const auto* manager = scene.findComponent<game::LevelManager>(true);
    std::string levels = "[", stars = "[";
    const int count = manager ? manager->count() : 0;
    // A comma goes before each entry but the first: stars 3, 1 and 0 give "[3, 1, 0", closed
    // below. Without a level manager both lists end up as "[]".
    for (int i = 0; i < count; ++i) {
        levels += std::string(i ? ", " : "") + levelState(manager->getState(i));
        stars += (i ? ", " : "") + std::to_string(manager->starsOf(i));
    }
    char buf[160];
    std::snprintf(buf, sizeof buf,
                  "{\"state\": \"%s\", \"level\": %d, \"streak\": %d, \"maxStreak\": %d, ",
                  states[static_cast<int>(game::GameManager::state)], game::GameManager::level,
                  game::GameManager::currentStreak, game::GameManager::maxStreak);
    return std::string(buf) + "\"levels\": " + levels + "], \"stars\": " + stars + "], " +
           settingsJson() + "}";
}

}  // namespace app
