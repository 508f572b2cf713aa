/*
 * Turns two shader sources into tables of uniforms and attributes by scanning their text; no GL
 * call is made. An init method stores the sources and has compile check them, link then scans
 * their declarations and numbers them, and updateUniforms looks up the standard locations in the
 * result. Each step needs the one before it: link refuses sources that did not compile, and
 * updateUniforms finds only -1 before a link. Uniform values live apart from the tables, in a map
 * keyed by location.
 */
#include "engine/render/GLProgram.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <sstream>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {

const char* const GLProgram::UNIFORM_NAME_P_MATRIX = "u_projection";
const char* const GLProgram::UNIFORM_NAME_MV_MATRIX = "u_modelView";
const char* const GLProgram::UNIFORM_NAME_MVP_MATRIX = "u_modelViewProjection";
const char* const GLProgram::UNIFORM_NAME_TIME = "u_time";
const char* const GLProgram::UNIFORM_NAME_SAMPLER0 = "u_texture0";
const char* const GLProgram::UNIFORM_NAME_SAMPLER1 = "u_texture1";
const char* const GLProgram::UNIFORM_NAME_OVERLAY_COLOR = "u_overlayColor";

const char* const GLProgram::ATTRIBUTE_NAME_POSITION = "a_position";
const char* const GLProgram::ATTRIBUTE_NAME_COLOR = "a_color";
const char* const GLProgram::ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";

const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR = "ShaderPositionTextureColor";
const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP = "ShaderPositionTextureColor_noMVP";
const char* const GLProgram::SHADER_NAME_POSITION_COLOR = "ShaderPositionColor";

namespace {

const char* kTag = "GLProgram";

struct Declaration {
    std::string storage;  ///< uniform, attribute or varying
    std::string type;
    std::string name;
    int size = 1;
};

// Returns the source with comments and preprocessor lines taken out, so that the scans below see
// only real code. A "void main()" or a uniform that is commented out therefore does not count.
std::string stripCommentsAndDirectives(const std::string& source) {
    std::string out;
    out.reserve(source.size());
    bool lineStart = true;
    for (size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
            while (i < source.size() && source[i] != '\n') ++i;
            // The loop above stops on the newline and the for statement then steps over it, so it
            // is put back by hand to keep the next line apart.
            out += '\n';
            lineStart = true;
            continue;
        }
        if (c == '/' && i + 1 < source.size() && source[i + 1] == '*') {
            size_t end = source.find("*/", i + 2);
            // Leaves i on the closing '/', which the for statement steps over. A comment that is
            // never closed swallows the rest of the source.
            i = end == std::string::npos ? source.size() : end + 1;
            out += ' ';
            continue;
        }
        if (lineStart && c == '#') {
            // Preprocessor lines carry no declarations of their own; both branches of a
            // GL_ES switch are read, and duplicates merge by name.
            while (i < source.size() && source[i] != '\n') ++i;
            out += '\n';
            continue;
        }
        // A '#' opens a directive only when nothing but white space stands before it on its line,
        // so lineStart survives blanks and drops at the first other character.
        if (c == '\n')
            lineStart = true;
        else if (!std::isspace(static_cast<unsigned char>(c)))
            lineStart = false;
        out += c;
    }
    return out;
}

bool isPrecision(const std::string& token) { return token == "lowp" || token == "mediump" || token == "highp"; }

