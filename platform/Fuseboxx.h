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
    /// Forwards a custom SDK event with a value; custom event 2 carries an invitation's result.
    void RegisterCustomFuseboxxEvent(int, int) {}

private:
    Fuseboxx() = default;
    static Fuseboxx* spInstance;
};
