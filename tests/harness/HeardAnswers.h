#pragma once
// A bool callback's answers for the bridge tests, and whether the callback still exists (a token
// it holds), so a test sees a callback that was dropped uncalled.

#include <functional>
#include <memory>
#include <vector>

namespace testsupport {

struct HeardAnswers {
    std::vector<bool> answers;
    std::weak_ptr<int> alive;
};

/// A callback that appends each answer to `heard`; `heard` must outlive it.
inline std::function<void(bool)> recordInto(HeardAnswers& heard) {
    auto token = std::make_shared<int>(0);
    heard.alive = token;
    return [&heard, token](bool answer) { heard.answers.push_back(answer); };
}

}  // namespace testsupport
