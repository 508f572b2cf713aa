/*
 * Plays the reveal of a treasure as a chain of timed steps. init() settles the icon and the amount
 * and builds the hidden reward node; ShowPopup() starts the chest, whose end callback runs Rise(),
 * which leads to Arrive() and, for anything but a collection item, into the count. There
 * FlyCurrentCopy() and ShowNextStep() hand over to each other until the last copy has landed,
 * sharing mvCopies and the cursor miCurrentCopy. miState decides what a touch does, and touches
 * stay off from ShowPopup() until Arrive().
 */
#include "modes/popups/ChestOpenedPopup.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "board/GameRuleset.h"
#include "challenges/CollectionDefinition.h"
#include "core/actions/PlaySoundAction.h"
#include "core/audio/AudioManager.h"
#include "core/effects/RotatingRay.h"
#include "core/helpers/MathHelper.h"
#include "core/localisation/LocalisationManager.h"
#include "core/scene/SRScene.h"
#include "data/ChestDefinition.h"
#include "data/Config.h"
#include "data/CurrencyType.h"
#include "data/EntityDefinition.h"
#include "data/ResourceDefinition.h"
#include "data/TreasureDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "modes/scene/BoardScene.h"
#include "profile/Profile.h"
#include "ui/SRCounter.h"

namespace {

// Share of the visible height that the ray is scaled to fill; with 800 visible units it is drawn
// 720 high.
constexpr float kRayHeightShare = 0.9f;
constexpr float kIconHeight = 100.f;
constexpr float kCounterY = -80.f;
constexpr float kRewardNodeDrop = 30.f;
constexpr float kCollectionLabelRise = 300.f;
// Upper bound for an item index in create(): only 0 to 4 pass, even if the collection lists more
// pictures.
constexpr int kCollectionItems = 5;

engine::ActionInterval* Eased(engine::ActionInterval* action) { return engine::EaseSineInOut::create(action); }

void PlaySound(int sound, float pitch = 1.f) {
    if (AudioManager* audio = AudioManager::GetInstance())
        audio->PlaySoundFile(static_cast<SoundName>(sound), false, 0.f, pitch);
}

// Without a localisation manager the key itself is shown, so callers get some text for a non-empty
// key.
std::string Text(const std::string& key) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    return texts ? texts->GetValue(key) : key;
}

// The zero in the name is literal and not padding: level 2 with part 'a' gives
// Animations/open_chest_02a.sam, while level 10 would give open_chest_010a.sam.
engine::AnimationNode* ChestAnimation(int level, char part) {
    char name[64];
    std::snprintf(name, sizeof name, "Animations/open_chest_0%d%c.sam", level, part);
    return engine::AnimationNode::create(engine::FileUtils::getInstance()->fullPathForFilename(name));
}

// A currency outside the three cases gives an empty name, which init() turns into an empty sprite
// instead of failing.
const char* CurrencyIcon(int currency) {
    switch (currency) {
        case kCurrencyCoins:
            return "puzzle_coin.png";
        case kCurrencyRunes:
            return "puzzle_rune.png";
        case kCurrencyInfluence:
            return "gui_influence.png";
        default:
            return "";
    }
}

}  // namespace

ChestOpenedPopup::ChestOpenedPopup(SRScene* scene)
    : SRPopup(scene, kSRPopupTypeChestOpened), meRulesetType(kRulesetVillage) {}

