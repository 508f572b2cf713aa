#pragma once
// Captured log lines for tests: while a capture lives, every line goes to it instead of stderr.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace testsupport {

/// Whether a captured line starts with its tag, as "tag: text".
enum class LogTag { Omit, Prefix };

/// Collects the log lines written while it lives; on destruction no sink is left set.
class LogCapture {
public:
    /// Lines below `minimum` are not kept.
    explicit LogCapture(LogTag tag = LogTag::Omit, engine::LogLevel minimum = engine::LogLevel::Debug);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return mLines; }
    /// Lines containing `fragment`.
    size_t count(const std::string& fragment) const;
    bool contains(const std::string& fragment) const;
    /// The first line starting with `prefix`, or -1.
    int indexOf(const std::string& prefix) const;
    /// Every line, each ended by a newline (for failure messages).
    std::string all() const;
    void clear() { mLines.clear(); }

private:
    std::vector<std::string> mLines;
};

}  // namespace testsupport
