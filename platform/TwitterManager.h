#pragma once
// Picture sharing to the short-message network. Until the platform bridges exist this desktop build has no such
// service: it reports itself unsupported.

class TwitterManager {
public:
    static TwitterManager* Create();
    /// Null before Create.
    static TwitterManager* GetInstance();
    static void Cleanup();

private:
    TwitterManager() = default;
    static TwitterManager* spInstance;
};
