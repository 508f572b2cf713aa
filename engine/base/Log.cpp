#include "engine/base/Log.h"

#include <cstdio>
#include <vector>

namespace engine {

namespace {
LogLevel gLevel = LogLevel::Debug;
LogSink gSink;

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "D";
        case LogLevel::Info:
            return "I";
        case LogLevel::Warning:
            return "W";
        case LogLevel::Error:
            return "E";
    }
    return "?";
}
}  // namespace

void setLogLevel(LogLevel level) { gLevel = level; }
LogLevel getLogLevel() { return gLevel; }
void setLogSink(LogSink sink) { gSink = std::move(sink); }

void logv(const char* tag, LogLevel level, const char* format, va_list args) {
    if (level < gLevel) return;
    char stackBuf[512];
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(stackBuf, sizeof stackBuf, format, copy);
    va_end(copy);
    if (n < 0) return;
    std::string text;
    if (static_cast<size_t>(n) < sizeof stackBuf) {
        text.assign(stackBuf, static_cast<size_t>(n));
    } else {
        std::vector<char> big(static_cast<size_t>(n) + 1);
        std::vsnprintf(big.data(), big.size(), format, args);
        text.assign(big.data(), static_cast<size_t>(n));
    }
    if (gSink) {
        gSink(tag ? tag : "", level, text);
        return;
    }
    std::fprintf(stderr, "%s/%s: %s\n", levelName(level), tag ? tag : "", text.c_str());
}

void log(const char* tag, LogLevel level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    logv(tag, level, format, args);
    va_end(args);
}

}  // namespace engine
