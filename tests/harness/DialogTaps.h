#pragma once
// A player answering dialogs: each dialog part the scene shows is tapped away once it has come in.

class SRScene;

namespace testsupport {

class EngineHarness;

/// Taps away the dialog parts the scene shows, one after another, until none comes (at most
/// `most`); the number tapped.
int answerDialogs(EngineHarness& harness, SRScene* scene, int most = 20);

}  // namespace testsupport
