#pragma once
// Parsed animation files by path: each file is read and parsed once, and every node made from it
// shares the one definition. Nodes hold their definition themselves, so dropping the cache (as the
// game's shutdown does before the director ends) leaves live nodes intact.

#include <map>
#include <memory>
#include <string>

namespace engine {

class AnimationDefinition;

class AnimationDefinitionManager {
public:
    static AnimationDefinitionManager* getInstance();
    /// Drops every cached definition; the next getInstance starts empty. Also run when the director ends.
    static void destroyInstance();

    /// The definition of `path` (a full path, or a name found along the search paths). Never null:
    /// a missing or unreadable file logs its name and what is wrong once and yields an empty
    /// definition, which is cached like any other so that the log line is not repeated.
    std::shared_ptr<const AnimationDefinition> getDefinition(const std::string& path);
    bool isDefinitionCached(const std::string& path) const;
    /// Forgets one file, so that it is read again when next asked for.
    void removeDefinition(const std::string& path);
    void removeAllDefinitions() { mDefinitions.clear(); }
    size_t getDefinitionCount() const { return mDefinitions.size(); }

private:
    AnimationDefinitionManager() = default;
    /// The cache key: the file's full path when it exists, else the name as given.
    static std::string keyFor(const std::string& path);

    std::map<std::string, std::shared_ptr<const AnimationDefinition>> mDefinitions;
};

}  // namespace engine
