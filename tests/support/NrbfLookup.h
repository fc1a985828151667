#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "engine/serialization/Nrbf.h"
#include "engine/serialization/NrbfReader.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"

// Reading a decoded save the way its layout names things; a missing member throws, so a
// test fails with the member's name instead of reading past the end.
namespace savefile {

inline const engine::nrbf::ClassObject& root(const engine::nrbf::Message& m) {
    return std::get<engine::nrbf::ClassObject>(*m.find(m.rootId));
}

inline const engine::nrbf::Member& member(const engine::nrbf::ClassObject& c,
                                          const std::string& name) {
    for (const auto& mem : c.members)
        if (mem.name == name) return mem;
    throw std::runtime_error("no member " + name);
}

// The primitive array a member refers to.
inline const engine::nrbf::PrimitiveArray& arrayAt(const engine::nrbf::Message& m,
                                                   const engine::nrbf::Value& v) {
    return std::get<engine::nrbf::PrimitiveArray>(*m.find(std::get<engine::nrbf::Reference>(v).id));
}

// The save and version files of the data folder, decoded as another program would read them.
struct SavedFiles {
    std::vector<std::uint8_t> saveBytes;  // what the version file's digest is taken of
    std::optional<engine::nrbf::Message> save, version;
    bool decoded() const { return save && version; }
};

inline SavedFiles readSavedFiles() {
    SavedFiles out;
    const auto saveBytes = engine::files::readBytes(
        engine::DataFolder::file(engine::Device::uniqueIdentifier() + ".dat"));
    const auto versionBytes = engine::files::readBytes(engine::DataFolder::file("version.dat"));
    if (!saveBytes || !versionBytes) return out;
    out.saveBytes = *saveBytes;
    out.save = engine::nrbf::NrbfReader::read(*saveBytes).message;
    out.version = engine::nrbf::NrbfReader::read(*versionBytes).message;
    return out;
}

}  // namespace savefile
