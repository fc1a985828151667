#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "storage/Version.h"

namespace game {

// The level progress kept in the game services' saved game "gameSave": the blob's
// format, how it merges into the local save record, and reading and writing it through
// the game-services client.
class CloudSave {
  public:
    struct CloudData {
        std::array<std::int32_t, 28> level{};  // 1 when level i+1 is finished
        std::array<std::int32_t, 29> ca{};     // challenge index of level i+1

        bool operator==(const CloudData&) const = default;
    };

    static CloudData fromGameData(const Version::GameData_v8& data);
    // {"level":[...],"ca":[...]}: those two members in that order, no white space.
    static std::string toJson(const CloudData& data);
    // Exactly the two members as arrays of 28 and 29 integers that fit 32 bits; anything
    // else fails with a reason in *error.
    static std::optional<CloudData> fromJson(std::string_view text, std::string* error = nullptr);

    // The cloud's challenge indices replace the local ones; a level finished on either
    // side stays finished.
    static void mergeInto(Version::GameData_v8& data, const CloudData& cloud);
    // Parses the blob and merges it; a blob that cannot be read is logged and changes
    // nothing.
    static bool merge(Version::GameData_v8& data, std::string_view blob);

    // Reads the saved game once per run and hands its text to
    // GameManager::OnSavedGameDataRead; an empty saved game only marks it read.
    static void LoadCloudData(const std::string& filename);
    // Writes json to the saved game, but only once it has been read this run, so a
    // device never overwrites progress it has not merged.
    static void SaveCloudData(const std::string& filename, const std::string& json);
    static bool isLoaded;
    static std::string saveData;  // the text waiting to be written
    // Back to the start of a run (a new scene, a new test).
    static void reset();
};

}  // namespace game
