/*
 * Runs a notice as a chain of callbacks in which one step starts the next: Show starts the
 * entrance, its end makes the notice ready, a touch then calls Hide, and the end of the exit leads
 * to OnHideFinish in the base. mbReady is the gate between the two halves, since neither a touch
 * nor Hide starts the exit until OnEntranceEnded has set it. SetUpHerald has to run before Show,
 * because the entrance needs the herald it creates.
 */
#include "notifications/HeroldNotification.h"

#include "core/audio/AudioManager.h"
#include "core/localisation/LocalisationManager.h"
#include "data/Config.h"
#include "engine/actions/Actions.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"

namespace {
constexpr const char* kTag = "HeroldNotification";
constexpr const char* kEntranceSection = "01";
constexpr const char* kExitSection = "02";
constexpr SoundName kHeroldSound = static_cast<SoundName>(44);
constexpr int kHeroldZOrder = 0;
constexpr int kContentZOrder = 1;
}  // namespace

bool HeroldNotification::Initialize() { return Notification::init(); }

void HeroldNotification::SetUpHerald() {
    const Config* config = Config::GetInstance();
    const std::string file = config ? config->GetHeraldAnimationPath() : std::string("Animations/herold.sam");
    mpHerold = engine::AnimationNode::create(engine::FileUtils::getInstance()->fullPathForFilename(file));
    if (mpHerold) {
        // A missing file is logged by the animation runtime; a file without a section is ours to say.
        if (mpHerold->isLoaded() && (!mpHerold->hasSection(kEntranceSection) || !mpHerold->hasSection(kExitSection)))
            ENGINE_WARN(kTag, "%s: no section \"%s\" or \"%s\"; the herald shows its text without walking",
                        file.c_str(), kEntranceSection, kExitSection);
        mpHerold->setAnchorPoint(0.5f, 0.5f);
        addChild(mpHerold, kHeroldZOrder);
        // The size has to be set before the positions, which are computed from it. A herald of 200
        // by 300 stands at (100, 150) and the content at (100, 60).
        setContentSize(mpHerold->getContentSize());
        mpHerold->setPosition(getContentSize().width / 2.f, getContentSize().height / 2.f);
    }
    mpContent = PrepareContent();
    if (!mpContent) return;
    mpContent->setAnchorPoint(0.5f, 0.5f);
    addChild(mpContent, kContentZOrder);
    mpContent->setPosition(getContentSize().width / 2.f, kContentY);
    mpContent->setOpacity(0);
}

void HeroldNotification::Show(SRScene* scene) {
    // The base raises mbBusy, which OnShowFinish lowers at the end of the entrance, so it has to
    // run before the animation starts.
    Notification::Show(scene);
    StartAnimation();
}

void HeroldNotification::StartAnimation() {
    if (!mpHerold) return;
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySoundFile(kHeroldSound, false, 0.f, 1.f);
    if (mpHerold->hasSection(kEntranceSection)) {
        mpHerold->playSection(kEntranceSection, false, [this] { OnEntranceEnded(); });
        return;
    }
    // Going through an action lets Show return to its caller before the notice becomes ready, just
    // as with a played section.
    runAction(engine::CallFunc::create([this] { OnEntranceEnded(); }));
}

void HeroldNotification::OnEntranceEnded() {
    mbReady = true;
    SetInputEnabled(true);
    if (mpContent) mpContent->runAction(engine::FadeIn::create(kContentFadeSeconds));
    // Lowers mbBusy, so from here on Close gets through to Hide as well.
    OnShowFinish();
}

void HeroldNotification::Hide() {
    Notification::Hide();
    if (!mbReady) return;
    SetInputEnabled(false);
    if (mpContent) {
        mpContent->removeFromParent();
        // Cleared with the removal, because the parent may have held the last reference and
        // GetContent must not hand out a stale pointer.
        mpContent = nullptr;
    }
    if (mpHerold && mpHerold->hasSection(kExitSection)) {
        mpHerold->playSection(kExitSection, false, [this] { OnExitEnded(); });
        return;
    }
    // Without an exit section the same end step runs directly; it still defers the removal itself.
    OnExitEnded();
}

void HeroldNotification::OnExitEnded() {
    // Removal and 189 on a later frame than the animation's callback.
    runAction(
        engine::Sequence::create(engine::DelayTime::create(0.f), engine::CallFunc::create([this] { OnHideFinish(); })));
}

bool HeroldNotification::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) { return true; }

void HeroldNotification::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    // Calls the virtual Hide directly and not Close, so mbReady decides here instead of mbBusy.
    if (mbReady) Hide();
}

engine::Label* HeroldNotification::CreateLine(const std::string& text, engine::TextHAlignment alignment,
                                              int maxLineWidth, const engine::Color3B& color) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    engine::Label* label = texts ? texts->CreateLabel(text, kFontConfigRegular20, alignment, maxLineWidth) : nullptr;
    if (!label) return nullptr;
    label->setColor(color);
    label->setAnchorPoint(0.5f, 0.5f);
    return label;
}

std::string HeroldNotification::Localised(const std::string& key) {
    const LocalisationManager* texts = LocalisationManager::GetInstance();
    return texts ? texts->GetValue(key) : key;
}
