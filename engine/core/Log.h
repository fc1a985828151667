#pragma once

#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

// Log lines go to stderr as "[level] message". Tests capture them through a sink.
namespace log {

void setLevel(LogLevel level);
LogLevel level();

void write(LogLevel level, std::string_view message);
inline void debug(std::string_view m) {
    write(LogLevel::Debug, m);
}
inline void info(std::string_view m) {
    write(LogLevel::Info, m);
}
inline void warning(std::string_view m) {
    write(LogLevel::Warning, m);
}
inline void error(std::string_view m) {
    write(LogLevel::Error, m);
}

// Replaces stderr output; pass an empty function to restore it.
using Sink = void (*)(LogLevel, std::string_view, void* user);
void setSink(Sink sink, void* user);

}  // namespace log
}  // namespace engine
