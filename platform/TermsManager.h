#pragma once
// The terms-of-service service. Until the platform bridges exist this desktop build has no such service: it reports
// itself unsupported.

#include <functional>
#include <string>

class TermsManager {
public:
    static TermsManager* Create();
    /// Null before Create.
    static TermsManager* GetInstance();
    static void Cleanup();

    static bool IsSupported() { return false; }
    void initialize() {}
    /// Answers normal mode (true) at once: with no terms service there is nothing to accept.
    void showTerms(const std::function<void(bool)>& callback);
    std::string getURLForTOS() const { return std::string(); }
    /// The pop-up offer over the main menu; nothing while the service is unsupported.
    void showPopOffer() {}
    void hidePopOffer() {}

private:
    TermsManager() = default;
    static TermsManager* spInstance;
};
