/*
 * Filters log lines by a global level and hands those that pass to the sink or, without one, to
 * stderr.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine::log {
namespace {
LogLevel g_level = LogLevel::Info;
Sink g_sink = nullptr;
void* g_user = nullptr;

const char* name(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Off:
            break;
    }
    return "off";
}
}  // namespace

void setLevel(LogLevel level) {
    g_level = level;
}
LogLevel level() {
    return g_level;
}

void setSink(Sink sink, void* user) {
    g_sink = sink;
    g_user = user;
}

void write(LogLevel level, std::string_view message) {
    // A threshold of Off (4) stops every lower level; the second test also drops a message sent at
    // Off itself.
    if (level < g_level || level == LogLevel::Off) return;
    if (g_sink) {
        g_sink(level, message, g_user);
        return;
    }
    // A string_view need not end in a null character, so its length is passed too.
    std::fprintf(stderr, "[%s] %.*s\n", name(level), static_cast<int>(message.size()),
                 message.data());
}

}  // namespace engine::log
