/*
 * Does nothing, as the walkers hold no shared state yet.
 */
#include "village/PathWalker.h"

void PathWalker::cleanupStatics() {}
