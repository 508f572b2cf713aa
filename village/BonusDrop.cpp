/*
 * Turns a bonus on the map into profile content. The static create builds a drop around a
 * heap-allocated BonusDropData, and SetState then drives it: collecting starts a flight that
 * finishes in End, ending calls End at once, and killing goes straight to Kill. End credits the
 * profile by drop type and then calls Kill, which tells the listener and detaches the node. The
 * drop owns its data from init until its destructor, so all three steps can read it freely.
 */
#include "village/BonusDrop.h"

#include <type_traits>

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "menus/TopBar.h"
#include "profile/Profile.h"

namespace {

// Resource and entity drops fall to the default and get null, which makes init fail and create
// return null for them.
const char* iconFor(BonusDropType type) {
    switch (type) {
        case kBonusDropTypeCoins:
            return "gui_coins.png";
        case kBonusDropTypeRunes:
            return "gui_rune.png";
        case kBonusDropTypeExperience:
            return "gui_exp_star_01.png";
        case kBonusDropTypeInfluence:
            return "gui_influence.png";
        case kBonusDropTypePackage:
            return "gui_package_01.png";
        default:
            return nullptr;
    }
}

}  // namespace

// The origin is copied into the allocator, so the JSON stays valid after the drop is gone.
// Positions are written as doubles because Deserialize accepts nothing else for them.
void BonusDropData::Serialize(rapidjson::Value& object, rapidjson::Document::AllocatorType& allocator) const {
    if (!object.IsObject()) object.SetObject();
    object.AddMember("DropType", static_cast<int>(meType), allocator);
    object.AddMember("Count", miCount, allocator);
    object.AddMember("PosX", static_cast<double>(mMapPosition.x), allocator);
    object.AddMember("PosY", static_cast<double>(mMapPosition.y), allocator);
    object.AddMember("AdditionalParameter", miAdditionalParameter, allocator);
    object.AddMember("DropOrigin", rapidjson::Value(msOrigin.c_str(), allocator), allocator);
}

void BonusDropData::Deserialize(const rapidjson::Value& object) {
    if (!object.IsObject()) return;
    // Casting to the field's own type lets one helper fill both the enum and the plain ints. A
    // missing or mistyped key leaves the field as it was.
    auto integer = [&object](const char* key, auto& out) {
        auto found = object.FindMember(key);
        if (found != object.MemberEnd() && found->value.IsInt())
            out = static_cast<std::decay_t<decltype(out)>>(found->value.GetInt());
    };
    auto real = [&object](const char* key, float& out) {
        auto found = object.FindMember(key);
        // IsDouble is strict: a position stored as 5 is an integer to RapidJSON and is ignored,
        // while 5.0 is read.
        if (found != object.MemberEnd() && found->value.IsDouble()) out = static_cast<float>(found->value.GetDouble());
    };
    integer("DropType", meType);
    integer("Count", miCount);
    integer("AdditionalParameter", miAdditionalParameter);
    real("PosX", mMapPosition.x);
    real("PosY", mMapPosition.y);
    auto origin = object.FindMember("DropOrigin");
    if (origin != object.MemberEnd() && origin->value.IsString())
        msOrigin.assign(origin->value.GetString(), origin->value.GetStringLength());
}

BonusDrop* BonusDrop::create(VillageDefinition* village, BonusDropData* data, bool showAmountLabel) {
    auto* drop = new BonusDrop();
    if (drop->init(village, data, showAmountLabel)) {
        drop->autorelease();
        return drop;
    }
    // init takes the data as its first step after its checks. If it failed before that, mpData is
    // null and the data is freed here; if it failed later, for want of an icon, the destructor
    // frees it. Either way it is freed exactly once.
    if (!drop->mpData) delete data;
    delete drop;
    return nullptr;
}

BonusDrop::~BonusDrop() { delete mpData; }

bool BonusDrop::init(VillageDefinition* village, BonusDropData* data, bool showAmountLabel) {
    if (!data || !Node::init()) return false;
    mpData = data;
    mpVillage = village;
    mbShowAmountLabel = showAmountLabel;
    const char* frame = iconFor(data->meType);
    mpIcon = frame ? engine::Sprite::createWithSpriteFrameName(frame) : nullptr;
    if (!mpIcon) return false;
    mpIcon->setAnchorPoint(engine::Vec2::ZERO);
    addChild(mpIcon, 1);
    // The icon sits with its bottom left corner on the node's origin and gives the node its size.
    // With the middle anchor, the drop's position then means the centre of the icon.
    setContentSize(mpIcon->getContentSize());
    setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    return true;
}

void BonusDrop::SetState(BonusDropState state) {
    if (state == meState) return;
    const BonusDropState previous = meState;
    // Stored before the handlers run, since End reads it. The checks below use only the parameter
    // and a local, because the drop may already be freed when a handler returns.
    meState = state;
    if (state == kBonusDropStateCollecting) Collect();
    if (state == kBonusDropStateEnding) End();
    if (state == kBonusDropStateKilled && previous != kBonusDropStateKilled) Kill();
}

void BonusDrop::Collect() {
    engine::Vec2 target;
    if (TopBar* bar = TopBar::spInstance) {
        switch (mpData->meType) {
            case kBonusDropTypeCoins:
                target = bar->GetMoneyWorldPosition();
                break;
            case kBonusDropTypeRunes:
                target = bar->GetRunesWorldPosition();
                break;
            case kBonusDropTypeExperience:
                target = bar->GetXPProgressBarWorldPosition();
                break;
            case kBonusDropTypeInfluence:
                target = bar->GetInfluenceWorldPosition();
                break;
            default:
                break;
        }
    }
    // The counters report world positions, but MoveTo works in the parent's space.
    if (getParent()) target = getParent()->convertToNodeSpace(target);
    runAction(engine::Sequence::create(engine::EaseSineIn::create(engine::MoveTo::create(kFlightSeconds, target)),
                                       engine::CallFunc::create([this] { End(); })));
}

void BonusDrop::End() {
    if (Profile* profile = Profile::GetInstance()) {
        const int count = mpData->miCount;
        const std::string& origin = mpData->msOrigin;
        switch (mpData->meType) {
            case kBonusDropTypeEntity:
                profile->ClaimToolReward(mpData->miAdditionalParameter, count, mpData->mbFlag);
                break;
            case kBonusDropTypeCoins:
                profile->IncreaseGoldBy(count, origin);
                break;
            case kBonusDropTypeRunes:
                profile->IncreaseRunesBy(count, origin);
                break;
            case kBonusDropTypeExperience:
                profile->IncreaseExp(static_cast<uint32_t>(count));
                break;
            case kBonusDropTypeInfluence:
                profile->ChangeInfluencePoints(count, false, origin);
                break;
            case kBonusDropTypePackage:
                profile->UnlockPuzzle(count);
                break;
            default:
                break;
        }
    }
    if (meState != kBonusDropStateKilled) {
        // Set before Kill so that a listener asking for the killed state again changes nothing.
        meState = kBonusDropStateKilled;
        Kill();
    }
}

void BonusDrop::Kill() {
    engine::RefPtr<BonusDrop> self(this);  // the finishing function and the removal may free it
    if (mOnKilled) {
        // Calling a copy keeps the function alive even if the listener replaces or clears
        // mOnKilled while it runs.
        std::function<void(BonusDrop*)> onKilled = mOnKilled;
        onKilled(this);
    }
    if (getParent()) {
        // Stopping the flight keeps its final callback from calling End, so a drop killed in
        // mid-air credits nothing.
        stopAllActions();
        removeFromParentAndCleanup(true);
    }
}
