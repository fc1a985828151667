#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::files {

using Bytes = std::vector<std::uint8_t>;

// Whole-file reads; nullopt (and a log line at debug level) when the file cannot be read.
std::optional<Bytes> readBytes(const std::string& path);
std::optional<std::string> readText(const std::string& path);
bool exists(const std::string& path);

// Replaces the file atomically: writes a temporary file beside it, flushes it to disk and
// renames it over the target, so an interrupted write leaves the old file whole.
// Creates missing parent folders. Logs and returns false on failure.
bool writeAtomic(const std::string& path, const Bytes& bytes);
bool writeAtomic(const std::string& path, const std::string& text);
bool remove(const std::string& path);
// Moves a file over another in one step (and makes the move durable); logs and returns
// false on failure.
bool rename(const std::string& from, const std::string& to);

}  // namespace engine::files
