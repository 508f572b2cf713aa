#pragma once
// What the terms-of-service manager asks of its platform implementation.

#include <functional>
#include <string>

class ITerms {
public:
    virtual ~ITerms() = default;
    /// Whether the platform's service can be reached now (asked at each call).
    virtual bool IsSupported() const = 0;
    virtual void initialize() = 0;
    /// Runs the terms flow; the callback receives true for normal mode, false for child protection.
    virtual void showTerms(const std::function<void(bool)>& callback) = 0;
    /// The pop-up offer over the main menu.
    virtual void showPopOffer() = 0;
    virtual void hidePopOffer() = 0;
    /// The links of the legal documents; empty when the service names none.
    virtual std::string getURLForTOS() const = 0;
    virtual std::string getURLForPrivacyPolicy() const = 0;
    virtual std::string getURLForEULA() const = 0;
};
