/*
 * Sums up the act from the live game state as one JSON object, which ActRecorder stores and later
 * reads "catches" from, so that key must stay. Without a juggler it reports no drops and
 * "running".
 */
#include "recording/ActReport.h"

#include <cstdio>

#include "game/GameManager.h"
#include "simulation/Juggler.h"
#include "simulation/JugglerObject.h"
#include "tricks/TrickHandler.h"

namespace game {

std::string ActReport::json(std::uint32_t frames, double seconds) {
    const Juggler* juggler = GameManager::getJuggler();
    int drops = 0;
    bool holding = false;
    // Counts props that are down now, not falls over the whole act.
    for (int i = 0; juggler && i < juggler->getNumberOfObjects(); ++i)
        if (const JugglerObject* jo = juggler->getObject(i)) drops += jo->dropped ? 1 : 0;
    if (juggler) holding = juggler->isHoldingAll();
    const bool fell = juggler && juggler->hasFallen();
    // The first match wins: a juggler who fell with two props down gives "fell", with drops still
    // 2.
    const char* result = fell ? "fell" : drops > 0 ? "dropped" : holding ? "ended" : "running";
    const TrickHandler* tricks = GameManager::trickHandler.get();
    char buffer[256];
    std::snprintf(buffer, sizeof buffer,
                  "{\"catches\": %d, \"drops\": %d, \"result\": \"%s\", \"streak\": %d, "
                  "\"frames\": %u, \"seconds\": %.3f, \"tricks\": ",
                  GameManager::catches, drops, result, tricks ? tricks->getCurrentStreak() : 0,
                  frames, seconds);
    return buffer + (tricks ? tricks->countersJson() : std::string("{}")) + "}";
}

}  // namespace game
