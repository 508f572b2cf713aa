/*
 * Builds a panel with a title ribbon, one text field and a Continue button, and applies what is
 * entered through the virtual UpdateName, which the kingdom and village classes implement
 * differently. The done key reaches UpdateName through editBoxReturn and leaves the popup open,
 * while Continue goes through CloseCallback, which also removes the popup and runs OnClose. The
 * flag mbEditingBegan ties the parts together: it decides whether an empty field disables Continue
 * and whether closing reports to analytics. msPlaceholderText is filled once in init and reused
 * afterwards, so the hint and the name stored from it agree.
 */
#include "ui/popups/EnterNamePopup.h"

#include "core/events/ActionIntBoolData.h"
#include "core/events/VRNEventDisplayDialog.h"
#include "core/events/VRNEventManager.h"
#include "core/helpers/StringHelper.h"
#include "core/localisation/LocalisationManager.h"
#include "data/Config.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "profile/Profile.h"
#include "ui/SRButton.h"
#include "ui/SRGUIBackground.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"
#include "ui/popups/EnterKingdomNamePopup.h"
#include "ui/popups/EnterVillageNamePopup.h"
#include "ui/popups/PopupFrame.h"

namespace {
// Less the inset on both sides, this leaves a background of 360 by 218. The field, strip and
// button are placed in that inner space, not in the panel's.
const engine::Size kPanelSize(402.f, 260.f);
constexpr float kPanelInset = 21.f;
constexpr float kFieldY = 100.f;
constexpr float kFieldHeight = 50.f;
constexpr float kEditBoxWidth = 352.f;
constexpr float kContinueY = 52.f;
constexpr float kTitleMargin = 6.f;
constexpr int kKingdomNameRefusedDialog = 163;
constexpr int kVillageNameRefusedDialog = 164;
const engine::Color3B kFieldTextColor(128, 85, 42);
const engine::Color3B kPlaceholderColor(188, 168, 134);

std::string Trimmed(std::string text) { return StringHelper::Trim(text); }

void SendRefusedDialog(int dialogId) {
    Config* config = Config::GetInstance();
    sendEvent(new VRNEventDisplayDialog(config ? config->GetDialogDefinition(dialogId) : nullptr, -1,
                                        std::function<void()>(), std::function<void()>()));
}

// The length limit is for what the player types: a name the popup offers (the stored one, the
// suggested one) goes into the field whole, else Continue would store it cut.
void SetWholeText(engine::EditBox* editBox, const std::string& text) {
    // The order matters: the limit has to be off while the text goes in, and the old value is put
    // back so that typing is limited again.
    const int maxLength = editBox->getMaxLength();
    editBox->setMaxLength(0);
    editBox->setText(text);
    editBox->setMaxLength(maxLength);
}

// Without a Config no name counts as banned.
bool IsBanned(const std::string& name) {
    Config* config = Config::GetInstance();
    return config && config->IsWordBannedInCurrentLanguage(name);
}
}  // namespace

// ---- the shared popup ---------------------------------------------------------------------------------

