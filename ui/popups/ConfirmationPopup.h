#pragma once
// The question-and-answer popup: popup types 20 (confirmation), 21 (in-app purchase), 22 (pass a
// barrier), 44 (picture share) and 49 (invitation result), and the payloads that request them.

#include <cstdint>
#include <functional>
#include <string>

#include "core/popups/PopupData.h"
#include "ui/popups/SRPopup.h"

class InAppDefinition;

class ConfirmationPopupData : public PopupData {
public:
    ConfirmationPopupData(std::string title, std::string text, std::string confirmText, std::function<void()> confirm,
                          std::function<void()> cancel, bool shadow, std::string cancelText)
        : msTitle(std::move(title)),
          msText(std::move(text)),
          msConfirmText(std::move(confirmText)),
          mConfirmCallback(std::move(confirm)),
          mCancelCallback(std::move(cancel)),
          mbShadow(shadow),
          msCancelText(std::move(cancelText)) {}

    std::string msTitle;
    std::string msText;
    std::string msConfirmText;
    std::function<void()> mConfirmCallback;
    std::function<void()> mCancelCallback;
    bool mbShadow;
    std::string msCancelText;
};

class PassBarrierConfirmationPopupData : public PopupData {
public:
    PassBarrierConfirmationPopupData(std::string title, std::string text, int32_t price, std::function<void()> confirm,
                                     std::function<void()> cancel)
        : msTitle(std::move(title)),
          msText(std::move(text)),
          miRunePrice(price),
          mConfirmCallback(std::move(confirm)),
          mCancelCallback(std::move(cancel)) {}

    std::string msTitle;
    std::string msText;
    int32_t miRunePrice;
    std::function<void()> mConfirmCallback;
    std::function<void()> mCancelCallback;
};

class ConfirmationPopup : public SRPopup {
public:
    using Callback = std::function<void()>;

    static ConfirmationPopup* create(SRScene*, const std::string&, const std::string&, const Callback&, const Callback&,
                                     const std::string&, const std::string&) {
        return nullptr;
    }
    static ConfirmationPopup* createInAppConfirmation(SRScene*, const std::string&, const std::string&, bool,
                                                      InAppDefinition*, const Callback&, const std::string&) {
        return nullptr;
    }
    static ConfirmationPopup* createPassBarrierConfirmation(SRScene*, const std::string&, const std::string&, int,
                                                            const Callback&, const Callback&) {
        return nullptr;
    }
    static ConfirmationPopup* createPictureShareConfirmation(SRScene*, const Callback&, const Callback&) {
        return nullptr;
    }
    static ConfirmationPopup* createInvitationConfirmation(SRScene*, bool, const Callback&, const Callback&) {
        return nullptr;
    }

    /// The back key's way to close a purchase-result confirmation.
    void CloseConfirmationPopup() { SelfDestroy(); }
    void SetInputEnabled(bool) override {}

private:
    ConfirmationPopup(SRScene* scene, SRPopupType type) : SRPopup(scene, type) {}
};
