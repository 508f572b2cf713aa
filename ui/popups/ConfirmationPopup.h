#pragma once
// The question-and-answer popup: popup types 20 (confirmation), 21 (in-app purchase), 22 (pass a
// barrier), 44 (picture share) and 49 (invitation result), and the payloads that request them.

#include <cstdint>
#include <functional>
#include <string>

#include "core/popups/PopupData.h"
#include "engine/base/Types.h"
#include "ui/popups/SRPopup.h"

class InAppDefinition;
class SRButton;
namespace engine {
class Label;
class Menu;
class MenuItem;
}  // namespace engine

class ConfirmationPopupData : public PopupData {
public:
    ConfirmationPopupData(std::string title, std::string text, std::function<void()> yes, std::function<void()> no,
                          std::string yesText, bool shadow, std::string noText)
        : msTitle(std::move(title)),
          msText(std::move(text)),
          msYesText(std::move(yesText)),
          mYesCallback(std::move(yes)),
          mNoCallback(std::move(no)),
          mbUsesShadow(shadow),
          msNoText(std::move(noText)) {}

    /// Empty for no title.
    std::string msTitle;
    std::string msText;
    /// Empty: the text of "t_yes".
    std::string msYesText;
    std::function<void()> mYesCallback;
    /// Empty: no second button at all.
    std::function<void()> mNoCallback;
    bool mbUsesShadow;
    /// Empty: the standard close button instead of a no button.
    std::string msNoText;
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

    /// Type 20, a question with a text.
    static ConfirmationPopup* create(SRScene* scene, const std::string& title, const std::string& text,
                                     const Callback& yes, const Callback& no, const std::string& yesText,
                                     const std::string& noText);
    /// Type 20 around a node of the caller's.
    static ConfirmationPopup* create(SRScene* scene, const std::string& title, engine::Node* content,
                                     const Callback& yes, const Callback& no, const std::string& yesText,
                                     const std::string& noText);
    /// Type 21, the result of a purchase.
    static ConfirmationPopup* createInAppConfirmation(SRScene* scene, const std::string& title, const std::string& text,
                                                      bool success, InAppDefinition* definition,
                                                      const Callback& callback, const std::string& buttonText);
    /// Type 22, passing a barrier for runes.
    static ConfirmationPopup* createPassBarrierConfirmation(SRScene* scene, const std::string& title,
                                                            const std::string& text, int price, const Callback& yes,
                                                            const Callback& no);
    /// Type 44, what a picture share holds, with a link to the terms.
    static ConfirmationPopup* createPictureShareConfirmation(SRScene* scene, const Callback& share,
                                                             const Callback& cancel);
    /// Type 49, the result of a friend invitation.
    static ConfirmationPopup* createInvitationConfirmation(SRScene* scene, bool success, const Callback& ok,
                                                           const Callback& other);

    bool init(const std::string& title, const std::string& text, const Callback& yes, const Callback& no,
              const std::string& yesText, const std::string& noText);
    bool init(const std::string& title, engine::Node* content, const Callback& yes, const Callback& no,
              const std::string& yesText, const std::string& noText);
    bool initInAppConfirmation(const std::string& title, const std::string& text, bool success,
                               InAppDefinition* definition, const Callback& callback, const std::string& buttonText);
    bool initPassBarrierConfirmation(const std::string& title, const std::string& text, int price, const Callback& yes,
                                     const Callback& no);
    bool initPictureShareConfirmation(const Callback& share, const Callback& cancel);
    bool initInvitationConfirmation(bool success, const Callback& ok, const Callback& other);

    static engine::Label* createYesButtonContents(const std::string& text);
    static engine::Label* createNoButtonContents();

    /// Opens the terms of service, when their address is a web address (http or https).
    void ShowToS();
    /// Whether an address may be handed to the system: http:// or https:// and more.
    static bool IsWebAddress(const std::string& url);
    /// The back key's way to close a purchase result: runs its button's callback; false for other
    /// types or without one.
    bool CloseConfirmationPopup();

    void SetInputEnabled(bool enabled) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    SRButton* GetYesButton() const { return mpYesButton; }
    SRButton* GetNoButton() const { return mpNoButton; }
    engine::Label* GetTitleLabel() const { return mpTitleLabel; }
    engine::Node* GetContent() const { return mpContent; }
    engine::Menu* GetMenu() const { return mpMenu; }
    engine::Node* GetBackground() const { return mpBackground; }
    engine::MenuItem* GetTermsLink() const { return mpTermsLink; }

    static inline const engine::Color3B kTextColor{98, 63, 41};
    static inline const engine::Color3B kTitleColor{243, 231, 217};
    static inline const engine::Color3B kLinkColor{0, 0, 238};

private:
    ConfirmationPopup(SRScene* scene, SRPopupType type) : SRPopup(scene, type) {}
    template <typename Init>
    static ConfirmationPopup* make(SRScene* scene, Init init);
    Callback Wrap(const Callback& callback);
    static engine::Label* CreateText(const std::string& text);
    /// The frame with its inner panel at the popup's size, which it sets.
    bool BuildFrame(float width, float height, bool withTitle);
    void AddTitle(const std::string& title);
    engine::Node* CreateSpeechLayout(bool invitation, bool success, const std::string& text);
    bool HasStoreCell() const;

    Callback mYesCallback;
    Callback mNoCallback;
    engine::Node* mpBackground = nullptr;
    SRButton* mpYesButton = nullptr;
    SRButton* mpNoButton = nullptr;
    engine::Label* mpTitleLabel = nullptr;
    engine::Node* mpContent = nullptr;
    engine::Menu* mpMenu = nullptr;
    engine::MenuItem* mpTermsLink = nullptr;
};
