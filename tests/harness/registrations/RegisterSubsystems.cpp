// Linked into every test suite: the subsystems register with the base layers before any test
// runs, as start-up does, so a test that opens a popup or adds a bar without start-up finds it.

#include "core/startup/GameRegistrations.h"

namespace {
const bool kRegistered = (RegisterSubsystemsWithCore(), true);
}  // namespace
