/*
 * Builds a button around a row of reward labels and icons, and pays those rewards when it is
 * pressed. The create() overloads turn a currency, challenge or entity into a list of RewardData,
 * and initWithRewards() takes the list and builds the row for both button states. Each icon
 * carries its record as user data, and mpRewardIcons keeps one icon per kind;
 * RewardButtonCallback() walks that array to pay, so a reward that got no icon is not paid.
 * CallbackWrapper() sets the order of a press: credit, owner's function, profile save, end of
 * transaction.
 */
#include "ui/SRRewardButton.h"

#include <climits>
#include <cmath>
#include <set>

#include "core/audio/AudioManager.h"
#include "core/effects/ExperienceDrop.h"
#include "core/localisation/LocalisationManager.h"
#include "core/scene/SRScene.h"
#include "data/ChallengeDefinition.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "ui/RewardFlights.h"
#include "ui/SRScaleBar.h"

using engine::Vec2;

namespace {

constexpr const char* kTag = "SRRewardButton";
// Bounds the index into mpRewardIcons, so it must equal that array's length in the header; a new
// kind needs both raised.
constexpr int kKinds = 6;
constexpr SoundName kExperienceSound = static_cast<SoundName>(89);

const char* iconFrameFor(int kind) {
    switch (kind) {
        case kRewardDataExperience:
            return "gui_exp_star_01.png";
        case kRewardDataCoins:
            return "gui_coins_02.png";
        case kRewardDataRunes:
            return "gui_rune_02.png";
        case kRewardDataPuzzle:
            return "gui_package_01.png";
        case kRewardDataInfluence:
            return "gui_influence_02.png";
        default:
            return nullptr;
    }
}

DropType floatingTypeFor(int kind) {
    if (kind == kRewardDataExperience) return kDropTypeExperience;
    if (kind == kRewardDataInfluence) return kDropTypeInfluence;
    return kDropTypeNone;
}

/// Data that names no known entity or frame is shown by a placeholder, and logged once per id.
engine::Node* placeholderFor(const char* what, int id) {
    static std::set<std::pair<std::string, int>> logged;
    if (logged.insert({what, id}).second) ENGINE_WARN(kTag, "no %s %d to show; showing a placeholder", what, id);
    return engine::Sprite::createWithSpriteFrame(
        engine::SpriteFrameCache::getInstance()->getSpriteFrameOrPlaceholder(std::string(what) + "_missing"));
}

// Null when there is no localisation manager; the row is then built without its texts, and the
// icons still get placed and paid.
engine::Label* rowLabel(const std::string& text, FontConfigType font) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    return texts ? texts->CreateLabel(text, font, engine::TextHAlignment::LEFT, 0) : nullptr;
}

void limitHeight(engine::Node* icon) {
    const float height = icon->getContentSize().height;
    // Shrinks but never enlarges: an icon 190 high gets scale 0.5, one of 95 or less keeps its own
    // size.
    if (height > SRRewardButton::kMaxIconHeight) icon->setScale(SRRewardButton::kMaxIconHeight / height);
}

}  // namespace

// --- creation --------------------------------------------------------------------------------------

SRRewardButton* SRRewardButton::create(ButtonBGColor color, const std::vector<RewardData*>& rewards,
                                       const Callback& callback, std::string targetArea, float width, float multiplier,
                                       bool darkText, bool showZero) {
    auto* button = new SRRewardButton();
    if (button->initWithRewards(color, rewards, callback, targetArea, width, multiplier, darkText, showZero)) {
        button->autorelease();
        return button;
    }
    // The failed button's destructor also deletes the records, which initWithRewards() takes as
    // its first step. The list therefore belongs to the button from the call on, whether or not
    // creation succeeds.
    button->release();
    return nullptr;
}

SRRewardButton* SRRewardButton::create(ButtonBGColor color, CurrencyType rewardCurrency, int rewardAmount,
                                       const Callback& callback, std::string targetArea, float width, float multiplier,
                                       bool darkText) {
    std::vector<RewardData*> rewards;
    auto* reward = new RewardData();
    // A currency with no matching reward becomes kRewardDataNone, which CreateRewardNode()
    // refuses, so it is neither shown nor paid.
    reward->meType = GetRewardDataTypeForCurrency(rewardCurrency);
    reward->miAmount = rewardAmount;
    rewards.push_back(reward);
    return create(color, rewards, callback, std::move(targetArea), width, multiplier, darkText, false);
}

