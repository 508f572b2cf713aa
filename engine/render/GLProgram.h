#pragma once
// A shader program: vertex and fragment source, the uniforms and attributes they declare, and the
// values given to uniforms. The software renderer does not run shader code; it paints what the
// program's paint mode says, with the uniform values of the node's program state. Compiling checks
// what a GL driver would reject early (no source, no main function) and linking checks that every
// varying the fragment stage reads is written by the vertex stage, so a broken program is reported
// the same way on every host.
//
// Every program is compiled behind a standard header that declares the engine's standard uniforms
// (names in UNIFORM_NAME_*), so sources use them without declaring them.

#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

struct GLUniform {
    std::string name;
    std::string type;  ///< GLSL type name ("vec4", "mat4", "sampler2D", ...)
    int location = -1;
    int size = 1;  ///< array length, 1 for plain uniforms
};

struct GLAttribute {
    std::string name;
    std::string type;
    int index = -1;
};

/// What the software renderer paints for a program, in place of running its shaders. The one who
/// writes a program's sources says which of these they compute.
enum class PaintMode {
    TEXTURED,  ///< the default sprite programs: texel times vertex colour
    /// The textured colour mixed towards the rgb of the vec4 uniform UNIFORM_NAME_OVERLAY_COLOR by its
    /// fourth component (the overlay's strength, 0 when unset), keeping the alpha.
    OVERLAY,
    SHAPE,  ///< a silhouette: the vertex colour with the texel's alpha times the vertex alpha
};

class GLProgram : public Ref {
public:
    enum StandardUniform {
        UNIFORM_P_MATRIX,
        UNIFORM_MV_MATRIX,
        UNIFORM_MVP_MATRIX,
        UNIFORM_TIME,
        UNIFORM_SAMPLER0,
        UNIFORM_SAMPLER1,
        UNIFORM_COUNT
    };

    static const char* const UNIFORM_NAME_P_MATRIX;
    static const char* const UNIFORM_NAME_MV_MATRIX;
    static const char* const UNIFORM_NAME_MVP_MATRIX;
    static const char* const UNIFORM_NAME_TIME;
    static const char* const UNIFORM_NAME_SAMPLER0;
    static const char* const UNIFORM_NAME_SAMPLER1;
    /// The overlay colour of PaintMode::OVERLAY programs; not part of the standard header.
    static const char* const UNIFORM_NAME_OVERLAY_COLOR;

    static const char* const ATTRIBUTE_NAME_POSITION;
    static const char* const ATTRIBUTE_NAME_COLOR;
    static const char* const ATTRIBUTE_NAME_TEX_COORD;

    /// Names of the default programs in the program cache.
    static const char* const SHADER_NAME_POSITION_TEXTURE_COLOR;         ///< vertices in node space (MVP)
    static const char* const SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP;  ///< vertices in world space (sprites)
    static const char* const SHADER_NAME_POSITION_COLOR;                 ///< untextured, node space

    /// The text the engine puts before every source.
    static const std::string& getStandardHeader();

    GLProgram() = default;

    /// Compiled and linked from source strings; null (logged) when either stage fails.
    static GLProgram* createWithByteArrays(const char* vertexSource, const char* fragmentSource);
    /// Compiled and linked from files found along the search paths; null (logged) on failure.
    static GLProgram* createWithFilenames(const std::string& vertexFile, const std::string& fragmentFile);

    /// Compiles both stages; false (logged) when a stage has no source or no main function.
    bool initWithByteArrays(const char* vertexSource, const char* fragmentSource);
    /// Reads both files through the file utilities, then compiles; false (logged) when one is missing.
    bool initWithFilenames(const std::string& vertexFile, const std::string& fragmentFile);

    /// Builds the uniform and attribute tables; false (logged) when the stages do not fit together.
    bool link();
    /// Records the locations of the standard uniforms and binds the samplers to units 0 and 1.
    void updateUniforms();
    /// Drops sources, tables and values (before an init again).
    void reset();

    bool isCompiled() const { return mCompiled; }
    bool isLinked() const { return mLinked; }
    const std::string& getVertexShaderSource() const { return mVertexSource; }
    const std::string& getFragmentShaderSource() const { return mFragmentSource; }
    /// Where the sources came from (file names, or empty for source strings).
    const std::string& getVertexShaderFile() const { return mVertexFile; }
    const std::string& getFragmentShaderFile() const { return mFragmentFile; }

    /// The name the program was first added to the cache under ("" before).
    const std::string& getName() const { return mName; }
    void setName(const std::string& name) { mName = name; }

    /// TEXTURED unless set; kept by reset, like the name.
    PaintMode getPaintMode() const { return mPaintMode; }
    void setPaintMode(PaintMode mode) { mPaintMode = mode; }

    /// After link: every uniform of the header and both stages, by location.
    const std::vector<GLUniform>& getUniforms() const { return mUniforms; }
    const std::vector<GLAttribute>& getAttributes() const { return mAttributes; }
    const GLUniform* getUniform(const std::string& name) const;
    /// -1 for names the program does not declare (or before link).
    int getUniformLocation(const std::string& name) const;
    int getAttribLocation(const std::string& name) const;
    /// -1 before updateUniforms.
    int getStandardUniformLocation(StandardUniform which) const { return mStandardLocations[which]; }

    /// Program-wide uniform values; a location of -1 (an undeclared name) is ignored.
    void setUniformLocationWith1i(int location, int value);
    void setUniformLocationWith1f(int location, float value);
    void setUniformLocationWith2f(int location, float x, float y);
    void setUniformLocationWith4f(int location, float x, float y, float z, float w);
    void setUniformLocationWithMatrix4fv(int location, const float* values);
    /// The values last set at `location`; false when none were set.
    bool getUniformValue(int location, std::vector<float>* out) const;

private:
    bool compile(const std::string& vertex, const std::string& fragment);
    void setValue(int location, std::vector<float> values);

    std::string mName;
    PaintMode mPaintMode = PaintMode::TEXTURED;
    std::string mVertexSource;
    std::string mFragmentSource;
    std::string mVertexFile;
    std::string mFragmentFile;
    bool mCompiled = false;
    bool mLinked = false;
    std::vector<GLUniform> mUniforms;
    std::vector<GLAttribute> mAttributes;
    int mStandardLocations[UNIFORM_COUNT] = {-1, -1, -1, -1, -1, -1};
    std::map<int, std::vector<float>> mValues;
};

}  // namespace engine
