#pragma once

#include <sys/types.h>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::files {

using Bytes = std::vector<std::uint8_t>;

// Far above any asset or record the game reads; callers that know their kind pass less.
constexpr std::size_t MAX_READ_BYTES = std::size_t{16} << 20;

// Whole-file reads of regular files of at most maxBytes. Anything else (a folder, a pipe,
// a device, a link to one, a file that is or grows too long) is refused without waiting
// or reading further: nullopt, a log line at debug level, and the reason in *error.
std::optional<Bytes> readBytes(const std::string& path, std::size_t maxBytes = MAX_READ_BYTES,
                               std::string* error = nullptr);
std::optional<std::string> readText(const std::string& path, std::size_t maxBytes = MAX_READ_BYTES,
                                    std::string* error = nullptr);
bool exists(const std::string& path);

// Replaces the file atomically: writes a temporary file beside it, flushes it to disk and
// renames it over the target, so an interrupted write leaves the old file whole.
// Creates missing parent folders. Logs and returns false on failure, including a failure
// to make the result durable (the file may then hold the new bytes).
bool writeAtomic(const std::string& path, const Bytes& bytes);
bool writeAtomic(const std::string& path, const std::string& text);
bool remove(const std::string& path);
// Moves a file over another in one step (and makes the move durable); logs and returns
// false on failure.
bool rename(const std::string& from, const std::string& to);

// The system calls the writes go through. Tests swap entries to make the disk fail.
struct SystemCalls {
    ssize_t (*write)(int fd, const void* data, std::size_t size);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
};
SystemCalls& systemCalls();

}  // namespace engine::files
