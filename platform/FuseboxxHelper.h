#pragma once
// Maps scenes to ad zones for the ads and analytics wrapper. Until the platform bridges exist this desktop build has no
// such service: it reports itself unsupported.

class FuseboxxHelper {
public:
    static FuseboxxHelper* Create();
    /// Null before Create.
    static FuseboxxHelper* GetInstance();
    static void Cleanup();

private:
    FuseboxxHelper() = default;
    static FuseboxxHelper* spInstance;
};