bool EnterNamePopup::init() {
    // The header, placeholder and stored name come from virtual methods of the derived class, so
    // this has to run after construction, as both create methods do.
    if (!SRPopup::init()) return false;
    mpPanel = popupframe::CreateFrame(kPanelSize);
    if (!mpPanel) return false;
    addChild(mpPanel, -5);
    setContentSize(mpPanel->getContentSize());

    const engine::Size backgroundSize(kPanelSize.width - 2.f * kPanelInset, kPanelSize.height - 2.f * kPanelInset);
    mpPanelBackground = SRGUIBackground::create(backgroundSize, true);
    if (!mpPanelBackground) return false;
    mpPanelBackground->setPosition(kPanelInset, kPanelInset);
    mpPanel->addChild(mpPanelBackground, 1);

    mpHeaderLabel = popupframe::CreateText(GetHeader(), kFontConfigRegular30, engine::TextHAlignment::LEFT,
                                           engine::Color3B(255, 255, 255));
    if (mpHeaderLabel) {
        mpHeaderLabel->setAnchorPoint(0.5f, 0.5f);
        SRScaleBar* top = mpPanelBackground->GetTopRow();
        const engine::Size topSize = top->getContentSize();
        // The title keeps between the ribbon's two end pieces: a longer one is shrunk to fit.
        float ends = 2.f * kTitleMargin;
        // An end piece may be missing and then takes no room. If the margins and pieces add up to
        // 60 in a row 360 wide, a title 400 wide is scaled by 300 / 400 = 0.75; one of 300 or less
        // keeps its size.
        for (engine::Sprite* end : {top->GetLeft(), top->GetRight()})
            if (end) ends += end->getContentSize().width;
        const float width = mpHeaderLabel->getContentSize().width;
        if (width > topSize.width - ends && topSize.width > ends)
            mpHeaderLabel->setScale((topSize.width - ends) / width);
        mpHeaderLabel->setPosition(top->getPosition() + engine::Vec2(topSize.width / 2.f, topSize.height / 2.f));
        mpPanelBackground->addChild(mpHeaderLabel, 2);
    }

    SRScaleBar* strip = SRScaleBar::create("info_bg_07.png", "info_bg_08.png", "info_bg_09.png", backgroundSize.width);
    if (strip) {
        mpPanelBackground->addChild(strip, 1);
        const float height = strip->getContentSize().height;
        // Only the height is stretched, as the width was given on creation: a strip 40 high gets
        // 50 / 40 = 1.25. The check avoids dividing by zero.
        if (height > 0.f) strip->setScaleY(kFieldHeight / height);
        strip->setPosition(0.f, kFieldY);
    }

    const std::string realName = GetRealName();
    // The placeholder is fetched once and kept, because a village's is random and a second call
    // could return another name. It stays empty when there is a real name to show.
    msPlaceholderText = realName.empty() ? GetPlaceholderName() : std::string();

    auto* fieldBackground = SRScale9Node::create("info_bg_08.png", "info_bg_08.png", "", engine::Size(20.f, 20.f));
    if (fieldBackground)
        mpEditBox = engine::EditBox::create(engine::Size(kEditBoxWidth, kFieldHeight), fieldBackground);
    if (mpEditBox) {
        LocalisationManager* texts = LocalisationManager::GetInstance();
        // The field's size is font configuration 5 (bold 24): a name of the longest kind fits the
        // field whole, where the bold 30 it is created with runs past its ends.
        const FontConfig* font = texts ? &texts->GetFontConfig(kFontConfigBold24) : nullptr;
        if (font) mpEditBox->setFont(font->msFontName, static_cast<float>(font->miSize));
        mpEditBox->setAnchorPoint(0.f, 0.f);
        mpEditBox->setPosition(0.f, kFieldY);
        mpEditBox->setFontColor(kFieldTextColor);
        mpEditBox->setPlaceHolder(msPlaceholderText);
        mpEditBox->setPlaceholderFontColor(kPlaceholderColor);
        mpEditBox->setMaxLength(GetMaxLengthName());
        mpEditBox->setReturnType(engine::EditBox::KeyboardReturnType::DONE);
        // From here on text callbacks can arrive while the button does not exist yet;
        // UpdateContinueButton returns early in that case.
        mpEditBox->setDelegate(this);
        if (!realName.empty()) SetWholeText(mpEditBox, realName);
        mpPanelBackground->addChild(mpEditBox, 2);
    }

    mpMenu = engine::Menu::create();
    mpMenu->setAnchorPoint(0.f, 0.f);
    mpMenu->setPosition(0.f, 0.f);
    mpPanelBackground->addChild(mpMenu, 4);
    mpContinueButton = SRButton::create(
        kButtonBGColor5, "", popupframe::Text("sr_continue").c_str(),
        [this](engine::Ref* sender) { CloseCallback(sender); }, 0.f);
    if (!mpContinueButton) return false;
    mpMenu->addChild(mpContinueButton);
    mpContinueButton->setEnabled(false);
    mpContinueButton->setPosition(backgroundSize.width * 0.5f, kContinueY);
    // Turns the button on straight away, even over an empty field, because editing has not begun
    // and Continue can then take the placeholder.
    UpdateContinueButton();
    return true;
}

void EnterNamePopup::SetInputEnabled(bool enabled) {
    if (mpMenu) mpMenu->setEnabled(enabled);
}

void EnterNamePopup::UpdateContinueButton() {
    if (!mpEditBox || !mpContinueButton) return;
    // Blanks alone count as empty here, so "   " disables the button once editing has begun.
    // Before that an empty field is fine, since CloseCallback falls back to the placeholder.
    if (Trimmed(mpEditBox->getText()).empty() && mbEditingBegan) {
        mpContinueButton->SetNewBGColor(kButtonBGColor5);
        mpContinueButton->setEnabled(false);
    } else if (!mpContinueButton->isEnabled()) {
        mpContinueButton->SetNewBGColor(kButtonBGColor2);
        mpContinueButton->setEnabled(true);
    }
}

void EnterNamePopup::editBoxTextChanged(engine::EditBox*, const std::string&) { UpdateContinueButton(); }

void EnterNamePopup::editBoxEditingDidBegin(engine::EditBox* editBox) {
    // Stays set for the rest of the popup's life.
    mbEditingBegan = true;
    // With no real name the hint becomes actual text when editing starts, so the player can change
    // the suggestion instead of typing from nothing.
    if (GetRealName().empty() && editBox) SetWholeText(editBox, msPlaceholderText);
}

void EnterNamePopup::editBoxReturn(engine::EditBox* editBox) {
    UpdateContinueButton();
    // Passes the text as it stands, without the placeholder fallback of CloseCallback: an empty
    // field reaches UpdateName as an empty name.
    if (editBox) UpdateName(editBox->getText());
}

