#pragma once
// The id of a tile kind (0: none) and of an evolution line of kinds. Shared by the tile data, the
// board and everything that names tile kinds.

using PUZZLE_ID = int;
using PuzzleGroupID = int;
