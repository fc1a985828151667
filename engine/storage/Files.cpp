/*
 * Reads whole files under a size limit and replaces files without exposing a half-written one. A
 * read opens the file, checks what the descriptor refers to, then copies it in chunks while
 * counting. A write goes to a temporary file beside the target, is flushed, renamed over the
 * target and finished by a sync of the folder; that order keeps the old file whole until the new
 * one is complete. Writing, syncing, renaming and the closes on the write path go through the
 * table from systemCalls(), while reads call the system directly.
 */
#include "engine/storage/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine::files {
namespace fs = std::filesystem;
namespace {

// A rename lives in the folder's entry; without this an untimely power cut can undo it.
// A file system that cannot sync folders (EINVAL) is no failure; a failed write-back is.
bool syncFolderOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    // A bare name such as "prefs.json" has no parent part; its entry lives in the working folder.
    const std::string folder = parent.empty() ? "." : parent.string();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        log::error("cannot open the folder " + folder + ": " + std::strerror(errno));
        return false;
    }
    const bool synced = systemCalls().fsync(fd) == 0 || errno == EINVAL;
    // Kept because close() may overwrite errno before the message is built.
    const int syncError = errno;
    const bool closed = systemCalls().close(fd) == 0;
    if (!synced || !closed) {
        log::error("cannot make the change to " + path +
                   " durable: " + std::strerror(synced ? errno : syncError));
        return false;
    }
    return true;
}

// Gives false in every case, so a reader can report the reason and fail in one return statement.
bool refuse(const std::string& path, const std::string& why, std::string* error) {
    log::debug("cannot read " + path + ": " + why);
    if (error) *error = why;
    return false;
}

// Reads what the open descriptor holds, refusing more than maxBytes.
bool readAll(int fd, const std::string& path, std::size_t maxBytes, Bytes& out,
             std::string* error) {
    std::uint8_t chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        // A signal interrupted the call before any data arrived, so it is simply repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refuse(path, std::strerror(errno), error);
        if (n == 0) return true;
        // Counted here as well as in readBytes, since the file may grow after its size was taken.
        // With a limit of 100 and 90 bytes held, a chunk of 10 still passes and one of 11 is
        // refused.
        if (out.size() + static_cast<std::size_t>(n) > maxBytes)
            return refuse(path, "longer than " + std::to_string(maxBytes) + " bytes", error);
        out.insert(out.end(), chunk, chunk + n);
    }
}

}  // namespace

// Hands out the one shared table by reference, so an entry swapped by a caller affects later
// writes.
SystemCalls& systemCalls() {
    static SystemCalls calls{::write, ::fsync, ::close, ::rename};
    return calls;
}

std::optional<Bytes> readBytes(const std::string& path, std::size_t maxBytes, std::string* error) {
    // Non-blocking, so that opening a pipe with no writer does not wait for one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        refuse(path, std::strerror(errno), error);
        return std::nullopt;
    }
    struct stat info {};
    Bytes data;
    bool ok = false;
    // Asks about the open descriptor rather than the path, so the file judged is the file read
    // even if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        refuse(path, std::strerror(errno), error);
    } else if (S_ISDIR(info.st_mode)) {
        refuse(path, "a folder, not a file", error);
    } else if (!S_ISREG(info.st_mode)) {
        refuse(path, "not a regular file", error);
    } else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        refuse(path, "longer than " + std::to_string(maxBytes) + " bytes", error);
    } else {
        data.reserve(static_cast<std::size_t>(info.st_size));
        ok = readAll(fd, path, maxBytes, data, error);
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    return data;
}

std::optional<std::string> readText(const std::string& path, std::size_t maxBytes,
                                    std::string* error) {
    auto bytes = readBytes(path, maxBytes, error);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool exists(const std::string& path) {
    std::error_code ec;
    // Follows links, and gives false for folders and for paths that cannot be examined.
    return fs::is_regular_file(path, ec);
}

bool writeAtomic(const std::string& path, const Bytes& bytes) {
    std::error_code ec;
    const fs::path target(path);
    // An error here is not looked at; a folder that is still missing makes the open below fail,
    // which is logged.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log::error("cannot write " + temp + ": " + std::strerror(errno));
        return false;
    }
    std::size_t done = 0;
    // A write may take only part of the data: if 60 of 100 bytes go out, the next round starts at
    // offset 60 with 40 left. Empty input skips the loop and produces an empty file.
    while (done < bytes.size()) {
        const ssize_t n = systemCalls().write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as failure too, otherwise a disk that accepts nothing would keep the loop
        // running forever.
        if (n <= 0) {
            log::error("cannot write " + temp + ": " + std::strerror(errno));
            systemCalls().close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // Write-back errors may only show at fsync or at close: either leaves the bytes unsure.
    const bool synced = systemCalls().fsync(fd) == 0;
    const int syncError = errno;
    const bool closed = systemCalls().close(fd) == 0;
    if (!synced || !closed) {
        log::error("cannot write " + temp + ": " + std::strerror(synced ? errno : syncError));
        ::unlink(temp.c_str());
        return false;
    }
    // Up to this call the target has not been touched, so the failures above only cost the
    // temporary file.
    if (systemCalls().rename(temp.c_str(), path.c_str()) != 0) {
        log::error("cannot replace " + path + ": " + std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    return syncFolderOf(path);
}

bool writeAtomic(const std::string& path, const std::string& text) {
    return writeAtomic(path, Bytes(text.begin(), text.end()));
}

bool rename(const std::string& from, const std::string& to) {
    if (systemCalls().rename(from.c_str(), to.c_str()) != 0) {
        log::error("cannot move " + from + " to " + to + ": " + std::strerror(errno));
        return false;
    }
    return syncFolderOf(to);
}

bool remove(const std::string& path) {
    std::error_code ec;
    // False means either that nothing was there or that the removal failed.
    return fs::remove(path, ec);
}

}  // namespace engine::files
