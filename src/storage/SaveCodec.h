#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/serialization/Nrbf.h"
#include "storage/Version.h"

namespace game {

// The save and version records as binary object streams, and back. Decoding checks the
// class, the members' names and types and the array sizes; anything else is an error
// (the caller logs it and uses defaults).
class SaveCodec {
  public:
    // The module that the stored classes are said to come from (any fixed name works:
    // the game reads only its own files).
    static const std::string LIBRARY_NAME;
    static const std::string GAME_DATA_CLASS;     // "Version+GameData_v8"
    static const std::string VERSION_DATA_CLASS;  // "GameManager+VersionData_v1"

    static std::vector<std::uint8_t> encode(const Version::GameData_v8& data);
    static std::vector<std::uint8_t> encode(const Version::VersionData_v1& data);

    static std::optional<Version::GameData_v8> decodeGameData(std::span<const std::uint8_t> bytes,
                                                              std::string* error = nullptr);
    static std::optional<Version::VersionData_v1> decodeVersionData(
        std::span<const std::uint8_t> bytes, std::string* error = nullptr);

    // The member of a decoded class object, checked for its binary type; null when absent
    // or typed otherwise.
    static const engine::nrbf::Member* member(const engine::nrbf::ClassObject& object,
                                              const std::string& name,
                                              engine::nrbf::BinaryType type);
    // The root object of a message as a class named className; null otherwise.
    static const engine::nrbf::ClassObject* rootClass(const engine::nrbf::Message& message,
                                                      const std::string& className,
                                                      std::string* error);
};

}  // namespace game
