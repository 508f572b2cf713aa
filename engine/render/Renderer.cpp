/*
 * Keeps a stack of active render targets and mirrors its last entry in sActiveTarget, which push
 * and pop must update together.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
std::vector<Renderer*>& activeTargets() {
    static std::vector<Renderer*> targets;
    return targets;
}
}  // namespace

Renderer* Renderer::sActiveTarget = nullptr;

void Renderer::pushActiveTarget(Renderer* target) {
    if (!target) return;
    activeTargets().push_back(target);
    sActiveTarget = target;
}

void Renderer::popActiveTarget(Renderer* target) {
    auto& targets = activeTargets();
    auto it = std::find(targets.rbegin(), targets.rend(), target);
    // A reverse iterator's base() points one element past the match, hence next(); an unknown
    // target erases nothing.
    if (it != targets.rend()) targets.erase(std::next(it).base());
    sActiveTarget = targets.empty() ? nullptr : targets.back();
}

}  // namespace engine
