#pragma once
// Unreadable input is never deleted and never silently replaced: it is set aside under its own name
// plus ".unreadable-<UTC time>" (and "-<n>" when that name is taken), so a player's progress can still
// be recovered by hand, and one log line names both. Later writes then start from what could be read.

#include <string>

class CloudSaveManager;

namespace SetAside {

/// Renames the file at `path` beside itself. Returns the new path, or "" when it could not be moved
/// (then the file is left as it is and the failure is logged).
std::string SetAsideFile(const std::string& path, const std::string& reason);

/// Copies the document `name` of `store`'s save archive (or of the cache archive when `cache`) to an entry
/// of the set-aside name in the same archive, then removes `name`. Returns the new entry name, or ""
/// when the document is absent or the copy could not be written.
std::string SetAsideDocument(CloudSaveManager& store, const std::string& name, bool cache, const std::string& reason);

/// The set-aside name for `name` at the current time (no check that it is free).
std::string SetAsideName(const std::string& name);

}  // namespace SetAside
