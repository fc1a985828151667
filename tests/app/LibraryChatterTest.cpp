/*
 * Checks that a LibraryChatter object diverts standard error into the log while it lives and gives
 * it back when it is destroyed. The test installs its own log sink, captures the real stderr
 * around the object's scope, and compares both sides afterwards.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/LibraryChatter.h"
#include "engine/core/Log.h"

namespace {

struct Lines {
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
};

// What a sound or display library prints while the game starts ends up in the log at
// debug level, line by line, and nothing of it on the terminal.
TEST(LibraryChatter, LibraryLinesGoToTheLogAtDebugLevel) {
    Lines seen;
    const engine::LogLevel before = engine::log::level();
    engine::log::setLevel(engine::LogLevel::Debug);
    // The sink has no captures and gets its list back through the self pointer. The message is a
    // view, so it is copied before being kept.
    engine::log::setSink(
        [](engine::LogLevel level, std::string_view m, void* self) {
            static_cast<Lines*>(self)->lines.emplace_back(level, std::string(m));
        },
        &seen);
    ::testing::internal::CaptureStderr();
    {
        const app::LibraryChatter quiet;
        const char raw[] = "ALSA lib pcm.c:2666:(snd_pcm_open_noupdate) Unknown PCM default\n";
        // Writes straight to the descriptor, past stdio, so replacing the C stream alone would not
        // catch it. The - 1 leaves out the terminating null.
        ASSERT_GT(::write(STDERR_FILENO, raw, sizeof raw - 1), 0);
        // The empty line in the middle must not become a log entry, while the last text must,
        // although no newline ends it.
        std::fprintf(stderr, "AL lib: (EE) no device\n\nMESA: warning: no dri");
    }
    // Printed after the scope has closed, so it has to reach the terminal again.
    std::fprintf(stderr, "after\n");
    const std::string terminal = ::testing::internal::GetCapturedStderr();
    // Sink and level are global to the log; they are put back so that later tests do not write
    // into the local list.
    engine::log::setSink(nullptr, nullptr);
    engine::log::setLevel(before);

    EXPECT_EQ(terminal, "after\n");
    const std::vector<std::pair<engine::LogLevel, std::string>> expected = {
        {engine::LogLevel::Debug,
         "library: ALSA lib pcm.c:2666:(snd_pcm_open_noupdate) Unknown PCM default"},
        {engine::LogLevel::Debug, "library: AL lib: (EE) no device"},
        {engine::LogLevel::Debug, "library: MESA: warning: no dri"},
    };
    EXPECT_EQ(seen.lines, expected);
}

}  // namespace
