#pragma once
// What the village's path movers (walkers, surfers, trail ships) share: their random draws, the
// moves of a job and the bounce they appear with.

#include <vector>

namespace engine {
class Action;
class FiniteTimeAction;
class Node;
}  // namespace engine

class MapPath;
struct MapPathEdge;

namespace movers {

/// A uniform fraction in [0, 1) from the C library's 48-bit generator.
float RandomFraction();
/// The generator's next 31-bit value.
long RandomValue();
/// One quadratic-Bezier move per edge from `firstEdge` to the last, each its length over `speed`.
std::vector<engine::FiniteTimeAction*> EdgeMoves(const MapPath& path, int firstEdge, float speed);
/// The edge's move at `speed` map points a second.
engine::FiniteTimeAction* EdgeMove(const MapPathEdge& edge, float speed);
/// Squashed at once, then five 0.1 s springs back to `scale`.
void RunAppearanceBounce(engine::Node* node, float scale);
/// Fast-forwards a freshly run action by `seconds`.
void Advance(engine::Action* action, float seconds);

}  // namespace movers
