#pragma once
// Shader programs by name: the engine's default programs and whatever the game adds. The cache
// holds one reference to each program; it goes away with the director.

#include <map>
#include <string>
#include <vector>

namespace engine {

class GLProgram;

class GLProgramCache {
public:
    /// Created with the default programs on first use.
    static GLProgramCache* getInstance();
    static void destroyInstance();
    static bool hasInstance();

    /// Built-in sources of the default programs, by cache name ("" for other names).
    static const char* getDefaultVertexSource(const std::string& name);
    static const char* getDefaultFragmentSource(const std::string& name);
    /// The names of the default programs.
    static const std::vector<std::string>& getDefaultProgramNames();

    void loadDefaultGLPrograms();
    /// Rebuilds the default programs in place (same objects, fresh sources, tables and values),
    /// as after a loss of the graphics context; programs added by the game are left alone.
    void reloadDefaultGLPrograms();

    /// Holds `program` under `key`, replacing (and releasing) a program already there.
    void addGLProgram(GLProgram* program, const std::string& key);
    /// Null when no program has that name.
    GLProgram* getGLProgram(const std::string& key) const;
    void removeGLProgram(const std::string& key);
    size_t size() const { return mPrograms.size(); }

private:
    GLProgramCache();
    ~GLProgramCache();
    void loadDefault(GLProgram* program, const std::string& name);

    std::map<std::string, GLProgram*> mPrograms;
};

}  // namespace engine
