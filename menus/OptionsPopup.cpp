/*
 * Builds and runs a book-styled popup whose panel, close button and back button stay in place
 * while the page in the middle is swapped. A fill method creates a page from the current settings
 * and sign-in state and returns it unattached; init() attaches the first one and SwitchTo() the
 * later ones, after ClearContent() has dropped the previous page and the pointers into it.
 * Anything that changes the language or an account therefore ends by building the page again
 * rather than patching labels. Sign-in and storage answers arrive later, so they find the popup by
 * serial number instead of holding a pointer to it. The storage switch also turns input off and
 * shares an "answered" flag between its two answers and HandleEvent().
 */
#include "menus/OptionsPopup.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/helpers/DebugHelper.h"
#include "core/localisation/LocalisationManager.h"
#include "core/scene/SRScene.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "menus/OptionsControls.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "platform/device/TermsManager.h"
#include "platform/social/LoginToFacebookPopup.h"
#include "platform/social/LoginToPlayGamesPopup.h"
#include "platform/social/SocialManager.h"
#include "profile/CloudSaveManager.h"
#include "profile/Settings.h"
#include "ui/SRButton.h"
#include "ui/SRScale9Node.h"
#include "ui/VRNToggle.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/PopupFrame.h"

namespace {

constexpr const char* kTag = "OptionsPopup";
// 417.5, the x of the headers, the legal text and most of the page buttons.
constexpr float kCentreX = OptionsPopup::kWidth * 0.5f;
constexpr int kPageDots = 81;
// Inside the book's side edges.
constexpr float kDotsWidth = OptionsPopup::kWidth - 2.f * 60.f;
// These three orders belong to different parents: the page is a child of the popup, the page menu
// a child of the page, and the top menu a child of the panel. Each value counts only among its own
// siblings.
constexpr int kPageZOrder = 1;
constexpr int kPageMenuZOrder = 4;
constexpr int kTopMenuZOrder = 6;
constexpr float kDecorationGap = 8.f;
constexpr float kLegalTextGap = 20.f;
constexpr int kLegalTextWidth = 700;
constexpr float kBackButtonX = 54.f;
constexpr float kBackButtonFromTop = 40.8f;
constexpr float kToggleX = 118.f;
constexpr float kFirstNotificationY = 355.f;
constexpr float kNotificationStep = 45.f;
constexpr float kCloudToggleY = 65.f;
// 0.68 * 835 = 567.8, which leaves the left part of the row to the cloud toggle at x 118 and its
// label.
constexpr float kSignOutX = 0.68f * OptionsPopup::kWidth;
constexpr float kPrivacyPadding = 20.f;

// Starts at 1, so 0, the default of miSerial, is never handed out first. A serial tells two popups
// apart even when a later one is allocated at the address of an earlier one.
uint64_t sNextSerial = 1;

}  // namespace

// Input starts as disabled so that SetInputEnabled(true) at the end of init() counts as a change;
// with true here, its equality check would return before touching the menus.
OptionsPopup::OptionsPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeOptions), miSerial(sNextSerial++) {
    mbInputEnabled = false;
}