ChestOpenedPopup* ChestOpenedPopup::create(SRScene* scene, TreasureDefinition* treasure,
                                           CollectionDefinition* collection, int itemIndex, RulesetType rulesetType) {
    if (!treasure) return nullptr;
    if (treasure->meRewardType == kRewardCollectionItem) {
        // -1 comes when every item was found already: there is no item to show.
        const int items = collection ? static_cast<int>(collection->mvItemPictures.size()) : 0;
        // A missing collection counts as 0 items, so each index is refused. init() depends on this
        // test: for a collection item it reads the collection and the picture at itemIndex without
        // checking either again.
        if (itemIndex < 0 || itemIndex >= std::min(items, kCollectionItems)) {
            engine::log("ChestOpenedPopup", engine::LogLevel::Warning, "No collection item %d to show", itemIndex);
            return nullptr;
        }
    }
    // Until autorelease() the popup belongs to this function, so a failed init() has to delete it
    // here. Afterwards whoever wants to keep it must retain it, for instance by adding it to a
    // scene.
    auto* popup = new ChestOpenedPopup(scene);
    if (!popup->init(treasure, collection, itemIndex, rulesetType)) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

// Splits a reward into counting steps. 155 stays at step 10 because 155 is below 160, giving 15
// steps; 1234 moves on to step 100 and gives 12. The division drops the remainder, so
// ShowNextStep() puts the exact reward on the counter at the last copy.
void ChestOpenedPopup::StepsFor(int reward, int& step, int& count) {
    step = 1;
    if (reward >= 16) {
        step = 10;
        while (reward >= 16 * step && step <= 100000000) step *= 10;
    }
    count = reward / step;
    // Too few steps make no count worth showing, so the whole reward becomes one step: 250 first
    // gives step 100 and count 2, then step 250 and count 1. A reward of 0 ends as step 0 and
    // count 1, so count is at least 1 for rewards from 0 up.
    if (count < 3) {
        step = reward;
        count = 1;
    }
}

bool ChestOpenedPopup::IsCollectionItem() const {
    return mpTreasure && mpTreasure->meRewardType == kRewardCollectionItem;
}

bool ChestOpenedPopup::init(TreasureDefinition* treasure, CollectionDefinition* collection, int itemIndex,
                            RulesetType rulesetType) {
    if (!SRPopup::init()) return false;
    meRulesetType = rulesetType;
    mpTreasure = treasure;
    mpCollection = collection;
    miItemIndex = itemIndex;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    setContentSize(visible);
    const engine::Vec2 centre(visible.width / 2.f, visible.height / 2.f);

    mpRay = RotatingRay::create();
    if (mpRay) {
        const float height = mpRay->getContentSize().height;
        // The height test keeps a ray without a size from causing a division by zero.
        if (height > 0.f) mpRay->setScale(kRayHeightShare * visible.height / height);
        mpRay->setPosition(centre);
        mpRay->setColor(engine::Color3B(244, 190, 0));
        addChild(mpRay, -2);
    }

    // The chest is drawn in two halves so that the icon can rise from inside it: the back half has
    // z-order -1, the reward node 0 and the front half 1, with the ray behind them all at -2.
    mpBackAnimation = ChestAnimation(treasure->miChestLevel, 'b');
    mpFrontAnimation = ChestAnimation(treasure->miChestLevel, 'a');
    if (mpBackAnimation) {
        mpBackAnimation->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        mpBackAnimation->setPosition(centre);
        addChild(mpBackAnimation, -1);
    }
    if (mpFrontAnimation) {
        mpFrontAnimation->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        mpFrontAnimation->setPosition(centre);
        addChild(mpFrontAnimation, 1);
    }

    // The board pays coins in place of a resource or experience where the ruleset grants neither;
    // the popup shows what was granted, by the same flags.
    const GameRuleset* ruleset = nullptr;
    // Over a board the flags of its ruleset decide; over another scene, or with no ruleset, only
    // the ruleset type passed in is left to go by.
    if (auto* board = dynamic_cast<BoardScene*>(mpScene)) ruleset = board->GetRuleset();
    const bool coinsForResource = ruleset ? !ruleset->mbVillageResources : rulesetType == kRulesetRoyalQuest;
    const bool coinsForExperience = ruleset ? !ruleset->mbGrantsExperience : rulesetType == kRulesetRoyalQuest;

    const int count = treasure->getRewardCount();
    miReward = count;
    std::string icon;
    Config* config = Config::GetInstance();
    switch (treasure->meRewardType) {
        case kRewardCurrency:
            icon = CurrencyIcon(treasure->miRewardID);
            break;
        case kRewardResource:
            if (coinsForResource) {
                icon = "puzzle_coin.png";
                // The coin amount is a fixed constant here, whatever count the treasure holds.
                miReward = ChestDefinition::GOLD_FOR_EXPERIENCE_CHEST;
            } else if (ResourceDefinition* resource =
                           config ? config->GetResourceDefinition(treasure->miRewardID) : nullptr) {
                icon = resource->msIconName;
            }
            break;
        case kRewardTool:
            // Tools are drawn from their image name, as the banner and the pick markers draw them.
            if (EntityDefinition* tool = config ? config->GetToolDefinition(treasure->miRewardID) : nullptr)
                icon = tool->msGraphicName + ".png";
            break;
        case kRewardExperience:
            if (coinsForExperience) {
                icon = "puzzle_coin.png";
                // A tenth of the experience, cut to a whole number: 25 becomes 2, and anything
                // from 0 to 9 becomes 0, which is then shown at once without copies.
                miReward = static_cast<int>(count * 0.1);
            } else {
                icon = "experience.png";
            }
            break;
        case kRewardCollectionItem:
            icon = collection->mvItemPictures[static_cast<size_t>(itemIndex)];
            break;
        default:
            break;
    }
    // Has to follow the switch, since a payout in coins may have changed miReward.
    StepsFor(miReward, miStep, miStepCount);

    mpIcon = icon.empty() ? nullptr : engine::Sprite::createWithSpriteFrameName(icon);
    // Covers both an empty name and a frame that could not be made. mpIcon is therefore set from
    // here on, and the later methods use it without a null test.
    if (!mpIcon) mpIcon = engine::Sprite::create();  // an empty icon keeps the rise and the counting
    mpIcon->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const float iconHeight = mpIcon->getContentSize().height;
    // Only shrinks: a picture 200 high starts at scale 0.5, one 80 high stays at 1. Rise() later
    // brings either to its full size.
    mpIcon->setScale(iconHeight > 0.f ? std::min(1.f, kIconHeight / iconHeight) : 1.f);
    if (IsCollectionItem()) {
        MathHelper::reanchorWithoutRepositioning(mpIcon, engine::Vec2(0.5f, 0.5f));
        mpIcon->setPosition(engine::Vec2::ZERO);
    }

    // The counter starts at the first step, because the icon itself stands for it: a reward of 155
    // starts at 10. It is built for a collection item too, but stays transparent there, as
    // Arrive() returns before fading it in.
    mpCounter = SRCounter::create(std::min(miReward, miStep), SRCounter::kCounterBackgroundPlain);
    if (mpCounter) {
        mpCounter->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        mpCounter->setPosition(0.f, kCounterY);
        // Cascading lets the opacity set on the counter reach its children; without it they would
        // neither be hidden now nor fade in with it.
        mpCounter->setCascadeOpacityEnabled(true);
        mpCounter->setOpacity(0);
    }

    mpRewardNode = engine::Node::create();
    // Starts slightly below the centre, inside the chest. Rise() moves the node 200 up, so it
    // comes to rest 170 above the centre.
    mpRewardNode->setPosition(centre.x, centre.y - kRewardNodeDrop);
    mpRewardNode->addChild(mpIcon, 0);
    if (mpCounter) mpRewardNode->addChild(mpCounter, 1);
    mpRewardNode->setVisible(false);
    addChild(mpRewardNode, 0);

    if (IsCollectionItem()) {
        LocalisationManager* texts = LocalisationManager::GetInstance();
        engine::Label* title = texts ? texts->CreateLabel(Text("h_collection"), kFontConfigBold30) : nullptr;
        Profile* profile = Profile::GetInstance();
        const int found = profile ? profile->GetNumberOfFoundCollectionItems(collection->miID) : 0;
        char line[256];
        std::snprintf(line, sizeof line, "%s %d/5", Text(collection->msName).c_str(), found);
        engine::Label* countLabel = texts ? texts->CreateLabel(line, kFontConfigBold30) : nullptr;
        mpCollectionLabel = engine::Node::create();
        float width = 0.f;
        float height = 0.f;
        // Measures the two lines as a stack: the width is that of the wider one, the height is the
        // sum. Either label may be null and then takes no room.
        for (engine::Label* label : {countLabel, title}) {
            if (!label) continue;
            label->setAnchorPoint(engine::Vec2(0.5f, 0.f));
            width = std::max(width, label->getContentSize().width);
            height += label->getContentSize().height;
        }
        mpCollectionLabel->setContentSize(engine::Size(width, height));
        if (countLabel) {
            countLabel->setTextColor(engine::Color4B(211, 169, 89, 255));
            countLabel->setPosition(width / 2.f, 0.f);
            mpCollectionLabel->addChild(countLabel);
        }
        if (title) {
            title->setTextColor(engine::Color4B(208, 194, 155, 255));
            // The title sits on top of the count line, or at the bottom if there is no count line.
            title->setPosition(width / 2.f, countLabel ? countLabel->getContentSize().height : 0.f);
            mpCollectionLabel->addChild(title);
        }
        // The parent is a plain node that draws nothing, so hiding it and fading it in work only
        // because its opacity cascades to the labels.
        mpCollectionLabel->setCascadeOpacityEnabled(true);
        mpCollectionLabel->setOpacity(0);
        mpCollectionLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        mpCollectionLabel->setPosition(centre.x, centre.y + kCollectionLabelRise);
        addChild(mpCollectionLabel, 2147483647);
    }
    miState = kStateCreated;
    return true;
}

// Rise() plays this sound as the treasure arrives, and ShowNextStep() plays it again at a rising
// pitch for each landing copy.
int ChestOpenedPopup::GetCountSoundForCurrentTreasure() const {
    if (!mpTreasure || mpTreasure->meRewardType != kRewardCurrency) return 119;
    switch (mpTreasure->miRewardID) {
        case kCurrencyCoins:
            return 123;
        case kCurrencyRunes:
        case kCurrencyInfluence:
            return 124;
        default:
            return 0;
    }
}

// The duration passed in is ignored; the pace comes from the chest animation and the actions that
// follow it.
void ChestOpenedPopup::ShowPopup(float) {
    setVisible(true);
    if (mpScene) mpScene->HandlePopupBeingShown(this);
    miState = kStateOpening;
    SetInputEnabled(false);
    PlaySound(kOpeningSound);
    if (mpBackAnimation) mpBackAnimation->playSection("01", false);
    // The front half's end callback carries the sequence on. Without that animation Rise() has to
    // be called directly, or the popup would stay in the opening state with touches off.
    if (mpFrontAnimation)
        mpFrontAnimation->playSection("01", false, [this] { Rise(); });
    else
        Rise();
    if (IsCollectionItem()) {
        // Starting at 6 degrees, the swing goes to -6 and back to 6, so the endless repeat has no
        // jump.
        mpIcon->setRotation(6.f);
        mpIcon->runAction(engine::RepeatForever::create(engine::Sequence::create(
            Eased(engine::RotateBy::create(0.8f, -12.f)), Eased(engine::RotateBy::create(0.8f, 12.f)))));
    }
}

void ChestOpenedPopup::Rise() {
    const int opening = IsCollectionItem() ? kCollectionSound : kRewardSound;
    const int counting = GetCountSoundForCurrentTreasure();
    // The steps run strictly in order: the node becomes visible, the opening sound plays, the node
    // climbs for a second, then the counting sound plays and Arrive() takes over.
    mpRewardNode->runAction(engine::Sequence::create(
        engine::Show::create(), PlaySoundAction::create(static_cast<SoundName>(opening)),
        Eased(engine::MoveBy::create(1.f, engine::Vec2(0.f, kTreasureMoveY))),
        PlaySoundAction::create(static_cast<SoundName>(counting)), engine::CallFunc::create([this] { Arrive(); })));
    // Runs beside the climb and lasts as long, so the icon reaches full size just as it arrives.
    mpIcon->runAction(Eased(engine::ScaleTo::create(1.f, 1.f)));
}

void ChestOpenedPopup::Arrive() {
    // Touches come on only now, so the rise can be neither skipped nor closed.
    SetInputEnabled(true);
    if (IsCollectionItem()) {
        if (mpCollectionLabel) mpCollectionLabel->runAction(Eased(engine::FadeIn::create(0.5f)));
        miState = kStateDone;
        return;
    }
    // The bobbing changes only the position, so it can go on while ShowNextStep() animates the
    // scale of the same icon.
    mpIcon->runAction(engine::RepeatForever::create(
        engine::Sequence::create(Eased(engine::MoveBy::create(0.6f, engine::Vec2(0.f, -10.f))),
                                 Eased(engine::MoveBy::create(0.6f, engine::Vec2(0.f, 10.f))))));
    if (mpCounter) mpCounter->runAction(Eased(engine::FadeIn::create(0.5f)));
    startCountAnimation();
}

void ChestOpenedPopup::startCountAnimation() {
    miState = kStateCounting;
    // The icon already counts as the first step, so 15 steps need 14 copies. They are all created
    // up front and wait in the chest for their turn.
    for (int i = 0; i < miStepCount - 1; ++i) {
        engine::Sprite* copy = engine::Sprite::createWithSpriteFrame(mpIcon->getSpriteFrame());
        if (!copy) copy = engine::Sprite::create();
        copy->setAnchorPoint(mpIcon->getAnchorPoint());
        copy->setScale(mpRewardNode->getScale());
        // The reward node has risen by kTreasureMoveY, so this offset puts the copy back where the
        // node started; flying up by the same distance ends exactly at the icon.
        copy->setPosition(0.f, -kTreasureMoveY);
        mpRewardNode->addChild(copy, -1);
        mvCopies.push_back(copy);
    }
    // With a single step there is nothing to fly: the counter already holds the full reward and
    // the next touch may close the popup.
    if (mvCopies.empty()) {
        miState = kStateDone;
        return;
    }
    miCurrentCopy = 0;
    FlyCurrentCopy();
}

void ChestOpenedPopup::FlyCurrentCopy() {
    // This range test is also what ends the chain after a skip, since onTouchEnded() moves the
    // cursor past the last copy.
    if (miCurrentCopy < 0 || miCurrentCopy >= static_cast<int>(mvCopies.size())) return;
    engine::Sprite* copy = mvCopies[static_cast<size_t>(miCurrentCopy)];
    if (!copy) return;
    copy->runAction(engine::Sequence::create(
        engine::Spawn::create(Eased(engine::MoveBy::create(kFlightSeconds, engine::Vec2(0.f, kTreasureMoveY))),
                              Eased(engine::ScaleTo::create(kFlightSeconds, 1.f))),
        engine::CallFunc::create([this, copy] { ShowNextStep(copy); })));
}

void ChestOpenedPopup::ShowNextStep(engine::Sprite* copy) {
    // The index comes from the copy's own slot, because a touch during the flight may already have
    // moved miCurrentCopy to the end.
    const auto found = std::find(mvCopies.begin(), mvCopies.end(), copy);
    const int index = found == mvCopies.end() ? miCurrentCopy : static_cast<int>(found - mvCopies.begin());
    const int copies = static_cast<int>(mvCopies.size());
    mpIcon->setScale(1.4f);
    mpIcon->runAction(Eased(engine::ScaleTo::create(0.2f, 1.f)));
    const bool last = index >= copies - 1;
    // Copy 0 brings the second step, hence the + 2. For 155 in steps of 10 the landings show 20,
    // 30 and so on up to 140, and the last one shows 155. After a skip, the copy that was in
    // flight shows the full reward.
    const int value = (mbSkipped || last) ? miReward : std::min(miStep * (index + 2), miReward);
    if (mpCounter)
        mpCounter->SetValueWithAnimation(value, SRCounter::kAnimationPop, SRCounter::kCounterBackgroundPlain);
    // The pitch climbs with each landing: with 14 copies it goes from about 1.04 to about 1.54.
    // The other branch keeps a single copy from dividing by zero.
    const float rise = copies > 1 ? 0.5f * static_cast<float>(index + 1) / static_cast<float>(copies - 1) : 0.5f;
    PlaySound(GetCountSoundForCurrentTreasure(), 1.f + rise);
    // The slot stays, empty, so that the indices of the copies still waiting keep their meaning.
    if (found != mvCopies.end()) *found = nullptr;
    // The reward node holds the copy and mvCopies has only a raw pointer, so the slot is cleared
    // before the removal and the copy is not used after it.
    copy->removeFromParentAndCleanup(true);
    if (!mbSkipped) ++miCurrentCopy;
    if (!mbSkipped && miCurrentCopy < copies) {
        // One copy flies at a time: each takes 0.2 s with a gap of 0.3 s before the next, so 14
        // copies need about 6.7 s.
        runAction(engine::Sequence::create(engine::DelayTime::create(kFlightGap),
                                           engine::CallFunc::create([this] { FlyCurrentCopy(); })));
    } else {
        miState = kStateDone;
    }
}

void ChestOpenedPopup::SetInputEnabled(bool enabled) {
    mbInputEnabled = enabled;
    SetOnTouchEventsEnabled(enabled, 0);
}

// Claims each touch, so that its end is reported to onTouchEnded().
bool ChestOpenedPopup::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void ChestOpenedPopup::onTouchEnded(engine::Touch*, engine::Event*) {
    // Marks the count as skipped and lets no further copy start. The state is already done, so
    // another touch closes the popup.
    if (miState == kStateCounting) {
        miCurrentCopy = static_cast<int>(mvCopies.size());
        mbSkipped = true;
        miState = kStateDone;
        return;
    }
    // Touches in the created and opening states fall through and do nothing.
    if (miState == kStateDone && mpScene) {
        PlaySound(kCloseSound);
        mpScene->TryToDestroyPopup(kSRPopupTypeChestOpened);
    }
}
