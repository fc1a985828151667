#include "engine/storage/Prefs.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"
#include "engine/serialization/JsonText.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"

namespace engine {
namespace {
std::optional<nlohmann::json> g_prefs;
std::string g_loadedFrom;  // the file the preferences in memory belong to
// Far above any real preferences file: a few dozen short values.
constexpr std::size_t MAX_FILE_BYTES = std::size_t{1} << 20;
constexpr JsonLimits LIMITS{16, 10000};

std::string prefsPath() {
    return DataFolder::file("prefs.json");
}

nlohmann::json& prefs() {
    // Another data folder has preferences of its own: what was read from the last one,
    // flushed or not, is not carried over.
    if (g_prefs && g_loadedFrom == prefsPath()) return *g_prefs;
    g_prefs = nlohmann::json::object();
    g_loadedFrom = prefsPath();
    if (!std::filesystem::exists(std::filesystem::symlink_status(prefsPath()))) return *g_prefs;
    std::string error;
    auto text = files::readText(prefsPath(), MAX_FILE_BYTES, &error);
    const auto parsed =
        text ? parseJson<nlohmann::json>(*text, &error, LIMITS) : std::optional<nlohmann::json>{};
    if (!parsed || !parsed->is_object()) {
        log::error("preferences file " + prefsPath() + " cannot be read (" +
                   (error.empty() ? "not an object" : error) + "); using defaults");
        return *g_prefs;
    }
    // Only string and integer values are ours; anything else is dropped.
    for (auto& [k, v] : parsed->items())
        if (v.is_string() || v.is_number_integer()) (*g_prefs)[k] = v;
    return *g_prefs;
}
}  // namespace

std::string Prefs::getString(const std::string& key, const std::string& fallback) {
    auto& p = prefs();
    auto it = p.find(key);
    return it != p.end() && it->is_string() ? it->get<std::string>() : fallback;
}

int Prefs::getInt(const std::string& key, int fallback) {
    auto& p = prefs();
    auto it = p.find(key);
    if (it == p.end() || !it->is_number_integer()) return fallback;
    const auto v = it->get<long long>();
    // A stored 3000000000 does not fit an int and gives the fallback rather than a cut-off number.
    return v < INT32_MIN || v > INT32_MAX ? fallback : static_cast<int>(v);
}

bool Prefs::hasKey(const std::string& key) {
    return prefs().contains(key);
}
void Prefs::setString(const std::string& key, const std::string& value) {
    prefs()[key] = value;
}
void Prefs::setInt(const std::string& key, int value) {
    prefs()[key] = value;
}
void Prefs::deleteKey(const std::string& key) {
    prefs().erase(key);
}
void Prefs::deleteAll() {
    prefs() = nlohmann::json::object();
}

bool Prefs::flush() {
    return files::writeAtomic(prefsPath(), prefs().dump(2) + "\n");
}

void Prefs::reload() {
    g_prefs.reset();
}

}  // namespace engine