// A popup whose init() fails has not entered the autorelease pool yet, so it is deleted directly,
// and the destructor must cope with a half-built object. On success the pool holds the reference,
// and the caller has to add or retain the popup to keep it.
OptionsPopup* OptionsPopup::create(SRScene* scene) {
    auto* popup = new OptionsPopup(scene);
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

OptionsPopup::~OptionsPopup() {
    // Slider levels, notification answers and the language are kept until here.
    optionscontrols::SaveSettings();
    // This pointer is about to dangle, so the social manager must not keep it as a callback key.
    if (SocialManager* social = SocialManager::GetInstance()) social->removeAuthenticationCallback(this);
}

// Deferred answers call this instead of capturing the popup. It walks the running scene's stack,
// passes over other popup types with the cast and compares serials. A popup that was closed, or
// that sits on a scene which is not running, yields null, and the answer then leaves the page
// alone.
OptionsPopup* OptionsPopup::FindAlive(uint64_t serial) {
    SRScene* scene = SRScene::GetRunningSRScene();
    if (!scene) return nullptr;
    for (SRPopup* popup : scene->GetPopupStack()) {
        auto* options = dynamic_cast<OptionsPopup*>(popup);
        if (options && options->miSerial == serial) return options;
    }
    return nullptr;
}

// The order matters: the back button must exist before the first page is filled, because the fill
// method sets its visibility, and input is enabled last, when both menus are there to receive it.
// Any false return leaves a partial popup for create() to delete.
bool OptionsPopup::init() {
    if (!SRPopup::init()) return false;
    const engine::Size size(kWidth, kHeight);
    setContentSize(size);

    SRScale9Node* panel = SRScale9Node::create("gui_book_01.png", "gui_book_05.png", "gui_book_06.png",
                                               "gui_book_02.png", "gui_book_12.png", "gui_book_09.png", size);
    if (!panel) return false;
    // Anchoring the panel, and the top menu inside it, at the lower left corner makes their
    // coordinates equal the popup's, so the back button can be placed from kWidth and kHeight.
    panel->setAnchorPoint(0.f, 0.f);
    panel->setPosition(0.f, 0.f);
    addChild(panel, 0);

    mpTopMenu = engine::Menu::create();
    if (!mpTopMenu) return false;
    mpTopMenu->setAnchorPoint(0.f, 0.f);
    mpTopMenu->setPosition(0.f, 0.f);
    panel->addChild(mpTopMenu, kTopMenuZOrder);

    SRButton* close = CreateStandardCloseButton();
    if (!close) return false;
    // Capturing this directly fits here, as the callback comes from a control inside the popup's
    // own node tree, unlike the answers of other popups.
    close->SetCallback([this](engine::Ref*) { CloseCallback(); });
    mpTopMenu->addChild(close);

    // Both states use the same frame, so the pressed picture does not differ from the normal one.
    engine::Sprite* normal = engine::Sprite::createWithSpriteFrameName("topbar_back_btn.png");
    engine::Sprite* pressed = engine::Sprite::createWithSpriteFrameName("topbar_back_btn.png");
    if (!normal || !pressed) return false;
    mpBackButton = engine::MenuItemSprite::create(normal, pressed, [this](engine::Ref*) { BackCallback(); });
    if (!mpBackButton) return false;
    // y = 590 - 40.8 = 549.2, measured from the lower edge. The button stays hidden until a page
    // other than the start page is shown.
    mpBackButton->setPosition(kBackButtonX, kHeight - kBackButtonFromTop);
    mpBackButton->setVisible(false);
    mpTopMenu->addChild(mpBackButton);

    mpCurrentPage = FillWithStartContent();
    if (!mpCurrentPage) return false;
    addChild(mpCurrentPage, kPageZOrder);

    // Registers nothing at present: the one event this popup listens to is registered by
    // CloudToggleCallback() and dropped again in HandleEvent().
    RegisterEvents();
    SetInputEnabled(true);
    return true;
}

void OptionsPopup::ShowPopup(float duration) { SRPopup::ShowPopup(duration); }

void OptionsPopup::HidePopup(float duration, bool destroy) { SRPopup::HidePopup(duration, destroy); }

// Switches both menus together and returns early when nothing changes. A page menu created between
// two calls is not reached from here, so CreatePage() copies the current state into it. Either
// menu may be null, as the page menu is after ClearContent().
void OptionsPopup::SetInputEnabled(bool enabled) {
    if (enabled == mbInputEnabled) return;
    if (mpTopMenu) mpTopMenu->setEnabled(enabled);
    if (mpPageMenu) mpPageMenu->setEnabled(enabled);
    mbInputEnabled = enabled;
}

// Notices a storage confirmation that disappears without a yes or no. A null mpStorageAnswered
// means no question is pending. The result is false on every path, whether or not the event was
// used here.
bool OptionsPopup::HandleEvent(const VRNEvent* event) {
    // Listened to only while the storage question is out.
    if (!event || event->GetType() != kVRNEventPopupDestroyed || !mpStorageAnswered) return false;
    auto* data = event->GetDataAs<VRNEventData<SRPopup*>>();
    // Destruction of other popup types is ignored and the watch stays on until a confirmation
    // goes.
    if (!data || !data->value || data->value->mePopupType != kSRPopupTypeConfirmation) return false;
    // False here means neither answer ran, so the toggle is put back and input restored. After a
    // yes the flag is already true: the toggle keeps its new position and input stays off. After a
    // no the cancel answer has done the restoring itself.
    if (!*mpStorageAnswered) {
        *mpStorageAnswered = true;
        RestoreAfterCancelledSwitch(mbStorageWasCloud);
        engine::log(kTag, engine::LogLevel::Info, "cloud toggling cancelled!");
    }
    // Ends the watch in both cases. The answers hold their own shares of the flag, so dropping
    // this one does not invalidate theirs.
    mpStorageAnswered.reset();
    unregisterListener(this, kVRNEventPopupDestroyed);
    return false;
}

void OptionsPopup::RegisterEvents() {}

// ---- pages --------------------------------------------------------------------------------------

engine::Node* OptionsPopup::CreatePage() {
    // Also sets mpPageMenu, which AddButton() and AddCloudToggle() use without being given it.
    // Each fill method must therefore call this before adding any control.
    engine::Node* page = engine::Node::create();
    mpPageMenu = engine::Menu::create();
    if (!page || !mpPageMenu) return nullptr;
    page->setContentSize(engine::Size(kWidth, kHeight));
    page->setAnchorPoint(0.5f, 0.5f);
    // A centre anchor at (417.5, 295) with a size of 835 x 590 puts the page's lower left corner
    // on the popup's origin, which is why positions need no conversion.
    page->setPosition(kWidth * 0.5f, kHeight * 0.5f);
    mpPageMenu->setAnchorPoint(0.f, 0.f);
    mpPageMenu->setPosition(0.f, 0.f);
    // A page built while the popup is disabled (a sign-in answer) follows the popup's state.
    mpPageMenu->setEnabled(mbInputEnabled);
    page->addChild(mpPageMenu, kPageMenuZOrder);
    return page;
}

// Treats the header's position as its centre, so the header must be anchored there. For a header
// 200 wide at x 417.5, the left ornament ends at 417.5 - 108 = 309.5 and the right one begins at
// 525.5. If a sprite cannot be made, that side is left out.
void OptionsPopup::AddDecorationsToNode(engine::Node* header, engine::Node* page) {
    if (!header || !page) return;
    const float halfWidth = header->getContentSize().width * 0.5f;
    const engine::Vec2 centre = header->getPosition();
    if (engine::Sprite* left = engine::Sprite::createWithSpriteFrameName("text_decoration.png")) {
        left->setAnchorPoint(1.f, 0.5f);
        left->setPosition(centre.x - (halfWidth + kDecorationGap), centre.y);
        page->addChild(left);
    }
    if (engine::Sprite* right = engine::Sprite::createWithSpriteFrameName("text_decoration.png")) {
        // The same frame serves both sides, mirrored here so that the two ornaments face each
        // other.
        right->setFlippedX(true);
        right->setAnchorPoint(0.f, 0.5f);
        right->setPosition(centre.x + halfWidth + kDecorationGap, centre.y);
        page->addChild(right);
    }
}

// Returns the header so that further text can be placed under it. Null means nothing was added; a
// missing dotted line or ornament does not make the call fail.
engine::Label* OptionsPopup::AddHeader(engine::Node* page, const std::string& text, const engine::Vec2& position) {
    engine::Label* header = optionscontrols::CreateHeader(text, position);
    if (!header) return nullptr;
    page->addChild(header);
    if (engine::Label* line = optionscontrols::CreateDottedLine(header, kCentreX, kPageDots, kDotsWidth))
        page->addChild(line);
    AddDecorationsToNode(header, page);
    return header;
}

// Accepts the null that a failed AddHeader() returns and then adds nothing. The distance is taken
// from the header's lower edge: a header at y 545 with a height of 40 gives 545 - 20 = 525, so the
// text starts at 505.
engine::Label* OptionsPopup::AddLegalText(engine::Node* page, const engine::Label* header) {
    if (!header) return nullptr;
    engine::Label* text =
        popupframe::CreateText(popupframe::Text("ov_text"), kFontConfigRegular20, engine::TextHAlignment::CENTER,
                               optionscontrols::kTextColor, kLegalTextWidth);
    if (!text) return nullptr;
    const float lineY = header->getPositionY() - header->getContentSize().height * 0.5f;
    // With the top edge as anchor, a longer translation grows downwards and cannot run up into the
    // header.
    text->setAnchorPoint(0.5f, 1.f);
    text->setPosition(kCentreX, lineY - kLegalTextGap);
    page->addChild(text);
    return text;
}

// Needs the menu made by CreatePage(). The member pointer is wrapped in a lambda so that one
// helper can serve every handler. The button belongs to the page menu and goes with the page; a
// null result simply leaves its place empty.
SRButton* OptionsPopup::AddButton(int color, const std::string& text, float width, const engine::Vec2& position,
                                  void (OptionsPopup::*handler)()) {
    SRButton* button = SRButton::create(
        static_cast<ButtonBGColor>(color), "", text.c_str(), [this, handler](engine::Ref*) { (this->*handler)(); },
        width);
    if (!button) return nullptr;
    button->setAnchorPoint(0.5f, 0.5f);
    button->setPosition(position);
    mpPageMenu->addChild(button);
    return button;
}

std::string OptionsPopup::FormatVersionText(const std::string& version) {
    // A longer version name is cut rather than written past the buffer.
    char text[kVersionBufferSize];
    // snprintf ends the text with a null within the given size. The fixed part takes 16 of the 127
    // usable characters, so up to 111 characters of the version are kept.
    std::snprintf(text, sizeof text, "Stonerill 2 ver %s", version.c_str());
    return text;
}

engine::Node* OptionsPopup::FillWithStartContent() {
    engine::Node* page = CreatePage();
    if (!page) return nullptr;
    // Kept because the legal text hangs below this header; the audio header needs no such
    // reference.
    engine::Label* version =
        AddHeader(page, FormatVersionText(DebugHelper::getVersionWithoutBuildString()), engine::Vec2(kCentreX, 545.f));
    AddHeader(page, popupframe::Text("mm_audio"), engine::Vec2(kCentreX, 182.f));
    AddLegalText(page, version);

    AddButton(kButtonBGColor2, popupframe::Text("mm_options"), kButtonWidth, engine::Vec2(kCentreX, 390.f),
              &OptionsPopup::OptionsCallback);
    AddButton(kButtonBGColor2, popupframe::Text("mm_privacy"), kButtonWidth, engine::Vec2(kCentreX, 318.f),
              &OptionsPopup::PrivacyCallback);
    // The label reflects the sign-in state at the time of building, so FacebookCallback() has to
    // rebuild the page after a change. Without Facebook support the slot at y 246 stays empty and
    // nothing else moves.
    if (SocialManager::IsFacebookSupported()) {
        const char* key = SocialManager::isFacebookAuthenticated() ? "mm_fb_logout" : "mm_fb_login";
        AddButton(kButtonBGColor6, popupframe::Text(key), kButtonWidth, engine::Vec2(kCentreX, 246.f),
                  &OptionsPopup::FacebookCallback);
    }

    const optionscontrols::SoundControls sound = optionscontrols::AddSoundControls(
        this, page, mpPageMenu, engine::Vec2(325.f, 118.f), engine::Vec2(325.f, 48.f));
    // The music slider stands for the whole group: without it the page is given up and null goes
    // back to init() or SwitchTo().
    if (!sound.mpMusicSlider) return nullptr;
    // These four point at controls the page owns. They are valid only until ClearContent(), which
    // resets them.
    mpSoundSlider = sound.mpSoundSlider;
    mpMusicSlider = sound.mpMusicSlider;
    mpSoundButton = sound.mpSoundButton;
    mpMusicButton = sound.mpMusicButton;
    if (mpBackButton) mpBackButton->setVisible(false);
    return page;
}

// The toggle starts on when the selected storage is 2, the same test CloudToggleCallback() uses
// for cloud storage; missing settings show it as off. The pointer is kept so that a cancelled
// switch can set the toggle back.
void OptionsPopup::AddCloudToggle(engine::Node* page, const std::string& labelKey) {
    const Settings* settings = Settings::GetInstance();
    mpCloudToggle = optionscontrols::CreateCheckToggle(settings && settings->meSelectedSaveStorage == 2,
                                                       [this](engine::Ref*) { CloudToggleCallback(); });
    if (!mpCloudToggle) return;
    mpCloudToggle->setPosition(kToggleX, kCloudToggleY);
    mpPageMenu->addChild(mpCloudToggle);
    if (engine::Label* label =
            optionscontrols::CreateToggleLabel(popupframe::Text(labelKey), kFontConfigRegular20, mpCloudToggle))
        page->addChild(label);
}

std::string OptionsPopup::GetLanguageNameKey(int language) {
    // The position in the list is the language number, so 3 gives "mm_ko", while -1 and 10 are
    // rejected below. A new language needs its entry in the matching place: too short a list would
    // be filled up with null pointers, from which no std::string can be built.
    static const char* const kKeys[kLanguageCount] = {"mm_en",      "mm_de",      "mm_pl", "mm_ko", "mm_fr",
                                                      "mm_zh_hans", "mm_zh_hant", "mm_ru", "mm_es", "mm_it"};
    if (language < 0 || language >= kLanguageCount) return std::string();
    return kKeys[language];
}

engine::Node* OptionsPopup::FillWithOptionsContent() {
    engine::Node* page = CreatePage();
    if (!page) return nullptr;
    AddHeader(page, popupframe::Text("mm_language"), engine::Vec2(kCentreX, 545.f));
    AddHeader(page, popupframe::Text("mm_notifications"), engine::Vec2(kCentreX, 406.f));

    // This section and the Play Games one below share the same place, header at y 140 and toggle
    // at y 65. The last condition keeps them from being drawn over each other.
    const CloudSaveManager* store = CloudSaveManager::GetInstance();
    if (CloudSaveManager::IsCloudSupported() && store && store->isCloudAuthenticated() &&
        !SocialManager::IsPlayGamesSupported()) {
        AddHeader(page, popupframe::Text("mm_icloud"), engine::Vec2(kCentreX, 140.f));
        AddCloudToggle(page, "mm_icloud");
    }
    if (SocialManager::IsPlayGamesSupported()) {
        AddHeader(page, popupframe::Text("gpgs_googleplaygames"), engine::Vec2(kCentreX, 140.f));
        // Signed in, the row holds the cloud toggle and a sign-out button to its right. Signed
        // out, there is no toggle and mpCloudToggle stays null, with a single sign-in button in
        // the centre.
        if (SocialManager::isPlayGamesAuthenticated()) {
            AddCloudToggle(page, "gpgs_cloudsave");
            AddButton(kButtonBGColor4, popupframe::Text("gpgs_signout"), kButtonWidth,
                      engine::Vec2(kSignOutX, kCloudToggleY), &OptionsPopup::PlayGamesCallback);
        } else {
            AddButton(kButtonBGColor4, popupframe::Text("gpgs_signin"), kButtonWidth,
                      engine::Vec2(kWidth * 0.5f, kCloudToggleY), &OptionsPopup::PlayGamesCallback);
        }
    }

    const LocalisationManager* texts = LocalisationManager::GetInstance();
    // Without a localisation manager the number is -1, the key comes back empty and the button is
    // shown without text instead of looking up an empty key.
    const std::string nameKey = GetLanguageNameKey(texts ? static_cast<int>(texts->GetCurrentLanguage()) : -1);
    AddButton(kButtonBGColor2, nameKey.empty() ? std::string() : popupframe::Text(nameKey), kButtonWidth,
              engine::Vec2(kCentreX, 470.f), &OptionsPopup::LangCallback);

    // Plain functions, not member pointers: gcc's sanitiser builds mistake a call through a member
    // pointer for a read of an uninitialised temporary.
    using Handler = void (*)(OptionsPopup&);
    static constexpr Handler kHandlers[optionscontrols::kNotificationCount] = {
        [](OptionsPopup& owner) { owner.onNotification1Clicked(); },
        [](OptionsPopup& owner) { owner.onNotification2Clicked(); },
        [](OptionsPopup& owner) { owner.onNotification3Clicked(); },
        [](OptionsPopup& owner) { owner.onNotification4Clicked(); },
        [](OptionsPopup& owner) { owner.onNotification5Clicked(); }};
    VRNToggle* toggles[optionscontrols::kNotificationCount];
    // Failing to build the toggles abandons the whole page, whereas a header or button that cannot
    // be made is just left out.
    if (!optionscontrols::AddNotificationToggles(
            page, mpPageMenu, kToggleX, kFirstNotificationY, kNotificationStep, kFontConfigRegular20,
            [this](int index) {
                // Notifications are numbered from 1 and the table from 0, so index 5 calls
                // kHandlers[4]. An index of 0 or 6 is ignored rather than read outside the table.
                if (index >= 1 && index <= optionscontrols::kNotificationCount) kHandlers[index - 1](*this);
            },
            toggles))
        return nullptr;
    if (mpBackButton) mpBackButton->setVisible(true);
    return page;
}

// A label no wider than 365 gets the standard width without padding; a wider one gets 20 more. So
// 300 gives 365, 365 gives 365 and 400 gives 420. The exact float comparison is sound because
// max() returns one of its two arguments unchanged.
float OptionsPopup::GetPrivacyButtonWidth(float widestLabel) {
    const float width = std::max(widestLabel, kButtonWidth);
    return width == kButtonWidth ? width : width + kPrivacyPadding;
}

engine::Node* OptionsPopup::FillWithPrivacyContent() {
    engine::Node* page = CreatePage();
    if (!page) return nullptr;
    engine::Label* header = AddHeader(page, popupframe::Text("mm_privacy"), engine::Vec2(kCentreX, 545.f));
    AddLegalText(page, header);

    // The order is tied to the three AddButton() calls below, which pair each key with its handler
    // by index.
    static const char* const kKeys[3] = {"ov_eula_button", "ov_pp_button", "ov_tos_button"};
    float widest = 0.f;
    // The labels made here serve only for measuring and are not added to the page. All three
    // buttons take the width of the widest, so they stay equal in every language. Without a
    // manager the measure stays 0 and the standard width results.
    if (LocalisationManager* texts = LocalisationManager::GetInstance()) {
        for (const char* key : kKeys) {
            if (engine::Label* label = texts->CreateLabel(texts->GetValue(key), kFontConfigBold30))
                widest = std::max(widest, label->getContentSize().width);
        }
    }
    const float width = GetPrivacyButtonWidth(widest);
    AddButton(kButtonBGColor2, popupframe::Text(kKeys[0]), width, engine::Vec2(kCentreX, 390.f),
              &OptionsPopup::EulaCallback);
    AddButton(kButtonBGColor2, popupframe::Text(kKeys[1]), width, engine::Vec2(kCentreX, 318.f),
              &OptionsPopup::PolicyCallback);
    AddButton(kButtonBGColor2, popupframe::Text(kKeys[2]), width, engine::Vec2(kCentreX, 246.f),
              &OptionsPopup::TosCallback);
    if (mpBackButton) mpBackButton->setVisible(true);
    return page;
}

// The pointers into the page are reset before the page is removed, so nothing that runs during the
// removal can reach a dying control through them. The top menu and the back button are not part of
// the page and remain. Calling this with no page is harmless.
void OptionsPopup::ClearContent() {
    mpMusicButton = nullptr;
    mpSoundButton = nullptr;
    mpMusicSlider = nullptr;
    mpSoundSlider = nullptr;
    mpCloudToggle = nullptr;
    mpPageMenu = nullptr;
    if (mpCurrentPage) mpCurrentPage->removeFromParentAndCleanup(true);
    mpCurrentPage = nullptr;
}

// Clearing must come first, because the fill methods store the new page's menu and controls in the
// same members; clearing afterwards would wipe them and remove the wrong page. If the fill method
// returns null, the popup stays open without a page, and its close button still works.
void OptionsPopup::SwitchTo(engine::Node* (OptionsPopup::*fill)()) {
    ClearContent();
    mpCurrentPage = (this->*fill)();
    if (mpCurrentPage) addChild(mpCurrentPage, kPageZOrder);
}

void OptionsPopup::OptionsCallback() { SwitchTo(&OptionsPopup::FillWithOptionsContent); }

void OptionsPopup::PrivacyCallback() { SwitchTo(&OptionsPopup::FillWithPrivacyContent); }

// Keeps no history: the options and privacy pages are both opened from the start page, so going
// back leads there.
void OptionsPopup::BackCallback() { SwitchTo(&OptionsPopup::FillWithStartContent); }

void OptionsPopup::CloseCallback() {
    // Closing goes through the scene, by popup type, and not by destroying this object directly.
    if (mpScene) mpScene->TryToDestroyPopup(kSRPopupTypeOptions);
}

// ---- handlers -----------------------------------------------------------------------------------

void OptionsPopup::SliderMusicChanged(engine::Ref* sender, engine::Control::EventType) {
    // In these four handlers true selects music and false selects sound effects, and the slider
    // and mute button must be passed as the matching pair. The event type is not looked at, so
    // every slider event is handled alike.
    if (sender) optionscontrols::SliderChanged(true, mpMusicSlider, mpMusicButton);
}

void OptionsPopup::SliderSoundChanged(engine::Ref* sender, engine::Control::EventType) {
    if (sender) optionscontrols::SliderChanged(false, mpSoundSlider, mpSoundButton);
}

void OptionsPopup::ToggleMusicCallback(engine::Ref*) {
    optionscontrols::ToggleMute(true, mpMusicSlider, mpMusicButton);
}

void OptionsPopup::ToggleSfxCallback(engine::Ref*) { optionscontrols::ToggleMute(false, mpSoundSlider, mpSoundButton); }

// The five handlers pass on the number from 1 to 5 that the table in FillWithOptionsContent()
// dispatches by.
void OptionsPopup::onNotification1Clicked() { optionscontrols::FlipNotificationAnswer(1); }
void OptionsPopup::onNotification2Clicked() { optionscontrols::FlipNotificationAnswer(2); }
void OptionsPopup::onNotification3Clicked() { optionscontrols::FlipNotificationAnswer(3); }
void OptionsPopup::onNotification4Clicked() { optionscontrols::FlipNotificationAnswer(4); }
void OptionsPopup::onNotification5Clicked() { optionscontrols::FlipNotificationAnswer(5); }

// Steps to the next language on each press. The language has to change before the page is rebuilt,
// since the texts are fetched while the page is being filled.
void OptionsPopup::LangCallback() {
    if (LocalisationManager* texts = LocalisationManager::GetInstance())
        texts->ChangeLanguage(texts->GetNextLanguage());
    SwitchTo(&OptionsPopup::FillWithOptionsContent);
}

// Makes the result and cancel functions for a sign-in popup. They capture the serial and a copy of
// the service name, not this, because they may run after the popup has gone. A result rebuilds the
// page whether the sign-in succeeded or not; a cancel only writes a log line.
std::pair<std::function<void(bool)>, std::function<void()>> OptionsPopup::SignInAnswers(
    const char* service, engine::Node* (OptionsPopup::*fill)()) const {
    const uint64_t serial = miSerial;
    const std::string name = service;
    auto result = [serial, name, fill](bool success) {
        engine::log(kTag, engine::LogLevel::Info, "OptionsPopup - %s login finished. success=%d", name.c_str(),
                    success ? 1 : 0);
        if (OptionsPopup* popup = FindAlive(serial)) {
            popup->SwitchTo(fill);
            // If input was off, the new page's menu was created disabled, and this call enables it
            // along with the top menu.
            popup->SetInputEnabled(true);
        }
    };
    auto cancel = [name] {
        engine::log(kTag, engine::LogLevel::Info, "OptionsPopup - %s login canceled.", name.c_str());
    };
    return {result, cancel};
}

// Signing out happens at once, without a question, and the rebuilt start page then shows the login
// label. Signing in opens a separate popup, and the page changes only when its result arrives.
void OptionsPopup::FacebookCallback() {
    SocialManager* social = SocialManager::GetInstance();
    if (SocialManager::isFacebookAuthenticated()) {
        if (social) social->deauthenticateFacebook();
        SwitchTo(&OptionsPopup::FillWithStartContent);
        return;
    }
    auto [result, cancel] = SignInAnswers("Facebook", &OptionsPopup::FillWithStartContent);
    if (mpScene)
        mpScene->TryToAddPopup(kSRPopupTypeLoginToFacebook, new LoginToFacebookPopupData(result, cancel), true);
}

void OptionsPopup::PlayGamesCallback() {
    if (SocialManager::isPlayGamesAuthenticated()) {
        if (SocialManager* social = SocialManager::GetInstance()) social->deauthenticatePlayGames();
        // Building the options page again replaces the toggle and sign-out pair with the centred
        // sign-in button.
        SwitchTo(&OptionsPopup::FillWithOptionsContent);
        return;
    }
    auto [result, cancel] = SignInAnswers("PlayGames", &OptionsPopup::FillWithOptionsContent);
    if (mpScene)
        mpScene->TryToAddPopup(kSRPopupTypeLoginToPlayGames, new LoginToPlayGamesPopupData(result, cancel), true);
}

void OptionsPopup::OpenLink(const std::string& url) {
    // An empty address means there is nothing to show, so the platform is not asked to open it.
    if (url.empty()) return;
    if (engine::Application* app = engine::Application::getInstance()) app->openURL(url);
}

// The three document handlers ask for the address at the time of the press, so none is stored in
// the page. Without a terms manager the press has no effect.
void OptionsPopup::EulaCallback() {
    if (TermsManager* terms = TermsManager::GetInstance()) OpenLink(terms->getURLForEULA());
}

void OptionsPopup::PolicyCallback() {
    if (TermsManager* terms = TermsManager::GetInstance()) OpenLink(terms->getURLForPrivacyPolicy());
}

void OptionsPopup::TosCallback() {
    if (TermsManager* terms = TermsManager::GetInstance()) OpenLink(terms->getURLForTOS());
}

// ---- the save-storage switch --------------------------------------------------------------------

void OptionsPopup::RestoreAfterCancelledSwitch(bool wasCloud) {
    SetInputEnabled(true);
    // The toggle has already flipped by the time the question is asked, so it is set back to the
    // storage that was in use before. It may be null when the page now shown has no toggle.
    if (mpCloudToggle) mpCloudToggle->setOn(wasCloud);
}

// Asks before switching the save storage. Input goes off first, so that a second press cannot
// raise another question while this one is open. The storage itself changes only in the confirm
// answer; both ways of declining lead to RestoreAfterCancelledSwitch().
void OptionsPopup::CloudToggleCallback() {
    SetInputEnabled(false);
    Settings* settings = Settings::GetInstance();
    const bool wasCloud = settings && settings->meSelectedSaveStorage == 2;
    // Only a switch away from the cloud with the flag still unset puts an extra paragraph before
    // the question.
    const bool firstTimeOff = wasCloud && !(settings && settings->mbCloudBeingTurnedOffBefore);
    // The suffix names the state being switched to. With Play Games and cloud storage in use, the
    // title key is "gpgs_choose_storage_title_off"; without Play Games and with local storage it
    // is "cloud_choose_storage_title_on".
    const std::string prefix = SocialManager::IsPlayGamesSupported() ? "gpgs_" : "cloud_";
    const std::string suffix = wasCloud ? "off" : "on";
    const std::string title = popupframe::Text(prefix + "choose_storage_title_" + suffix);
    const std::string question = popupframe::Text(prefix + "choose_storage_question_" + suffix);
    const std::string message =
        firstTimeOff ? popupframe::Text(prefix + "off_t1") + "\n\n" + question + "\n" : question;

    // Shared by both answers and by the watch on the confirmation leaving without one.
    auto answered = std::make_shared<bool>(false);
    const uint64_t serial = miSerial;
    // Needs no popup: it captures just the flag and the previous state and fetches the managers
    // when it runs. The flag is set first, so that HandleEvent() does not take the closing
    // confirmation for a cancel.
    auto confirm = [answered, wasCloud] {
        *answered = true;
        engine::log(kTag, engine::LogLevel::Info, "toggling cloud!");
        if (Settings* current = Settings::GetInstance()) {
            current->mbCloudBeingTurnedOffBefore = true;
            current->Save();
        }
        CloudSaveManager* store = CloudSaveManager::GetInstance();
        const Settings* now = Settings::GetInstance();
        if (store) {
            // The storage is read again at the time of the answer. Leaving the cloud switches
            // directly, and so does entering it when no save is there yet. If the cloud already
            // holds a save, a sync comes first and its callback makes the switch.
            if (now && now->meSelectedSaveStorage == 2) {
                store->toggleSaveSource(true);
            } else if (store->isAnySaveAlreadyInCloud()) {
                // The platform's answer has no time-out: the switch waits for it, both popups disabled.
                store->syncCloudSave([] {
                    // Runs at some later time, so the manager is looked up again instead of
                    // reusing the pointer from above.
                    if (CloudSaveManager* later = CloudSaveManager::GetInstance()) later->toggleSaveSource(true);
                });
            } else {
                store->toggleSaveSource(true);
            }
        }
        if (Fuseboxx::IsSupported()) {
            if (Fuseboxx* analytics = Fuseboxx::GetInstance())
                analytics->SendFuseboxxEvent(new FuseboxxEventICloudButtonClicked(wasCloud ? "off" : "on"));
        }
    };
    // The flag is set before the confirmation is destroyed; otherwise HandleEvent() would see an
    // unanswered question and restore a second time.
    auto cancel = [answered, serial, wasCloud] {
        *answered = true;
        OptionsPopup* popup = FindAlive(serial);
        if (popup) popup->RestoreAfterCancelledSwitch(wasCloud);
        // The confirmation must close even if the options popup has gone, in which case the
        // running scene is asked instead of the popup's own.
        if (SRScene* scene = popup ? popup->mpScene : SRScene::GetRunningSRScene())
            scene->TryToDestroyPopup(kSRPopupTypeConfirmation);
        engine::log(kTag, engine::LogLevel::Info, "cloud toggling cancelled!");
    };
    // The back key closes the confirmation without an answer; the toggle must not stay flipped then.
    mpStorageAnswered = answered;
    // HandleEvent() has no access to what the lambdas captured, so it reads the previous state
    // from this member.
    mbStorageWasCloud = wasCloud;
    // The watch is in place before the confirmation is added, so its removal cannot go unnoticed.
    registerListener(this, kVRNEventPopupDestroyed);
    if (mpScene)
        mpScene->TryToAddPopup(kSRPopupTypeConfirmation,
                               new ConfirmationPopupData(title, message, confirm, cancel, "", false, ""), true);
}
