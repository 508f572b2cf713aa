#pragma once
// Picture sharing to the photo network. Until the platform bridges exist this desktop build has no such service: it
// reports itself unsupported.

class InstagramManager {
public:
    static InstagramManager* Create();
    /// Null before Create.
    static InstagramManager* GetInstance();
    static void Cleanup();

private:
    InstagramManager() = default;
    static InstagramManager* spInstance;
};
