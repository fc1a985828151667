#include "app/LibraryChatter.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/core/Log.h"

namespace app {

LibraryChatter::LibraryChatter() {
    std::fflush(stderr);
#ifdef JS_WEB
    // The browser's libraries write to its console, not to a stderr of ours.
    return;
#else
    // A file, not a pipe: a library that prints more than a pipe holds must not block.
    capture_ = ::memfd_create("jugglestage-library-chatter", MFD_CLOEXEC);
#endif
    if (capture_ < 0) return;
    savedStderr_ = ::dup(STDERR_FILENO);
    if (savedStderr_ < 0 || ::dup2(capture_, STDERR_FILENO) < 0) {
        if (savedStderr_ >= 0) ::close(savedStderr_);
        ::close(capture_);
        savedStderr_ = capture_ = -1;
    }
}

LibraryChatter::~LibraryChatter() {
    if (capture_ < 0) return;
    std::fflush(stderr);
    ::dup2(savedStderr_, STDERR_FILENO);
    ::close(savedStderr_);
    std::string text;
    char chunk[4096];
    ::lseek(capture_, 0, SEEK_SET);
    for (ssize_t n; (n = ::read(capture_, chunk, sizeof chunk)) > 0;)
        text.append(chunk, static_cast<std::size_t>(n));
    ::close(capture_);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) engine::log::debug("library: " + text.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace app
