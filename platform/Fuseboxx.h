#pragma once
// The ads and analytics wrapper. Until the platform bridges exist this desktop build has no such service: it reports
// itself unsupported.

class Fuseboxx {
public:
    static Fuseboxx* Create();
    /// Null before Create.
    static Fuseboxx* GetInstance();
    static void Cleanup();

    static bool IsSupported() { return false; }
    bool HasReceivedNewConfig() const { return false; }
    void ConfigApplied() {}

private:
    Fuseboxx() = default;
    static Fuseboxx* spInstance;
};
