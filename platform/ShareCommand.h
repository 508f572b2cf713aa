#pragma once
// Sharing of the running scene's screenshot. Until the platform bridges exist this desktop build has no such service:
// it reports itself unsupported.

class ShareCommand {
public:
    static ShareCommand* Create();
    /// Null before Create.
    static ShareCommand* GetInstance();
    static void Cleanup();

private:
    ShareCommand() = default;
    static ShareCommand* spInstance;
};
