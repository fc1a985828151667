#include "storage/Storage.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/serialization/Md5.h"
#include "engine/storage/Files.h"
#include "simulation/Util.h"
#include "storage/SaveCodec.h"

namespace game {
namespace files = engine::files;

namespace {

bool writeFile(const std::string& fileName, const std::vector<std::uint8_t>& message) {
    return files::writeAtomic(fileName, Storage::overlay(message, fileName));
}

std::optional<std::vector<std::uint8_t>> readSmall(const std::string& fileName,
                                                   std::string* error = nullptr) {
    return files::readBytes(fileName, Storage::MAX_FILE_BYTES, error);
}

// The save record in saveFile when its digest is the current version record's.
std::optional<Version::GameData_v8> trusted(const std::string& saveFile) {
    if (!files::exists(saveFile) || !Version::exists(Storage::readFile(saveFile)))
        return std::nullopt;
    std::string error;
    const auto bytes = readSmall(saveFile, &error);
    auto data = bytes ? SaveCodec::decodeGameData(*bytes, &error) : std::nullopt;
    if (!data) engine::log::error("cannot read the save file " + saveFile + ": " + error);
    return data;
}

}  // namespace

std::vector<std::uint8_t> Storage::overlay(const std::vector<std::uint8_t>& message,
                                           const std::string& fileName) {
    std::vector<std::uint8_t> out = message;
    if (const auto old = readSmall(fileName); old && old->size() > out.size()) {
        out.insert(out.end(), old->begin() + static_cast<std::ptrdiff_t>(out.size()), old->end());
    }
    return out;
}

std::string Storage::pendingFile(const std::string& saveFile) {
    return saveFile + ".new";
}

bool Storage::save(const std::string& fileName, const std::vector<std::uint8_t>& message) {
    return writeFile(fileName, message);
}

bool Storage::save(const std::string& fileName, const Version::GameData_v8& data) {
    return writeFile(fileName, SaveCodec::encode(data));
}

bool Storage::save(const std::string& fileName, const Version::VersionData_v1& data) {
    return writeFile(fileName, SaveCodec::encode(data));
}

bool Storage::save(const Version::GameData_v8& data, const std::string& saveFile,
                   const std::string& versionFile) {
    const std::string pending = pendingFile(saveFile);
    // Staged with the tail of the current save file, so that it is the very file the
    // save file becomes.
    if (!files::writeAtomic(pending, overlay(SaveCodec::encode(data), saveFile))) return false;
    const std::string digest = readFile(pending);
    if (digest.empty()) return false;
    // A failed version write may still have put the new version file in place (only its
    // flush failed), so the staged file stays: the load takes it only when it is vouched for.
    if (!save(versionFile, Version::store(digest))) return false;
    return files::rename(pending, saveFile);
}

std::string Storage::readFile(const std::string& fileName) {
    const auto bytes = readSmall(fileName);
    if (!bytes) return {};
    const engine::Md5::Digest digest = engine::Md5::digest(*bytes);
    return Util::ToString(std::vector<std::uint8_t>(digest.begin(), digest.end()));
}

Version::GameData_v8 Storage::load(const std::string& saveFile, const std::string& versionFile,
                                   bool* stored) {
    if (stored) *stored = true;
    Version::VersionData_v1 version;
    if (files::exists(versionFile)) {
        std::string error;
        const auto bytes = readSmall(versionFile, &error);
        auto decoded = bytes ? SaveCodec::decodeVersionData(*bytes, &error) : std::nullopt;
        if (decoded) {
            version = *decoded;
        } else {
            engine::log::error("cannot read the version file " + versionFile + ": " + error);
        }
    }
    Version::set(version);

    if (auto data = trusted(saveFile)) return *data;
    // A save that stopped after its version file was written: finish moving it in.
    const std::string pending = pendingFile(saveFile);
    // When the move fails the staged record is still the one vouched for: use it, so that
    // the next save builds on it instead of on first-run defaults.
    if (files::exists(pending) && Version::exists(readFile(pending))) {
        files::rename(pending, saveFile);
        if (auto data = trusted(saveFile)) return *data;
        if (auto data = trusted(pending)) return *data;
    }
    if (stored) *stored = false;
    Version::GameData_v8 fresh;
    fresh.gpgs = true;
    return fresh;
}

}  // namespace game
