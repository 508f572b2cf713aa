/*
 * Registers a log sink that appends to a list of lines, which the query methods then scan from the
 * oldest on. The sink holds `this`, so the destructor has to remove it before the lines go.
 */
#include "LogCapture.h"

namespace testsupport {

LogCapture::LogCapture(LogTag tag, engine::LogLevel minimum) {
    engine::setLogSink([this, tag, minimum](const char* lineTag, engine::LogLevel level, const std::string& text) {
        if (level < minimum) return;
        mLines.push_back(tag == LogTag::Prefix ? std::string(lineTag) + ": " + text : text);
    });
}

LogCapture::~LogCapture() { engine::setLogSink(nullptr); }

// Counts lines, not occurrences: a line holding the fragment twice adds one.
size_t LogCapture::count(const std::string& fragment) const {
    size_t n = 0;
    for (const auto& line : mLines)
        if (line.find(fragment) != std::string::npos) ++n;
    return n;
}

bool LogCapture::contains(const std::string& fragment) const {
    for (const auto& line : mLines)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::indexOf(const std::string& prefix) const {
    // Searching backwards from position 0 can match only at the line's start. With LogTag::Prefix
    // that start is the tag.
    for (size_t i = 0; i < mLines.size(); ++i)
        if (mLines[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
    return -1;
}

std::string LogCapture::all() const {
    std::string out;
    for (const auto& line : mLines) out += line + "\n";
    return out;
}

}  // namespace testsupport
