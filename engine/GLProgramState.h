#pragma once
// Per-node shader state: which program draws the node and the uniform values it was given.
// The software renderer keeps names and values readable; it draws with the default program.

#include <map>
#include <string>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

struct Vec4 {
    float x = 0.f, y = 0.f, z = 0.f, w = 0.f;
    constexpr bool operator==(const Vec4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
};

class GLProgramState : public Ref {
public:
    static GLProgramState* create(const std::string& programName);
    const std::string& getProgramName() const { return mProgramName; }

    void setUniformVec4(const std::string& name, const Vec4& value) { mVec4[name] = value; }
    void setUniformFloat(const std::string& name, float value) { mFloat[name] = value; }
    /// False when the uniform was never set.
    bool getUniformVec4(const std::string& name, Vec4* out) const;
    bool getUniformFloat(const std::string& name, float* out) const;

private:
    GLProgramState() = default;
    std::string mProgramName;
    std::map<std::string, Vec4> mVec4;
    std::map<std::string, float> mFloat;
};

}  // namespace engine
