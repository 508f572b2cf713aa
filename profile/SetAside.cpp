/*
 * Moves unreadable input out of the way under a time-stamped name, either as a file on disk or as
 * an entry inside a save or cache archive. Both routes build the base name the same way, add a
 * number until it is free, and give up the old name only once the content has its new one.
 */
#include "profile/SetAside.h"

#include <ctime>
#include <filesystem>

#include "engine/base/Log.h"
#include "profile/CloudSaveManager.h"

namespace {
constexpr const char* kTag = "SetAside";

// UTC text with a resolution of one second, so two calls within the same second give the same
// stamp; the callers resolve that by numbering.
std::string stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}
}  // namespace

namespace SetAside {

std::string SetAsideName(const std::string& name) { return name + ".unreadable-" + stamp(); }

std::string SetAsideFile(const std::string& path, const std::string& reason) {
    std::error_code ec;
    const std::string base = SetAsideName(path);
    std::string target = base;
    // The first clash gives "-2", the next "-3". The check matters because a POSIX rename replaces
    // an existing target. If the existence check itself fails it yields false, which ends the
    // loop.
    for (int n = 2; std::filesystem::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    std::filesystem::rename(path, target, ec);
    if (ec) {
        ENGINE_ERROR(kTag, "SetAside::SetAsideFile %s (%s) could not be set aside: %s", path.c_str(), reason.c_str(),
                     ec.message().c_str());
        return "";
    }
    // The move is made durable like any container write: a crash must not bring the file back.
    CloudSaveManager::syncDirectoryOf(target);
    ENGINE_ERROR(kTag, "SetAside::SetAsideFile %s (%s) set aside as %s", path.c_str(), reason.c_str(), target.c_str());
    return target;
}

std::string SetAsideDocument(CloudSaveManager& storeRef, const std::string& name, bool cache,
                             const std::string& reason) {
    CloudSaveManager* store = &storeRef;
    // Asked separately from the read, since an empty text alone would not tell an absent document
    // from an empty one.
    const bool exists = cache ? store->doesCacheExist(name) : store->doesSaveExist(name);
    if (!exists) return "";
    const std::string text = cache ? store->readCache(name) : store->readSave(name);
    const std::string base = SetAsideName(name);
    std::string target = base;
    for (int n = 2; cache ? store->doesCacheExist(target) : store->doesSaveExist(target); ++n)
        target = base + "-" + std::to_string(n);
    const auto length = static_cast<int64_t>(text.size());
    const bool written = cache ? store->writeCache(target, text.data(), length, true)
                               : store->writeSave(target, text.data(), length, true);
    // Returning before the removal leaves the original entry in place when no copy was made.
    if (!written) {
        ENGINE_ERROR(kTag, "SetAside::SetAsideDocument %s (%s) could not be set aside", name.c_str(), reason.c_str());
        return "";
    }
    // The copy was stored deferred; the removal writes both to the container at once.
    if (cache)
        store->removeCache(name, false);
    else
        store->removeSave(name, false);
    ENGINE_ERROR(kTag, "SetAside::SetAsideDocument %s (%s) set aside as %s", name.c_str(), reason.c_str(),
                 target.c_str());
    return target;
}

}  // namespace SetAside
