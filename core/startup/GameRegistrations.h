#pragma once
// Hands the base layers what the subsystems above them give: every popup builder of the scene's
// popup table, the scene's HUD bars and the few services core/ and ui/ ask of the layers above.
// Start-up calls it before the first scene; a program that runs scenes without start-up (the test
// suites, the benchmarks) calls it before its first one. Calling it again changes nothing.

void RegisterSubsystemsWithCore();
