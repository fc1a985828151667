/*
 * Turns the JSON text of the levels into a tree of nodes: one Level per list entry, each with
 * AchievementHandler children that hold its challenges. The text is parsed once, then buildLevel
 * runs per entry and readChallenge per challenge, while small readers fetch single fields. Bad
 * values are replaced or left out instead of stopping the build, so at least one level with one
 * challenge comes out even when the text cannot be parsed.
 */
#include "scene/Levels.h"

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/serialization/JsonText.h"
#include "engine/storage/DataFolder.h"
#include "game/AchievementHandler.h"
#include "game/GameManager.h"
#include "game/Level.h"
#include "scene/GameScene.h"

namespace game {
namespace {

using Json = nlohmann::json;
using TrickType = TrickHandler::TrickType;

// Tries the enum values from 0 up to TRICK_TYPE_COUNT, so these must stay contiguous. The match is
// exact, upper and lower case included.
std::optional<TrickType> trickFromName(const std::string& name) {
    for (int i = 0; i < TrickHandler::TRICK_TYPE_COUNT; ++i) {
        const auto t = static_cast<TrickType>(i);
        if (TrickHandler::trickTypeName(t) == name) return t;
    }
    return std::nullopt;
}

// A missing or non-integer value gives the fallback, while an integer out of range is clamped:
// "catches": 0 becomes 1, but "catches": 5.0 becomes the fallback 10.
int intIn(const Json& j, const char* key, int fallback, int lo, int hi) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return fallback;
    // Read as long long so that a value too big for int is clamped before it is narrowed.
    const auto v = it->get<long long>();
    return v < lo ? lo : (v > hi ? hi : static_cast<int>(v));
}

// Unlike intIn this does not clamp: outside 0 to 10 the fallback is used, so a "maxHeight" of 12
// gives 1.3, not 10.
float floatIn(const Json& j, const char* key, float fallback) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return fallback;
    const double v = it->get<double>();
    return v >= 0.0 && v <= 10.0 ? static_cast<float>(v) : fallback;
}

bool boolIn(const Json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_boolean() && it->get<bool>();
}

void readChallenge(const Json& c, AchievementHandler& a, const std::string& where) {
    a.numberOfObjects = intIn(c, "props", 3, 1, GameManager::MAX_NUM_ITEMS);
    a.minimumCatches = intIn(c, "catches", 10, 1, 100000);
    a.height = floatIn(c, "height", 0.0f);
    a.balance = boolIn(c, "balance");
    a.randomBalance = boolIn(c, "randomBalance");
    if (const auto kind = c.find("kind"); kind != c.end() && kind->is_string()) {
        a.type = propTypeFromName(kind->get<std::string>());
        // "any" may map to UNDEFINED without a log line; another name that does so is logged, and
        // the challenge is kept.
        if (a.type == JugglerObject::Type::UNDEFINED && kind->get<std::string>() != "any")
            engine::log::error(where + ": unknown prop kind '" + kind->get<std::string>() + "'");
    }
    if (const auto tricks = c.find("tricks"); tricks != c.end() && tricks->is_array()) {
        for (const Json& t : *tricks) {
            const auto trick = t.is_string() ? trickFromName(t.get<std::string>()) : std::nullopt;
            if (trick) {
                a.tricks.push_back(*trick);
            } else {
                // The entry may be something other than a string, so it is logged as JSON text.
                engine::log::error(where + ": unknown trick " + t.dump());
            }
        }
    }
    if (const auto shows = c.find("showPatterns"); shows != c.end() && shows->is_array())
        for (const Json& s : *shows)
            if (s.is_string()) a.showPatterns.push_back(s.get<std::string>());
}

void buildLevel(engine::Scene& scene, engine::Node& parent, const Json& entry, int number) {
    engine::Node& node = scene.createNode(std::to_string(number), &parent);
    auto& level = node.addComponent<Level>();
    const std::string where = "levels: level " + std::to_string(number);
    level.maxHeight = entry.is_object() ? floatIn(entry, "maxHeight", 1.3f) : 1.3f;
    int made = 0;
    const Json* challenges =
        entry.is_object() && entry.contains("challenges") ? &entry.at("challenges") : nullptr;
    if (challenges && challenges->is_array()) {
        for (const Json& c : *challenges) {
            // Skipped before `made` is raised, so the node names stay consecutive: a number
            // followed by two objects gives "1" and "2".
            if (!c.is_object()) continue;
            const std::string name = std::to_string(++made);
            readChallenge(c, scene.createNode(name, &node).addComponent<AchievementHandler>(),
                          where + " challenge " + name);
        }
    }
    // This challenge does not pass through readChallenge, so it keeps AchievementHandler's own
    // initial values.
    if (made == 0) {
        engine::log::error(where + ": no challenge; a plain one stands in");
        scene.createNode("1", &node).addComponent<AchievementHandler>();
    }
}

}  // namespace

int buildLevels(engine::Scene& scene, engine::Node& parent, std::string_view text) {
    std::string error;
    const auto json = engine::parseJson<Json>(text, &error);
    // Points into `json`, which therefore has to stay alive until the last level is built.
    const Json* list = nullptr;
    if (!json) {
        engine::log::error("levels: " + error);
    } else if (!json->is_object() || !json->contains("levels") || !json->at("levels").is_array()) {
        engine::log::error("levels: expected an object with a list \"levels\"");
    } else {
        list = &json->at("levels");
    }
    if (!list || list->empty()) {
        // One plain level keeps the game playable.
        buildLevel(scene, parent, Json::object(), 1);
        return 1;
    }
    int number = 0;
    // An entry that is not an object still becomes a plain level, so a level's number matches its
    // place in the list.
    for (const Json& entry : *list) buildLevel(scene, parent, entry, ++number);
    return number;
}

int buildLevels(engine::Scene& scene, engine::Node& parent) {
    return buildLevels(scene, parent, engine::Resources::loadText("levels"));
}

}  // namespace game
