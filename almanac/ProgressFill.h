#pragma once
// What the trophies and the badge pips share: a shape program set on a node, and the fill drawn
// over a silhouette, a bar-type timer of the same picture in one flat colour.

#include <string>

#include "engine/base/Types.h"

namespace engine {
class Node;
class ProgressTimer;
}  // namespace engine

namespace progressfill {

/// Does nothing without a program cache (tests that draw nothing).
void SetProgram(engine::Node* node, const char* program);
/// A flat fill of the frame at the percentage, growing from the midpoint along the rate, anchored
/// at its centre; null when the frame is missing.
engine::ProgressTimer* Create(const std::string& frame, const engine::Color3B& colour, const engine::Vec2& midpoint,
                              const engine::Vec2& rate, float percent);

}  // namespace progressfill