SRRewardButton* SRRewardButton::create(ButtonBGColor color, ChallengeDefinition* challenge, const Callback& callback,
                                       std::string targetArea, float width, float multiplier, bool darkText) {
    std::vector<RewardData*> rewards;
    // Without a challenge the list stays empty and the button shows the caravan picture instead of
    // rewards.
    if (challenge) {
        Profile* profile = Profile::GetInstance();
        const double bonus = profile ? profile->GetExpBonus() : 0.0;
        for (const auto& [kind, amount] : challenge->mvRewards) {
            auto* reward = new RewardData();
            reward->meType = kind;
            reward->miAmount = amount;
            if (kind == kRewardDataExperience) {
                const double a = amount;
                // The bonus part is rounded up by itself: 50 with a bonus of 0.25 gives 12.5, so
                // 13, and 63 in all. It is worked out when the button is created, and the button's
                // multiplier is applied on top of it later.
                reward->miAmount = static_cast<int>(a + std::ceil(a * bonus));
            }
            rewards.push_back(reward);
        }
    }
    return create(color, rewards, callback, std::move(targetArea), width, multiplier, darkText, false);
}

SRRewardButton* SRRewardButton::create(ButtonBGColor color, EntityDefinition* entity, const Callback& callback,
                                       std::string targetArea, float width, bool forced) {
    std::vector<RewardData*> rewards;
    if (entity) {
        auto* reward = new RewardData();
        reward->meType = kRewardDataEntity;
        reward->miId = entity->miID;
        reward->miAmount = 1;
        reward->mbForced = forced;
        rewards.push_back(reward);
    }
    return create(color, rewards, callback, std::move(targetArea), width, 1.f, false, false);
}

SRRewardButton::~SRRewardButton() {
    // The icons' user data points at these records, so they must live as long as the button can
    // still be pressed.
    for (RewardData* reward : mvRewards) delete reward;
    mvRewards.clear();
}

RewardDataType SRRewardButton::GetRewardDataTypeForCurrency(CurrencyType currency) {
    switch (currency) {
        case kCurrencyCoins:
            return kRewardDataCoins;
        case kCurrencyRunes:
            return kRewardDataRunes;
        case kCurrencyInfluence:
            return kRewardDataInfluence;
        default:
            return kRewardDataNone;
    }
}

bool SRRewardButton::initWithRewards(ButtonBGColor color, const std::vector<RewardData*>& rewards,
                                     const Callback& callback, const std::string& targetArea, float width,
                                     float multiplier, bool darkText, bool showZero) {
    mvRewards = rewards;
    msTargetArea = targetArea;
    // Two rows are needed because a node can hang under one parent at a time: one for the normal
    // state, one for the pressed state. Both point at the same records.
    engine::Node* normal = CreateRewardNode(mvRewards, multiplier, darkText, showZero);
    engine::Node* pressed = CreateRewardNode(mvRewards, multiplier, darkText, showZero);
    return initWithContent(color, normal, pressed, CallbackWrapper(callback), width);
}

// --- the reward row --------------------------------------------------------------------------------

engine::Node* SRRewardButton::GetVisualisationForReward(const RewardData& reward) {
    if (const char* frame = iconFrameFor(reward.meType)) return engine::Sprite::createWithSpriteFrameName(frame);
    if (reward.meType != kRewardDataEntity) return nullptr;
    Config* config = Config::GetInstance();
    EntityDefinition* entity = config ? config->GetEntityDefinition(reward.miId) : nullptr;
    engine::Node* drawing = entity ? config->GenerateBuildingNode(entity, true) : nullptr;
    // Falls back to a placeholder because CreateRewardNode() uses an entity's drawing without a
    // null test.
    return drawing ? drawing : placeholderFor("entity", reward.miId);
}