// Cuts the text into statements at ';', '{' and '}' and keeps those whose first word is a storage
// qualifier. "uniform lowp vec4 a, b[3];" gives two entries of type vec4: a with size 1 and b with
// size 3. Function bodies pass through the same cutting but yield nothing, as their statements do
// not start with such a word.
std::vector<Declaration> scanDeclarations(const std::string& source) {
    std::vector<Declaration> result;
    const std::string text = stripCommentsAndDirectives(source);
    std::string statement;
    auto flush = [&]() {
        std::string s;
        s.reserve(statement.size());
        // Commas and brackets get spaces around them so that the stream splits them off as tokens:
        // "b[3]" becomes "b", "[", "3", "]".
        for (char c : statement)
            s += (c == ',' || c == '[' || c == ']') ? std::string(" ") + c + " " : std::string(1, c);
        std::istringstream in(s);
        std::vector<std::string> tokens;
        for (std::string t; in >> t;) tokens.push_back(t);
        // Cleared before the early returns below, or a skipped statement would run into the next
        // one.
        statement.clear();
        // The shortest declaration has three tokens: storage, type and name.
        if (tokens.size() < 3) return;
        const std::string& storage = tokens[0];
        if (storage != "uniform" && storage != "attribute" && storage != "varying") return;
        size_t k = 1;
        while (k < tokens.size() && isPrecision(tokens[k])) ++k;
        if (k >= tokens.size()) return;
        const std::string type = tokens[k++];
        while (k < tokens.size()) {
            Declaration d{storage, type, tokens[k++], 1};
            if (k + 2 < tokens.size() && tokens[k] == "[" && tokens[k + 2] == "]") {
                // std::atoi gives 0 for text that is not a number, and the lower bound of 1 makes
                // sure that each uniform takes up at least one location.
                d.size = std::max(1, std::atoi(tokens[k + 1].c_str()));
                k += 3;
            }
            result.push_back(d);
            if (k < tokens.size() && tokens[k] == ",")
                ++k;
            else
                break;
        }
    };
    for (char c : text) {
        if (c == ';' || c == '{' || c == '}')
            flush();
        else
            statement += c;
    }
    // Handles text left after the last separator.
    flush();
    return result;
}

// Accepts "void main()" and "void main(void)" with any spacing. The regex is static, so it is
// built once, on the first call.
bool hasMain(const std::string& source) {
    static const std::regex kMain(R"(\bvoid\s+main\s*\(\s*(void)?\s*\))");
    return std::regex_search(stripCommentsAndDirectives(source), kMain);
}

// Picks the declarations of one storage kind in source order. Of several with the same name the
// first wins, with its type and size; this is how a varying declared in both branches of an #ifdef
// becomes one entry.
std::vector<Declaration> filter(const std::vector<Declaration>& all, const char* storage) {
    std::vector<Declaration> out;
    for (const auto& d : all) {
        if (d.storage != storage) continue;
        if (std::none_of(out.begin(), out.end(), [&](const Declaration& o) { return o.name == d.name; }))
            out.push_back(d);
    }
    return out;
}

// *ok tells only whether the file was found on the search paths. A file that is found but empty
// passes here and is turned down later by compile, as it has no main.
std::string readShaderFile(const std::string& file, bool* ok) {
    auto* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(file);
    *ok = !path.empty();
    if (!*ok) {
        log(kTag, LogLevel::Error, "cannot read shader file \"%s\"", file.c_str());
        return "";
    }
    return files->getStringFromFile(path);
}

}  // namespace

// The order of these lines fixes the locations of the standard uniforms: link scans this text
// first, and the six plain declarations get 0 to 5 in every linked program.
const std::string& GLProgram::getStandardHeader() {
    static const std::string kHeader =
        std::string("uniform mat4 ") + UNIFORM_NAME_P_MATRIX + ";\n" + "uniform mat4 " + UNIFORM_NAME_MV_MATRIX +
        ";\n" + "uniform mat4 " + UNIFORM_NAME_MVP_MATRIX + ";\n" + "uniform vec4 " + UNIFORM_NAME_TIME + ";\n" +
        "uniform sampler2D " + UNIFORM_NAME_SAMPLER0 + ";\n" + "uniform sampler2D " + UNIFORM_NAME_SAMPLER1 + ";\n";
    return kHeader;
}

