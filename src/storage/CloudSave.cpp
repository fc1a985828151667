/*
 * Packs level progress into a small JSON blob, checks such a blob and merges it into the local
 * record, and moves it through the game-services client. Loading and saving are chains of
 * callbacks that capture nothing and share the static state. A load has to succeed before a save
 * does anything: its callbacks set isLoaded, which SaveCloudData tests first. The text to write
 * waits in saveData until the saved game has been opened.
 */
#include "storage/CloudSave.h"

#include <ctime>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/serialization/JsonText.h"

#include "engine/core/Log.h"
#include "game/GameManager.h"
#include "services/GameServices.h"

namespace game {
using engine::services::SavedGameMetadata;
using engine::services::Status;
namespace {

using Json = nlohmann::ordered_json;
// The blob is one object of two integer arrays; a little room for the error to name it.
constexpr engine::JsonLimits LIMITS{2, 16};

// The local date and time in the locale's usual form.
std::string localDateTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    // strftime returns 0 when the text does not fit, and the buffer's contents are then
    // unspecified, so the result is an empty string instead.
    return std::strftime(text, sizeof text, "%c", &local) ? std::string(text) : std::string();
}

void setError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

template <std::size_t N>
bool readArray(const Json& j, const char* key, std::array<std::int32_t, N>& out,
               std::string* error) {
    auto it = j.find(key);
    // The size must be exactly N, which keeps the index in the loop below inside both the JSON
    // array and out.
    if (it == j.end() || !it->is_array() || it->size() != N) {
        setError(error, std::string("expected ") + key + " as an array of " + std::to_string(N) +
                            " integers");
        return false;
    }
    for (std::size_t i = 0; i < N; ++i) {
        const Json& v = (*it)[i];
        // Unsigned values are compared as 64-bit unsigned: 18446744073709551615 read as signed
        // would become -1 and pass. Negative numbers take the signed branch, which checks both
        // ends. Fractions such as 1.0 are not integers and fail at once.
        const bool fits =
            v.is_number_integer() &&
            (v.is_number_unsigned()
                 ? v.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                 : v.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                       v.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max());
        if (!fits) {
            setError(error, std::string("expected ") + key + "[" + std::to_string(i) +
                                "] as a 32-bit integer");
            return false;
        }
        out[i] = static_cast<std::int32_t>(v.get<std::int64_t>());
    }
    return true;
}

}  // namespace

CloudSave::CloudData CloudSave::fromGameData(const Version::GameData_v8& data) {
    CloudData cloud;
    for (std::size_t i = 0; i < cloud.level.size(); ++i) cloud.level[i] = data.l[i] ? 1 : 0;
    cloud.ca = data.ca;
    return cloud;
}

std::string CloudSave::toJson(const CloudData& data) {
    // The ordered JSON type keeps insertion order, so level is written before ca; a sorting object
    // would put ca first.
    Json j = Json::object();
    j["level"] = data.level;
    j["ca"] = data.ca;
    return j.dump();
}

std::optional<CloudSave::CloudData> CloudSave::fromJson(std::string_view text, std::string* error) {
    const auto parsed = engine::parseJson<Json>(text, error, LIMITS);
    if (!parsed) return std::nullopt;
    const Json& j = *parsed;
    // With exactly two members here and both names found below, no other member can be present.
    if (!j.is_object() || j.size() != 2) {
        setError(error, "expected an object with the members level and ca");
        return std::nullopt;
    }
    CloudData data;
    // The first array that fails ends the check, so error names that one. A partly filled data is
    // dropped with the return.
    if (!readArray(j, "level", data.level, error) || !readArray(j, "ca", data.ca, error))
        return std::nullopt;
    return data;
}

void CloudSave::mergeInto(Version::GameData_v8& data, const CloudData& cloud) {
    data.ca = cloud.ca;
    // Any nonzero cloud value counts as finished, and a zero never clears a local true, so merging
    // the same blob twice changes nothing more.
    for (std::size_t i = 0; i < data.l.size(); ++i) data.l[i] = data.l[i] || cloud.level[i] != 0;
}

bool CloudSave::merge(Version::GameData_v8& data, std::string_view blob) {
    std::string error;
    const auto cloud = fromJson(blob, &error);
    if (!cloud) {
        engine::log::error("cannot read the cloud save: " + error);
        return false;
    }
    // Reached only once the whole blob has passed its checks, so data is never half merged.
    mergeInto(data, *cloud);
    return true;
}

bool CloudSave::isLoaded = false;
std::string CloudSave::saveData;

void CloudSave::reset() {
    isLoaded = false;
    saveData.clear();
}

void CloudSave::LoadCloudData(const std::string& filename) {
    GameServices::Client* client = GameServices::client();
    // Without a client nothing is marked as read, so a later call can still load.
    if (isLoaded || !client) return;
    client->openSavedGame(filename, [](Status status, const SavedGameMetadata& game) {
        // Only the service's own answer that there is nothing open counts as read; a
        // failed request must not let this device write over progress it never saw.
        if (status != Status::Success) {
            engine::log::error(std::string("cannot open the cloud save: ") + toString(status));
            return;
        }
        if (!game.isOpen) {
            isLoaded = true;
            return;
        }
        // Asked for again instead of captured, because the client may be gone by the time the
        // answer comes.
        GameServices::Client* c = GameServices::client();
        if (!c) return;
        c->readSavedGame(game, [](Status readStatus, const engine::services::Bytes& data) {
            if (readStatus != Status::Success) return;
            if (!data.empty())
                GameManager::OnSavedGameDataRead(std::string(data.begin(), data.end()));
            // Set after the hand-over, so on a first load a save requested from inside
            // OnSavedGameDataRead is still refused. A failed read returns earlier and leaves
            // saving off.
            isLoaded = true;
        });
    });
}

void CloudSave::SaveCloudData(const std::string& filename, const std::string& json) {
    GameServices::Client* client = GameServices::client();
    // A save refused here is dropped, not queued: saveData stays as it was.
    if (!isLoaded || !client) return;
    // Kept in static state before the request because json is only a reference and may not outlive
    // this call.
    saveData = json;
    client->openSavedGame(filename, [](Status status, const SavedGameMetadata& game) {
        GameServices::Client* c = GameServices::client();
        if (status != Status::Success || !game.isOpen || !c) {
            engine::log::error("Cloud save failed");
            return;
        }
        // Both of two overlapping writes send the newest progress.
        const engine::services::Bytes bytes(saveData.begin(), saveData.end());
        c->commitSavedGame(game, "Saved game at " + localDateTime(), bytes,
                           [](Status commitStatus, const SavedGameMetadata&) {
                               if (commitStatus == Status::Success)
                                   engine::log::info("Save succeeded");
                               else
                                   engine::log::error("Save failed");
                           });
    });
}

}  // namespace game
