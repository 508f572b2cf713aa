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

Renderer* Renderer::getActiveTarget() {
    auto& targets = activeTargets();
    return targets.empty() ? nullptr : targets.back();
}

void Renderer::pushActiveTarget(Renderer* target) {
    if (target) activeTargets().push_back(target);
}

void Renderer::popActiveTarget(Renderer* target) {
    auto& targets = activeTargets();
    auto it = std::find(targets.rbegin(), targets.rend(), target);
    if (it != targets.rend()) targets.erase(std::next(it).base());
}

}  // namespace engine
