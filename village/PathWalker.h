#pragma once
// Walkers of the village paths. This build has no village yet: only the statics' teardown exists.

class PathWalker {
public:
    /// Releases what the walkers share (nothing until the village exists).
    static void cleanupStatics();
};
