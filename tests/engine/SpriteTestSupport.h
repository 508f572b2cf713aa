#pragma once
// Helpers of the sprite and resource tests: a renderer that records what it is given, and encoders
// for small PNG and JPEG pictures.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace spritetest {

class RecordingRenderer : public engine::Renderer {
public:
    void drawQuad(const engine::QuadCommand& command) override { quads.push_back(command); }
    void drawTriangles(const engine::TrianglesCommand&) override { ++triangleBatches; }

    std::vector<engine::QuadCommand> quads;
    int triangleBatches = 0;
};

/// `width` x `height` RGBA8 pixels, top row first, encoded as PNG.
std::vector<unsigned char> encodePng(int width, int height, const std::vector<uint8_t>& rgba);
/// `width` x `height` RGB8 pixels, top row first, encoded as JPEG at high quality.
std::vector<unsigned char> encodeJpeg(int width, int height, const std::vector<uint8_t>& rgb);
/// Pixels of one colour.
std::vector<uint8_t> solidPixels(int width, int height, std::initializer_list<uint8_t> pixel);

bool writeFile(const std::string& path, const std::vector<unsigned char>& bytes);

}  // namespace spritetest