// The program is autoreleased only on success, so the caller gets a pointer without a reference of
// its own to give back. On failure the reference from new is dropped here instead.
GLProgram* GLProgram::createWithByteArrays(const char* vertexSource, const char* fragmentSource) {
    auto* program = new GLProgram();
    if (program->initWithByteArrays(vertexSource, fragmentSource) && program->link()) {
        program->updateUniforms();
        program->autorelease();
        return program;
    }
    program->release();
    return nullptr;
}

GLProgram* GLProgram::createWithFilenames(const std::string& vertexFile, const std::string& fragmentFile) {
    auto* program = new GLProgram();
    if (program->initWithFilenames(vertexFile, fragmentFile) && program->link()) {
        program->updateUniforms();
        program->autorelease();
        return program;
    }
    program->release();
    return nullptr;
}

// Clearing the file names first makes compile log "source string" instead of a file from an
// earlier init. A null source becomes an empty one, which compile rejects.
bool GLProgram::initWithByteArrays(const char* vertexSource, const char* fragmentSource) {
    mVertexFile.clear();
    mFragmentFile.clear();
    return compile(vertexSource ? vertexSource : "", fragmentSource ? fragmentSource : "");
}

// Both files are read before either result is checked, so when both are missing both are logged.
bool GLProgram::initWithFilenames(const std::string& vertexFile, const std::string& fragmentFile) {
    bool vertexOk = false, fragmentOk = false;
    const std::string vertex = readShaderFile(vertexFile, &vertexOk);
    const std::string fragment = readShaderFile(fragmentFile, &fragmentOk);
    // Keep what was readable so that a log or a test can see which half is missing.
    mVertexSource = vertex;
    mFragmentSource = fragment;
    mVertexFile = vertexFile;
    mFragmentFile = fragmentFile;
    if (!vertexOk || !fragmentOk) {
        mCompiled = false;
        return false;
    }
    return compile(vertex, fragment);
}

// Stores the sources and clears both flags before any check, so a failed compile leaves neither an
// old compiled nor an old linked state behind. The vertex stage is checked first, and its failure
// hides one in the fragment stage.
bool GLProgram::compile(const std::string& vertex, const std::string& fragment) {
    mVertexSource = vertex;
    mFragmentSource = fragment;
    mLinked = false;
    mCompiled = false;
    const char* where = mVertexFile.empty() ? "source string" : mVertexFile.c_str();
    if (vertex.empty() || !hasMain(vertex)) {
        log(kTag, LogLevel::Error, "vertex shader (%s) has no main function", where);
        return false;
    }
    where = mFragmentFile.empty() ? "source string" : mFragmentFile.c_str();
    if (fragment.empty() || !hasMain(fragment)) {
        log(kTag, LogLevel::Error, "fragment shader (%s) has no main function", where);
        return false;
    }
    mCompiled = true;
    return true;
}

// Starts from empty tables, so a link that fails leaves the program without uniforms and
// attributes, and name lookups then give -1 or null.
bool GLProgram::link() {
    mLinked = false;
    mUniforms.clear();
    mAttributes.clear();
    if (!mCompiled) {
        log(kTag, LogLevel::Error, "cannot link \"%s\": its shaders did not compile", mName.c_str());
        return false;
    }
    const auto vertex = scanDeclarations(mVertexSource);
    const auto fragment = scanDeclarations(mFragmentSource);
    const auto written = filter(vertex, "varying");
    // Varyings are matched by name. One that the vertex stage declares and the fragment stage does
    // not read is no error.
    for (const auto& read : filter(fragment, "varying")) {
        if (std::none_of(written.begin(), written.end(), [&](const Declaration& d) { return d.name == read.name; })) {
            log(kTag, LogLevel::Error, "cannot link \"%s\": varying \"%s\" is not written by the vertex shader",
                mName.c_str(), read.name.c_str());
            return false;
        }
    }
    // The header goes first, then the vertex and the fragment source. As filter keeps the first of
    // each name, a source that declares a standard uniform again changes neither its location nor
    // its type, and a uniform used by both stages gets one location.
    std::vector<Declaration> all = scanDeclarations(getStandardHeader());
    all.insert(all.end(), vertex.begin(), vertex.end());
    all.insert(all.end(), fragment.begin(), fragment.end());
    int location = 0;
    for (const auto& d : filter(all, "uniform")) {
        mUniforms.push_back({d.name, d.type, location, d.size});
        // An array takes one location per element. After the header's 0 to 5, "uniform vec4
        // u_a[4];" starts at 6 and the next uniform gets 10.
        location += d.size;
    }
    int index = 0;
    for (const auto& d : filter(vertex, "attribute")) mAttributes.push_back({d.name, d.type, index++});
    mLinked = true;
    return true;
}

