#pragma once
// Per-node shader state: which program draws the node and the uniform values it was given.
// The software renderer paints a node by its program's paint mode with these uniform values; a
// state on no program draws as the default program.

#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class GLProgram;

struct Vec4 {
    float x = 0.f, y = 0.f, z = 0.f, w = 0.f;
    constexpr bool operator==(const Vec4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
};

/// Each node has its own state, so uniform values set for one node never show on another.
class GLProgramState : public Ref {
public:
    ~GLProgramState() override;

    /// A state that names a program without holding it.
    static GLProgramState* create(const std::string& programName);
    /// A state on `program` (null gives a state on no program), named as the program.
    static GLProgramState* create(GLProgram* program);
    /// A new state for the node that asks; the names are those the game's code calls.
    static GLProgramState* getOrCreateWithGLProgram(GLProgram* program);
    /// A state on the cached program of that name; with no such program (logged) the state
    /// keeps the name and draws as the default program.
    static GLProgramState* getOrCreateWithGLProgramName(const std::string& programName);

    const std::string& getProgramName() const { return mProgramName; }
    /// Null for a state made from a name only or for a name the cache lacked.
    GLProgram* getGLProgram() const { return mProgram; }

    void setUniformVec4(const std::string& name, const Vec4& value) { mVec4[name] = value; }
    void setUniformFloat(const std::string& name, float value) { mFloat[name] = value; }
    /// False when the uniform was never set.
    bool getUniformVec4(const std::string& name, Vec4* out) const;
    bool getUniformFloat(const std::string& name, float* out) const;

private:
    GLProgramState() = default;
    std::string mProgramName;
    GLProgram* mProgram = nullptr;
    std::map<std::string, Vec4> mVec4;
    std::map<std::string, float> mFloat;
};

}  // namespace engine
