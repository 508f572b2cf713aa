#pragma once
// Helpers of the static-data tests: captured log lines and data files built from text.

#include <string>
#include <vector>

#include "engine/Log.h"

namespace datatest {

/// Collects the log lines written while it lives.
class LogCapture {
public:
    LogCapture() {
        engine::setLogSink([this](const char* tag, engine::LogLevel level, const std::string& text) {
            if (level >= engine::LogLevel::Warning) mvLines.push_back(std::string(tag) + ": " + text);
        });
    }
    ~LogCapture() { engine::setLogSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return mvLines; }
    bool Contains(const std::string& part) const {
        for (const auto& line : mvLines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

private:
    std::vector<std::string> mvLines;
};

}  // namespace datatest