engine::Node* SRRewardButton::CreateRewardNode(const std::vector<RewardData*>& rewards, float multiplier, bool darkText,
                                               bool showZero) {
    // The payout uses this stored value, so a later call with another multiplier changes what a
    // press pays as well as the new row.
    mfRewardMultiplier = multiplier;
    engine::Node* row = engine::Node::create();

    if (rewards.empty()) {
        engine::Sprite* caravan = engine::Sprite::createWithSpriteFrameName("travel_caravan.png");
        engine::Sprite* arrow = engine::Sprite::createWithSpriteFrameName("travel_caravan_arrow.png");
        if (caravan && arrow) {
            const engine::Size& c = caravan->getContentSize();
            const engine::Size& a = arrow->getContentSize();
            // The arrow overlaps the caravan by 5: widths of 60 and 30 give a row of 85, with the
            // arrow spanning 55 to 85.
            const engine::Size size(c.width + a.width - 5.f, std::max(c.height, a.height));
            row->setContentSize(size);
            caravan->setPosition(c.width / 2.f, size.height / 2.f);
            arrow->setPosition(size.width - a.width / 2.f, size.height / 2.f);
            row->addChild(caravan);
            row->addChild(arrow);
        }
        return row;
    }

    float x = 0.f;
    for (RewardData* reward : rewards) {
        // A reward skipped here gets no icon and so is not paid either. With showZero an amount of
        // 0 still gets its label and icon.
        if (!reward || (reward->miAmount < 1 && !showZero)) continue;
        const int kind = reward->meType;
        if (kind < 0 || kind >= kKinds) {
            // Called for its log entry alone; the returned node is not added to the row.
            placeholderFor("reward kind", kind);
            continue;
        }
        if (kind == kRewardDataEntity) {
            engine::Node* drawing = GetVisualisationForReward(*reward);
            engine::Label* plus = rowLabel("+1", kFontConfigBold30);
            if (plus) {
                plus->setColor(engine::Color3B::WHITE);
                plus->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
                // The label and the drawing stand at fixed places measured from the row's left
                // edge, not from x; x then moves on by 110 for what follows. The height 23 is half
                // of kRowHeight and centres them, as it does for the other kinds.
                plus->setPosition(30.f, 23.f);
                row->addChild(plus);
            }
            drawing->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
            // This link is what RewardButtonCallback() reads to find the record; without it the
            // entity would be shown but never credited.
            drawing->setUserData(reward);
            limitHeight(drawing);
            drawing->setPosition(80.f, 23.f);
            row->addChild(drawing);
            mpRewardIcons[kind] = drawing;
            x += 110.f;
            continue;
        }

        // The number shown is the number paid: rounding it up would promise what never arrives.
        const int shown = kind == kRewardDataPuzzle ? 1 : PaidAmount(*reward, multiplier);
        engine::Label* amount = rowLabel("+" + std::to_string(shown), kFontConfigBold24);
        if (amount) {
            amount->setAnchorPoint(0.f, 0.5f);
            amount->setPosition(x, 23.f);
            if (darkText) {
                amount->setColor(engine::Color3B(97, 62, 34));
            } else {
                amount->setColor(engine::Color3B::WHITE);
                amount->enableShadow(engine::Color4B(131, 145, 9, 255), engine::Size(2.f, -2.f), 0);
            }
            row->addChild(amount);
            x += amount->getContentSize().width + 4.f;
        }
        engine::Node* icon = GetVisualisationForReward(*reward);
        // The placeholder also keeps the reward payable when its picture is missing, since the
        // payout starts from the icon.
        if (!icon) icon = placeholderFor("reward icon", kind);
        icon->setAnchorPoint(0.f, 0.5f);
        icon->setPosition(x, 23.f);
        icon->setUserData(reward);
        limitHeight(icon);
        row->addChild(icon);
        // The row is built twice, so for these kinds the icon from the first, normal row is kept
        // and the one from the pressed row is not recorded.
        if (!mpRewardIcons[kind]) mpRewardIcons[kind] = icon;
        // Uses the scaled width, since limitHeight() may have shrunk the icon.
        x += icon->getContentSize().width * icon->getScaleX() + 4.f;
    }
    // Takes off the gap left after the last piece: a label of 40 and an icon of 30 move x to 44
    // and then 78, and the row is 74 wide.
    row->setContentSize(engine::Size(x - 4.f, kRowHeight));
    row->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return row;
}

engine::Node* SRRewardButton::GetRewardIcon(int kind) const {
    return kind >= 0 && kind < kKinds ? mpRewardIcons[kind] : nullptr;
}

// --- paying out ------------------------------------------------------------------------------------

SRButton::Callback SRRewardButton::CallbackWrapper(const Callback& callback) {
    return [this, callback](engine::Ref* sender) {
        // The owner's function may remove the button from the screen; this reference keeps it
        // alive until the claim is finished.
        engine::RefPtr<SRRewardButton> self(this);
        // The payment and whatever the owner records of the claim commit in one write; a later
        // press pays nothing and writes nothing of its own.
        const bool paying = !mbPaid;
        // Whether this press pays is settled before RewardButtonCallback() sets mbPaid. Reading
        // the flag again afterwards would skip the save and leave the transaction open.
        CloudSaveManager* store = paying ? CloudSaveManager::GetInstance() : nullptr;
        if (store) store->startTransaction();
        RewardButtonCallback();
        if (callback) callback(sender);
        // The save comes after the owner's function so that it includes whatever that function
        // changed in the profile, and before the transaction ends so that both go into one write.
        if (Profile* profile = paying ? Profile::GetInstance() : nullptr) profile->SaveProfile();
        if (store) store->finishTransaction();
    };
}

