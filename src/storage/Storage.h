#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "storage/Version.h"

namespace game {

// Reads and writes the game's files in the private data folder.
//
// The save file and the version file that holds its digest must change together. Each
// file is replaced atomically, and the pair is committed in this order: the new save
// file is staged beside the old one (pendingFile), the version file naming the staged
// file's digest is put in place, then the staged file is moved over the save file.
// Until the version file is replaced the old pair is whole; after it, the load finds the
// staged file matching the digest and finishes the move. No interruption loses both.
class Storage {
  public:
    // Far above any real save or version file; a longer one is refused unread.
    static constexpr std::size_t MAX_FILE_BYTES = std::size_t{1} << 20;
    // The general writer: message is an encoded object stream. It takes the place of the
    // file's start; an older, longer file keeps the bytes behind the new message's end
    // (they are ignored by decoding and count in the digest).
    static bool save(const std::string& fileName, const std::vector<std::uint8_t>& message);
    static bool save(const std::string& fileName, const Version::GameData_v8& data);
    static bool save(const std::string& fileName, const Version::VersionData_v1& data);
    // Writes the save record and the version record with its digest as one commit.
    static bool save(const Version::GameData_v8& data, const std::string& saveFile,
                     const std::string& versionFile);
    // The digest of a file (32 upper-case hex digits); empty when it cannot be read.
    static std::string readFile(const std::string& fileName);
    // The stored record when the version file vouches for it, else a new one with the
    // game services switched on. Never fails. `stored` (when given) tells which it was.
    static Version::GameData_v8 load(const std::string& saveFile, const std::string& versionFile,
                                     bool* stored = nullptr);
    // Where a save file is staged before the version file commits it.
    static std::string pendingFile(const std::string& saveFile);
    // What a file would hold after the general writer put message into it.
    static std::vector<std::uint8_t> overlay(const std::vector<std::uint8_t>& message,
                                             const std::string& fileName);
};

}  // namespace game
