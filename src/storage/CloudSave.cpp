#include "storage/CloudSave.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/serialization/JsonText.h"

#include "engine/core/Log.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

void setError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

template <std::size_t N>
bool readArray(const Json& j, const char* key, std::array<std::int32_t, N>& out,
               std::string* error) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() != N) {
        setError(error, std::string("expected ") + key + " as an array of " + std::to_string(N) +
                            " integers");
        return false;
    }
    for (std::size_t i = 0; i < N; ++i) {
        const Json& v = (*it)[i];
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
    Json j = Json::object();
    j["level"] = data.level;
    j["ca"] = data.ca;
    return j.dump();
}

std::optional<CloudSave::CloudData> CloudSave::fromJson(std::string_view text, std::string* error) {
    const auto parsed = engine::parseJson<Json>(text, error);
    if (!parsed) return std::nullopt;
    const Json& j = *parsed;
    if (!j.is_object() || j.size() != 2) {
        setError(error, "expected an object with the members level and ca");
        return std::nullopt;
    }
    CloudData data;
    if (!readArray(j, "level", data.level, error) || !readArray(j, "ca", data.ca, error))
        return std::nullopt;
    return data;
}

void CloudSave::mergeInto(Version::GameData_v8& data, const CloudData& cloud) {
    data.ca = cloud.ca;
    for (std::size_t i = 0; i < data.l.size(); ++i) data.l[i] = data.l[i] || cloud.level[i] != 0;
}

bool CloudSave::merge(Version::GameData_v8& data, std::string_view blob) {
    std::string error;
    const auto cloud = fromJson(blob, &error);
    if (!cloud) {
        engine::log::error("cannot read the cloud save: " + error);
        return false;
    }
    mergeInto(data, *cloud);
    return true;
}

}  // namespace game