void SRRewardButton::CollectReward() { activate(); }

void SRRewardButton::SetButtonVisibility(bool visible) {
    setEnabled(visible);
    if (mpBackground) mpBackground->setVisible(visible);
    if (mpPressedBackground) mpPressedBackground->setVisible(visible);
}

int SRRewardButton::PaidAmount(const RewardData& reward, float multiplier) {
    // The amount is a tile's id here; multiplying it would name another tile.
    if (reward.meType == kRewardDataPuzzle) return reward.miAmount;
    // The cast drops the fraction: 15 at a multiplier of 1.5 is 22.5 and pays 22.
    return static_cast<int>(static_cast<float>(reward.miAmount) * multiplier);
}

void SRRewardButton::ClaimAtOnce(const RewardData& reward) {
    Profile* profile = Profile::GetInstance();
    if (!profile) return;
    // Works on a copy so that the record keeps its plain amount. With 10 at a multiplier of 2 the
    // copy pays 20, and the later PaidAmount() call for the picture again starts from 10; changing
    // the record itself would make that 40.
    RewardData paid = reward;
    paid.miAmount = PaidAmount(reward, mfRewardMultiplier);
    profile->ClaimReward(&paid, msTargetArea);
}

void SRRewardButton::RewardButtonCallback() {
    // Paying twice would double the reward: the first call pays, later ones do nothing.
    if (mbPaid) return;
    // Set before anything is credited, so a call that comes back in while the rewards are being
    // paid stops at the test above.
    mbPaid = true;
    engine::RefPtr<SRRewardButton> self(this);
    SRScene* scene = SRScene::GetRunningSRScene();
    const RewardFlights& flights = RewardFlights::Get();
    BonusDrop* lastDrop = nullptr;

    // Goes in order of kind, not in list order, and finds one record per kind. This is why a list
    // may hold just one reward of each kind: a second one would be drawn but not paid.
    for (int kind = 0; kind < kKinds; ++kind) {
        engine::Node* icon = mpRewardIcons[kind];
        auto* reward = icon ? static_cast<RewardData*>(icon->getUserData()) : nullptr;
        if (!reward) continue;
        // Paid now, before any picture of it: a drop still in flight when the game ends has
        // nothing left to give.
        ClaimAtOnce(*reward);
        // With no running scene the reward is still credited; just its picture is left out.
        if (!scene) continue;

        // The hooks in RewardFlights are tested before use because calling an empty std::function
        // throws.
        const bool hasTarget = flights.hasTarget && flights.hasTarget(kind);
        if (kind == kRewardDataExperience) {
            if (AudioManager* audio = AudioManager::GetInstance())
                audio->PlaySoundFile(kExperienceSound, false, 0.f, 1.f);
        }
        // The icon's position is given in its row's space, so the row, its parent, converts it to
        // the world; the scene then converts that to its own space, where the drops are placed.
        const Vec2 world = icon->getParent()->convertToWorldSpace(icon->getPosition());
        const Vec2 inScene = scene->convertToNodeSpace(world);
        const int paid = PaidAmount(*reward, mfRewardMultiplier);

        // A launch that returns null falls through to the floating number, as does a reward whose
        // counter is not on screen.
        if (hasTarget && flights.launch) {
            if (BonusDrop* drop = flights.launch(scene, kind, paid, icon->getPosition(), msTargetArea, reward->miId,
                                                 reward->mbForced, inScene)) {
                lastDrop = drop;
                continue;
            }
        }
        // A puzzle gets no floating number, because its paid value is an id and not an amount.
        if (kind != kRewardDataPuzzle) {
            if (ExperienceDrop* floating = ExperienceDrop::createWithPoints(paid, floatingTypeFor(kind), 0.5f)) {
                floating->setPosition(inScene);
                scene->addChild(floating, INT_MAX);
            }
        }
    }

    if (!mDropFinishedCallback) return;
    if (!lastDrop) {
        // Called through a copy, so the function may replace or clear mDropFinishedCallback while
        // it runs.
        std::function<void(BonusDrop*)> finished = mDropFinishedCallback;
        finished(nullptr);
        return;
    }
    // The drop handed over is the one launched last in order of kind, so the callback follows that
    // single drop even when several fly.
    if (flights.whenLanded) flights.whenLanded(lastDrop, mDropFinishedCallback);
}