// To be called after each successful link, since it copies locations out of the table that link
// builds.
void GLProgram::updateUniforms() {
    // Must stay in the order of StandardUniform, because the enum value is the index into
    // mStandardLocations.
    static const char* const kNames[UNIFORM_COUNT] = {UNIFORM_NAME_P_MATRIX,   UNIFORM_NAME_MV_MATRIX,
                                                      UNIFORM_NAME_MVP_MATRIX, UNIFORM_NAME_TIME,
                                                      UNIFORM_NAME_SAMPLER0,   UNIFORM_NAME_SAMPLER1};
    for (int i = 0; i < UNIFORM_COUNT; ++i) mStandardLocations[i] = getUniformLocation(kNames[i]);
    setUniformLocationWith1i(mStandardLocations[UNIFORM_SAMPLER0], 0);
    setUniformLocationWith1i(mStandardLocations[UNIFORM_SAMPLER1], 1);
}

// Needed before a program is built again from other sources: neither compile nor link touches
// mValues or the standard locations, and old values would show up under whatever uniform now has
// their location.
void GLProgram::reset() {
    mVertexSource.clear();
    mFragmentSource.clear();
    mVertexFile.clear();
    mFragmentFile.clear();
    mCompiled = mLinked = false;
    mUniforms.clear();
    mAttributes.clear();
    std::fill(std::begin(mStandardLocations), std::end(mStandardLocations), -1);
    mValues.clear();
}

// The pointer points into mUniforms, so it is good only until the next link or reset.
const GLUniform* GLProgram::getUniform(const std::string& name) const {
    for (const auto& u : mUniforms)
        if (u.name == name) return &u;
    return nullptr;
}

int GLProgram::getUniformLocation(const std::string& name) const {
    const GLUniform* u = getUniform(name);
    return u ? u->location : -1;
}

int GLProgram::getAttribLocation(const std::string& name) const {
    for (const auto& a : mAttributes)
        if (a.name == name) return a.index;
    return -1;
}

// Replaces the whole value at that location. Dropping negative locations lets callers pass on the
// result of getUniformLocation unchecked.
void GLProgram::setValue(int location, std::vector<float> values) {
    if (location < 0) return;
    mValues[location] = std::move(values);
}

// Integers are kept as floats like the other values, which is exact up to 2^24 and so ample for
// sampler units.
void GLProgram::setUniformLocationWith1i(int location, int value) { setValue(location, {static_cast<float>(value)}); }
void GLProgram::setUniformLocationWith1f(int location, float value) { setValue(location, {value}); }
void GLProgram::setUniformLocationWith2f(int location, float x, float y) { setValue(location, {x, y}); }
void GLProgram::setUniformLocationWith4f(int location, float x, float y, float z, float w) {
    setValue(location, {x, y, z, w});
}
// Copies 16 floats, so values must point to at least that many; null leaves the old value in
// place.
void GLProgram::setUniformLocationWithMatrix4fv(int location, const float* values) {
    if (!values) return;
    setValue(location, std::vector<float>(values, values + 16));
}

// Leaves *out alone when nothing was set; out may be null to ask only whether a value exists.
bool GLProgram::getUniformValue(int location, std::vector<float>* out) const {
    auto it = mValues.find(location);
    if (it == mValues.end()) return false;
    if (out) *out = it->second;
    return true;
}

}  // namespace engine