void EnterNamePopup::CloseCallback(engine::Ref*) {
    if (mpScene) {
        if (mpEditBox) {
            const std::string text = mpEditBox->getText();
            // An untouched field with only the hint showing is empty, so the suggested name is the
            // one that gets applied.
            UpdateName(text.empty() ? msPlaceholderText : text);
        }
        // The popup goes whatever UpdateName decided, so a refused name closes it too, with the
        // dialog already requested.
        SelfDestroy();
    }
    OnClose();
    // Opening the popup and pressing Continue without touching the field reports nothing. For a
    // village the call has no effect, as its override is empty.
    if (mbEditingBegan) SendEventToFlurry();
}

// ---- the kingdom ------------------------------------------------------------------------------------

EnterKingdomNamePopup* EnterKingdomNamePopup::create(SRScene* scene) {
    auto* popup = new EnterKingdomNamePopup(scene);
    if (!popup->init()) {
        // A popup whose init failed was not handed to the autorelease pool yet, so it is deleted
        // directly.
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

std::string EnterKingdomNamePopup::GetHeader() const { return popupframe::Text("enter_kingdom_name_h"); }
std::string EnterKingdomNamePopup::GetPlaceholderName() const { return popupframe::Text("DEFAULT_KINGDOM_NAME"); }
std::string EnterKingdomNamePopup::GetRealName() const {
    Profile* profile = Profile::GetInstance();
    return profile ? profile->GetKingdomName() : std::string();
}

void EnterKingdomNamePopup::UpdateName(const std::string& name) {
    // Trimming comes first so that the ban check and the profile see the same text. A blank name
    // is ignored: nothing is stored and no event is sent.
    const std::string trimmed = Trimmed(name);
    if (trimmed.empty()) return;
    if (IsBanned(trimmed)) {
        SendRefusedDialog(kKingdomNameRefusedDialog);
        // Puts the stored name back in place of the refused one.
        if (mpEditBox) SetWholeText(mpEditBox, GetRealName());
        return;
    }
    Profile* profile = Profile::GetInstance();
    if (!profile) return;
    profile->KingdomName = trimmed;
    // Saved when accepted: left to the next profile save, a name could be lost with the session.
    profile->SaveProfile();
    // There is no comparison with the old name, so pressing done and then Continue saves and sends
    // this twice.
    sendEvent(new VRNEvent("VRNEventType::kVRNEventKingdomNameChanged", kVRNEventKingdomNameChanged));
}

void EnterKingdomNamePopup::SendEventToFlurry() {
    if (!Fuseboxx::IsSupported()) return;
    const Profile* profile = Profile::GetInstance();
    Fuseboxx* analytics = Fuseboxx::GetInstance();
    if (!profile || !analytics) return;
    analytics->SendFuseboxxEvent(
        new FuseboxxEventKingdomNameChanged(profile->GetStartedVillagesCount(), profile->Level));
}

// ---- a village --------------------------------------------------------------------------------------

EnterVillageNamePopup* EnterVillageNamePopup::create(SRScene* scene, int villageId,
                                                     const std::function<void()>& onClose) {
    auto* popup = new EnterVillageNamePopup(scene, villageId, onClose);
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

std::string EnterVillageNamePopup::GetHeader() const { return popupframe::Text("enter_village_name_h"); }

std::string EnterVillageNamePopup::GetPlaceholderName() const {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    return texts ? texts->GetRandomPlaceholderVillageName() : std::string();
}

std::string EnterVillageNamePopup::GetRealName() const {
    Profile* profile = Profile::GetInstance();
    // The player's own name wins, then the default name configured for this village. Only when
    // both are missing is the result empty, which makes init ask for a random placeholder.
    const std::string stored = profile ? profile->GetVillageName(miVillageID) : std::string();
    if (!stored.empty()) return stored;
    Config* config = Config::GetInstance();
    const std::optional<std::string> key = config ? config->GetDefaultVillageNameKey(miVillageID) : std::nullopt;
    return key ? popupframe::Text(*key) : std::string();
}

void EnterVillageNamePopup::UpdateName(const std::string& name) {
    Profile* profile = Profile::GetInstance();
    if (!profile) return;
    // This is the profile's name alone, not GetRealName with its default. Accepting an offered
    // default therefore differs from an empty stored name and is saved as the player's.
    const std::string stored = profile->GetVillageName(miVillageID);
    if (IsBanned(name)) {
        SendRefusedDialog(kVillageNameRefusedDialog);
        if (mpEditBox) SetWholeText(mpEditBox, stored);
        return;
    }
    bool changed = false;
    if (name != stored) {
        profile->SetVillageName(miVillageID, name);
        profile->SaveProfile();
        changed = true;
    }
    // Sent for unchanged names as well, with the flag false. If "Oak" is stored and done is
    // pressed on "Elm", the event carries true; Continue right after finds "Elm" stored and sends
    // false.
    sendEvent(new VRNEvent("VRNEventType::kVRNEventVillageNameChanged", kVRNEventVillageNameChanged,
                           new ActionIntBoolData(miVillageID, changed)));
}

void EnterVillageNamePopup::OnClose() {
    // Reached through CloseCallback, so the done key does not run it. The callback may be empty.
    if (mCloseCallback) mCloseCallback();
}
