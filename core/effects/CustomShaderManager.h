#pragma once
// The game's own shader programs, built once at start-up and registered in the engine's program
// cache under fixed names: two shape programs that draw a node as a flat silhouette in its colour,
// and two overlay programs that lay a colour of adjustable strength over a node.

#include <vector>

namespace engine {
class GLProgram;
class GLProgramState;
}  // namespace engine

class CustomShaderManager {
public:
    static constexpr const char* SHAPE_SHADER = "ShapeShader";
    static constexpr const char* SHAPE_SHADER_MVP = "ShapeShader_MVP";
    static constexpr const char* OVERLAY_SHADER = "OverlayShader";
    static constexpr const char* OVERLAY_PUZZLE_SHADER = "OverlayPuzzleShader";
    /// The overlay programs' colour: red, green, blue and, in the fourth component, strength.
    static constexpr const char* OVERLAY_COLOR_UNIFORM = "u_overlayColor";

    /// A new program state that draws a node dimmed: "OverlayPuzzleShader" with the overlay colour of
    /// a tile that cannot be selected. Null while the program cache does not exist.
    static engine::GLProgramState* CreateDimmedState();

    /// Creates the manager and loads the programs; does nothing when a manager exists.
    static void Create();
    /// The manager, or null before Create.
    static CustomShaderManager* GetInstance();
    /// Gives up the manager's references to its programs and destroys it.
    static void Cleanup();

    /// Builds the four programs and adds them to the engine's program cache.
    void LoadShaders();

    const std::vector<engine::GLProgram*>& GetPrograms() const { return mvPrograms; }

    /// The built-in shape sources.
    static const char* GetShapeVertexSource(bool modelViewProjection);
    static const char* GetShapeFragmentSource();

private:
    CustomShaderManager() = default;
    ~CustomShaderManager();
    CustomShaderManager(const CustomShaderManager&) = delete;
    CustomShaderManager& operator=(const CustomShaderManager&) = delete;

    static CustomShaderManager* spInstance;
    std::vector<engine::GLProgram*> mvPrograms;
};
