#pragma once
// The one log function of the game and the engine: a tag, a level, printf-style text, to stderr.

#include <cstdarg>
#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

void log(const char* tag, LogLevel level, const char* format, ...) __attribute__((format(printf, 3, 4)));
void logv(const char* tag, LogLevel level, const char* format, va_list args);

/// Lines below this level are dropped (default Debug: everything).
void setLogLevel(LogLevel level);
LogLevel getLogLevel();

/// Tests capture lines through a sink; with a sink set nothing goes to stderr.
/// The sink receives the tag, level and formatted text without the trailing newline.
using LogSink = std::function<void(const char* tag, LogLevel level, const std::string& text)>;
void setLogSink(LogSink sink);

}  // namespace engine

#define ENGINE_LOG(tag, ...) ::engine::log(tag, ::engine::LogLevel::Info, __VA_ARGS__)
#define ENGINE_WARN(tag, ...) ::engine::log(tag, ::engine::LogLevel::Warning, __VA_ARGS__)
#define ENGINE_ERROR(tag, ...) ::engine::log(tag, ::engine::LogLevel::Error, __VA_ARGS__)
