#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/EditorRecords.h"
#include "engine/serialization/JsonText.h"

namespace game {

// The editor's two file formats. A custom throw file is an object stream whose root is a
// byte array holding the record as compact UTF-8 JSON; a configuration file's root is
// the record itself. Decoders never throw: they return nullopt and say why in *error.
class EditorFiles {
  public:
    static const std::string CONFIG_CLASS;  // "TrickEditor+ConfigData_v1"

    // folder + "/throw" + n + ".dat" and folder + "/config" + n + ".dat".
    static std::string throwFileName(const std::string& folder, int n);
    static std::string configFileName(const std::string& folder, int n);

    // Keys in declaration order, no white space.
    static std::string toJson(const PositionData_v1& data);
    // Keys in any order; a missing key reads as its zero value (members written before
    // the lateral offset existed have no useDx and dx).
    // A throw record is an object of throws: three levels, a few dozen members each.
    static constexpr engine::JsonLimits JSON_LIMITS{3, 64};
    static std::optional<PositionData_v1> fromJson(std::string_view text,
                                                   std::string* error = nullptr);

    static std::vector<std::uint8_t> encodeThrow(const PositionData_v1& data);
    static std::optional<PositionData_v1> decodeThrow(std::span<const std::uint8_t> bytes,
                                                      std::string* error = nullptr);

    static std::vector<std::uint8_t> encodeConfig(const ConfigData_v1& data);
    static std::optional<ConfigData_v1> decodeConfig(std::span<const std::uint8_t> bytes,
                                                     std::string* error = nullptr);
};

}  // namespace game
