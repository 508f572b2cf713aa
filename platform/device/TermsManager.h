#pragma once
// The terms-of-service service. It holds the platform's implementation behind `ITerms`, the Android
// one over the host layer's Java classes; while the engine holds no Java VM that one reports itself
// unsupported and answers as an unreachable host (nothing, empty links).

#include <functional>
#include <memory>
#include <string>

#include "platform/device/ITerms.h"

class TermsManager {
public:
    static TermsManager* Create();
    /// Null before Create.
    static TermsManager* GetInstance();
    static void Cleanup();

    /// True when the manager exists and its implementation reports itself usable.
    static bool IsSupported();
    /// Takes ownership; null removes the implementation.
    void SetImplementation(ITerms* implementation) { mpImplementation.reset(implementation); }

    void initialize();
    /// Without an implementation it answers normal mode (true) at once: there is nothing to accept.
    void showTerms(const std::function<void(bool)>& callback);
    /// The legal documents' links; empty without an implementation.
    std::string getURLForTOS() const;
    std::string getURLForPrivacyPolicy() const;
    std::string getURLForEULA() const;
    /// The pop-up offer over the main menu; nothing without an implementation.
    void showPopOffer();
    void hidePopOffer();

private:
    TermsManager() = default;
    static TermsManager* spInstance;
    std::unique_ptr<ITerms> mpImplementation;
};
