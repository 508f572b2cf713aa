/*
 * Drives a reward from its first hop to its payment as a one-way run of states. SetState starts
 * the hop, the flight or the end, and callbacks closing the action sequences carry it on: the
 * hop's callback enters the collecting state, the flight's callback calls End. End credits the
 * content or only shows it landing, then goes through Kill, after which SetState does nothing
 * more. A parent may hold the last reference, so methods that can detach the node keep a local
 * RefPtr to it. Targets, sounds and credits are read from mpData, which must therefore live as
 * long as the node.
 */
#include "village/drops/BonusDrop.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <type_traits>

#include "board/BoardEvents.h"
#include "board/BoardRandom.h"
#include "core/audio/AudioManager.h"
#include "core/effects/ExperienceDrop.h"
#include "core/effects/VRNParticle.h"
#include "core/effects/VRNParticleGenerator.h"
#include "core/events/ActionIntIntData.h"
#include "core/events/VRNEventManager.h"
#include "core/helpers/MathHelper.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "data/ResourceDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/scene/Sprite.h"
#include "menus/BottomMenuBar.h"
#include "menus/TopBar.h"
#include "profile/Profile.h"
#include "ui/FingerPointer.h"
#include "village/definition/VillageDefinition.h"

namespace {

// This resource id gets its own treatment: it flies to the worker counter instead of the market,
// plays sound 103 instead of 40 and refreshes the top bar on landing, which other resources do
// not.
constexpr int kFreeWorkers = VillageDefinition::kResourceFreeWorkers;

// Null for resources and entities, whose picture init takes from their definitions, and for a
// value outside the enum, which a loaded record can hold because Deserialize casts whatever
// integer it finds.
const char* FixedIconFor(BonusDropType type) {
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

void PlaySound(int sound) {
    if (AudioManager* audio = AudioManager::GetInstance())
        audio->PlaySoundFile(static_cast<SoundName>(sound), false, 0.f, 1.f);
}

void RefreshTopBar(int parts) { sendEvent(new VRNEventUpdateTopBar(new UpdateTopBarData(parts, true))); }

void Send(const char* name, VRNEventType type, IVRNEventData* data = nullptr) {
    sendEvent(new VRNEvent(name, type, data));
}

}  // namespace

void BonusDropData::Serialize(rapidjson::Value& object, rapidjson::Document::AllocatorType& allocator) const {
    // AddMember requires an object, so another kind of value is replaced by an empty one. Members
    // already present stay, and RapidJSON does not look for duplicates, so pass a fresh value for
    // each record.
    if (!object.IsObject()) object.SetObject();
    object.AddMember("DropType", static_cast<int>(meType), allocator);
    object.AddMember("Count", miCount, allocator);
    // Positions are written as doubles because Deserialize accepts them only when IsDouble holds:
    // 5.0 is read back, a plain 5 would be ignored.
    object.AddMember("PosX", static_cast<double>(mMapPosition.x), allocator);
    object.AddMember("PosY", static_cast<double>(mMapPosition.y), allocator);
    object.AddMember("AdditionalParameter", miAdditionalParameter, allocator);
    // The allocator overload copies the text into the document, so the JSON stays valid after this
    // record is freed. The literal keys are only referenced.
    object.AddMember("DropOrigin", rapidjson::Value(msOrigin.c_str(), allocator), allocator);
}

void BonusDropData::Deserialize(const rapidjson::Value& object) {
    if (!object.IsObject()) return;
    // The decay strips the reference from the deduced type, so one lambda fills both the enum and
    // the int fields. The range of the enum is not checked here; init refuses unknown types by
    // finding no picture for them.
    auto integer = [&object](const char* key, auto& out) {
        auto found = object.FindMember(key);
        if (found != object.MemberEnd() && found->value.IsInt())
            out = static_cast<std::decay_t<decltype(out)>>(found->value.GetInt());
    };
    auto real = [&object](const char* key, float& out) {
        auto found = object.FindMember(key);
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
    // init stores a non-null record before any later check can fail, and from then on the
    // destructor frees it. Deleting here only while mpData is still null prevents a double free.
    if (!drop->mpData) delete data;
    delete drop;
    return nullptr;
}

BonusDrop::~BonusDrop() { delete mpData; }

bool BonusDrop::init(VillageDefinition* village, BonusDropData* data, bool showAmountLabel) {
    if (!data) return false;
    mpData = data;
    mpVillage = village;
    mbShowAmountLabel = showAmountLabel;
    if (!Node::init()) return false;
    std::string frame;
    float scale = 1.f;
    switch (data->meType) {
        case kBonusDropTypeResource: {
            const ResourceDefinition* resource =
                village ? village->GetAvailableResourceDefinition(data->miAdditionalParameter) : nullptr;
            if (!resource) return false;
            miResourceID = resource->miResourceID;
            frame = resource->msIconName;
            scale = 0.5f;
            break;
        }
        case kBonusDropTypeEntity: {
            const Config* config = Config::GetInstance();
            const EntityDefinition* entity =
                village && config ? config->GetEntityDefinition(data->miAdditionalParameter) : nullptr;
            // entity is null when the village or the config is missing, so the first half of this
            // test also guards the use of village in the second.
            if (!entity || village->GetEntityAvailabilityCount(entity->miID) == 0) return false;
            frame = entity->msGraphicName + ".png";
            scale = 0.5f;
            break;
        }
        default:
            if (const char* fixed = FixedIconFor(data->meType)) frame = fixed;
            break;
    }
    if (frame.empty()) return false;
    mpIcon = engine::Sprite::createWithSpriteFrameName(frame);
    if (!mpIcon) return false;
    mpIcon->setScale(scale);
    // The icon's lower left corner sits on the node's origin and the content size is the scaled
    // icon: a 90 by 60 picture at scale 0.5 gives a 45 by 30 box that the icon fills exactly. The
    // glow, the edge checks, the trail and the finger all use that size.
    mpIcon->setAnchorPoint(engine::Vec2::ZERO);
    mpIcon->setPosition(engine::Vec2::ZERO);
    addChild(mpIcon, 1);
    const engine::Size icon = mpIcon->getContentSize();
    setContentSize(engine::Size(icon.width * scale, icon.height * scale));
    setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    mpGlow = engine::Sprite::createWithSpriteFrameName(kGlowFrame);
    // The glow is decoration, so a missing frame does not make init fail. Its z order 0 puts it
    // under the icon at 1.
    if (mpGlow) {
        mpGlow->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        mpGlow->setPosition(engine::Vec2(getContentSize().width / 2.f, getContentSize().height / 2.f));
        addChild(mpGlow, 0);
    }
    return true;
}

void BonusDrop::SetState(BonusDropState state) {
    // A drop that is gone stays gone: it neither credits nor ends a second time.
    if (state == meState || meState == kBonusDropStateKilled) return;
    // Kill removes the node, whose parent may hold its last reference; it lives until this returns.
    engine::RefPtr<BonusDrop> self(this);
    switch (state) {
        case kBonusDropStateBouncing:
            Bounce();
            break;
        case kBonusDropStateCollecting:
            Collect();
            break;
        case kBonusDropStateEnding:
            End();
            // End has already run Kill and set the killed state. Falling through would overwrite
            // that with the ending state and let a later call credit the drop again.
            if (meState == kBonusDropStateKilled) return;
            break;
        case kBonusDropStateKilled:
            Kill();
            break;
        default:
            break;
    }
    // Written after the step has run, so code called from inside Bounce, Collect or Kill still
    // sees the former state.
    meState = state;
}

void BonusDrop::Bounce() {
    setOpacity(255);
    // Hidden during the random delay; Show in the sequence below reveals it as the hop starts.
    setVisible(false);
    const float r1 = BoardRandom::Uniform();
    const float r2 = BoardRandom::Uniform();
    const float r3 = BoardRandom::Uniform();
    const float r4 = BoardRandom::Uniform();
    // Signed sideways distance: r1 picks the direction, r2 the length, so r1 = 0.8 and r2 = 0.5
    // give 120. h and g are the first and second leg, half each unless an edge changes them.
    float f = (r1 > 0.5f ? 1.f : -1.f) * (r2 * 100.f + 70.f);
    float h = f / 2.f;
    float g = f / 2.f;
    if (engine::Node* parent = getParent()) {
        // The hop stays on screen: it leaves an edge it overlaps, and rebounds from one it would cross.
        const float l = parent->convertToWorldSpace(getPosition()).x;
        const float W = engine::Director::getInstance()->getWinSize().width;
        const float w = getContentSize().width * getScaleX();
        if (l + w / 2.f > W) {
            // Already over the right edge, so the hop turns left and gains the overlap: with W =
            // 1000, l = 990, w = 40 and f = 120 the overlap is 10 and f becomes -130. The next
            // branch mirrors this for the left edge.
            f = -std::fabs(f) - (l + w / 2.f - W);
            g = f / 2.f;
        } else if (l - w / 2.f < 0.f) {
            f = std::fabs(f) - (l - w / 2.f);
            g = f / 2.f;
        }
        if (l + f + w / 2.f > W) {
            // Reflects the way at the right edge. With W = 1000, l = 900, w = 40 and f = 120 the
            // drop would overrun by 40, so h = 80 takes its border to the edge and g = -40 brings
            // it back, ending at 940.
            h = f - std::fabs(l + f + w / 2.f - W);
            g = h - f;
        } else if (l + f - w / 2.f < 0.f) {
            // The same at the left edge: l = 50, w = 40 and f = -120 give h = -30, up to the edge,
            // and g = 90 back, ending at 110.
            h = -(l - w / 2.f);
            g = h - f;
        } else {
            h = g;
        }
    }
    // Both sequences begin with this one delay, so the vertical and the sideways motion start
    // together.
    const float delay = r4 * 0.1f;
    const float height = r3 * 100.f + 80.f;
    runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::CallFunc::create([] { PlaySound(39); }), engine::Show::create(),
        engine::EaseSineOut::create(engine::MoveBy::create(0.3f, engine::Vec2(0.f, height))),
        engine::EaseBounceOut::create(engine::MoveBy::create(1.0f, engine::Vec2(0.f, -height))),
        engine::CallFunc::create([this] { SetState(kBonusDropStateCollecting); })));
    // The legs share 1.3 seconds by length, matching the 0.3 up and 1.0 down of the vertical move.
    // Since |h| + |g| equals |f|, legs of 80 and -40 for f = 120 take about 0.87 and 0.43 seconds.
    // The zero test avoids a division by zero.
    const float first = f != 0.f ? std::fabs(h / f) * 1.3f : 0.f;
    const float second = f != 0.f ? std::fabs(g / f) * 1.3f : 0.f;
    runAction(engine::Sequence::create(
        engine::DelayTime::create(delay),
        engine::EaseSineOut::create(engine::Sequence::create(engine::MoveBy::create(first, engine::Vec2(h, 0.f)),
                                                             engine::MoveBy::create(second, engine::Vec2(g, 0.f))))));
}

engine::Vec2 BonusDrop::TargetWorldPosition() const {
    // A missing bar yields the zero point, so the flight still has an end and its closing callback
    // still runs.
    const TopBar* top = TopBar::spInstance;
    const BottomMenuBar* bottom = BottomMenuBar::spInstance;
    switch (mpData->meType) {
        case kBonusDropTypeResource:
            if (miResourceID == kFreeWorkers) return top ? top->GetWorkerWorldPosition() : engine::Vec2::ZERO;
            return bottom ? bottom->GetMarketWorldPosition() : engine::Vec2::ZERO;
        case kBonusDropTypeEntity:
            return bottom ? bottom->GetToolsShopWorldPosition(engine::Vec2::ANCHOR_MIDDLE_BOTTOM) : engine::Vec2::ZERO;
        case kBonusDropTypeCoins:
            return top ? top->GetMoneyWorldPosition() : engine::Vec2::ZERO;
        case kBonusDropTypeRunes:
            return top ? top->GetRunesWorldPosition() : engine::Vec2::ZERO;
        case kBonusDropTypeExperience:
            return top ? top->GetXPProgressBarWorldPosition() : engine::Vec2::ZERO;
        case kBonusDropTypeInfluence:
            return top ? top->GetInfluenceWorldPosition() : engine::Vec2::ZERO;
        case kBonusDropTypePackage:
            return bottom ? bottom->GetAlmanacButtonWorldPosition() : engine::Vec2::ZERO;
        default:
            return engine::Vec2::ZERO;
    }
}

void BonusDrop::Collect() {
    engine::RefPtr<BonusDrop> self(this);
    // The label goes to the parent, not the drop, so it stays where the drop was picked up. It
    // must be added before the drop changes parents below, while position and parent still belong
    // together.
    if (mbShowAmountLabel && getParent()) {
        const DropType icon = mpData->meType == kBonusDropTypeExperience ? kDropTypeExperience : kDropTypeNone;
        if (ExperienceDrop* label = ExperienceDrop::createWithPoints(mpData->miCount, icon, 2.5f)) {
            label->setPosition(getPosition());
            getParent()->addChild(label, getLocalZOrder());
        }
    }
    const engine::Vec2 target = TargetWorldPosition();
    // Above the top bar, where it stays in sight over every map layer.
    TopBar* bar = TopBar::spInstance;
    if (bar && bar->getParent() && getParent() && getParent() != bar->getParent()) {
        engine::Node* above = bar->getParent();
        // Taken before the drop leaves its old parent and converted back under the new one, so it
        // does not jump on screen.
        const engine::Vec2 world = getParent()->convertToWorldSpace(getPosition());
        // Computed in long long because the bar's order plus one could overflow an int. A drop at
        // 5 with the bar at 100 gets 101, while one already at 500 keeps 500.
        const int z = static_cast<int>(std::max<long long>(
            getLocalZOrder(), std::min<long long>(INT_MAX, static_cast<long long>(bar->getLocalZOrder()) + 1)));
        // Passing false keeps the node's actions, as this call may come from the hop's own
        // sequence. self holds the node while it has no parent.
        removeFromParentAndCleanup(false);
        above->addChild(this, z);
        setPosition(above->convertToNodeSpace(world));
    }
    // Read only after the possible move, because the curve points must be in the same space as
    // getPosition.
    engine::Node* parent = getParent();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float r = BoardRandom::Uniform();
    const float r2 = BoardRandom::Uniform();
    // The screen centre with up to 10 units of scatter on each axis, so drops collected together
    // do not share one curve: r = 0.75 shifts x by 5.
    engine::Vec2 middle(win.width / 2.f + (2.f * r - 1.f) * 10.f, win.height / 2.f + (2.f * r2 - 1.f) * 10.f);
    engine::Vec2 end = target;
    if (parent) {
        middle = parent->convertToNodeSpace(middle);
        end = parent->convertToNodeSpace(target);
    }
    engine::BezierConfig toMiddle, toEnd;
    MathHelper::GetBezierConfigsForMoveThroughPoint(getPosition(), middle, end, toMiddle, toEnd);
    // Two curves of 0.4 seconds each under a single easing, so the speed does not restart at the
    // middle point. The state stays collecting until End runs.
    runAction(engine::Sequence::create(
        engine::EaseSineIn::create(engine::Sequence::create(engine::BezierTo::create(kFlightSeconds / 2.f, toMiddle),
                                                            engine::BezierTo::create(kFlightSeconds / 2.f, toEnd))),
        engine::CallFunc::create([this] { End(); })));
    PlaySound(mpData->meType == kBonusDropTypeResource && miResourceID == kFreeWorkers ? 103 : 40);
    mfCollectTimeLeft = kFlightSeconds;
    // update follows the flight: it counts the remaining time down and moves the trail along.
    scheduleUpdate();
    const char* trailFile = mpData->meType == kBonusDropTypeRunes ? "Particles/rune_trail_particle.plist"
                                                                  : "Particles/trail_particle.plist";
    VRNParticleGenerator* particles = VRNParticleGenerator::GetInstance();
    if (parent && !mpTrailParticle && particles) {
        if (VRNParticle* trail = particles->GetParticleWithFile(trailFile)) {
            trail->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
            // The trail is a sibling one layer below the drop, not its child, so it can fade out
            // after the drop has gone. The INT_MIN test keeps the subtraction from overflowing.
            parent->addChild(trail, getLocalZOrder() == INT_MIN ? INT_MIN : getLocalZOrder() - 1);
            mpTrailParticle = trail;
            PlaceTrail();
        }
    }
}

void BonusDrop::PlaceTrail() {
    if (mpTrailParticle) mpTrailParticle->setPosition(getPosition() + engine::Vec2(0.f, getContentSize().height / 2.f));
}

void BonusDrop::update(float dt) {
    // Held at zero: 0.01 left and a dt of 0.016 give 0, not a negative time.
    mfCollectTimeLeft = std::max(0.f, mfCollectTimeLeft - dt);
    PlaceTrail();
}

void BonusDrop::End() {
    engine::RefPtr<BonusDrop> self(this);
    PlaySound(41);
    if (mbPictureOnly) {
        ShowLanding();
    } else {
        // Unlisted before the credit, so the village no longer lists the drop while the profile
        // changes. Credit still reads mpData afterwards, so this call must not free the record.
        if (mpVillage) mpVillage->RemoveBonusDropData(mpData);
        Credit();
    }
    // Events sent during the landing can reach code that kills the drop, and Kill must not then
    // run twice. The state is set by hand because the flight's callback does not go through
    // SetState.
    if (meState != kBonusDropStateKilled) {
        Kill();
        meState = kBonusDropStateKilled;
    }
}

void BonusDrop::Credit() {
    Profile* profile = Profile::GetInstance();
    const int count = mpData->miCount;
    const std::string& origin = mpData->msOrigin;
    switch (mpData->meType) {
        case kBonusDropTypeResource:
            if (profile) profile->AddUnlockedResource(miResourceID, false);
            if (mpVillage) mpVillage->ChangeResourceQuantity(miResourceID, count, true);
            Send("ResourceCollectedFromBonus", kVRNEventResourceCollectedFromBonus);
            Send("ResourceGathered", kVRNEventResourceGathered, new ActionIntIntData(miResourceID, count));
            break;
        case kBonusDropTypeEntity:
            if (profile) profile->ClaimToolReward(mpData->miAdditionalParameter, count, mpData->mbFlag);
            break;
        case kBonusDropTypeCoins:
            if (profile) profile->IncreaseGoldBy(count, origin);
            break;
        case kBonusDropTypeRunes:
            if (profile) profile->IncreaseRunesBy(count, origin);
            break;
        case kBonusDropTypeExperience:
            // A saved drop is outside input: a negative amount must not wrap into a huge gain.
            if (profile) profile->IncreaseExp(static_cast<uint32_t>(std::max(0, count)));
            break;
        case kBonusDropTypeInfluence:
            if (profile) profile->ChangeInfluencePoints(count, false, origin);
            break;
        case kBonusDropTypePackage:
            // For a package the count is an id, not an amount.
            if (profile) profile->UnlockPuzzle(count);
            break;
        default:
            break;
    }
    // Comes after the credit, so refreshed counters and listeners find the new totals.
    ShowLanding();
}

// Reached from Credit after paying, or straight from End for a picture-only drop, so nothing here
// may change the player's holdings.
void BonusDrop::ShowLanding() {
    switch (mpData->meType) {
        case kBonusDropTypeResource:
            if (miResourceID == kFreeWorkers) RefreshTopBar(8);
            break;
        case kBonusDropTypeEntity:
            // A credited tool says so itself; a paid one only arrives here.
            if (mbPictureOnly) Send("ToolCollectedFromBonus", kVRNEventToolCollectedFromBonus);
            break;
        case kBonusDropTypeCoins:
            Send("MoneyCollectedFromBonus", kVRNEventMoneyCollectedFromBonus);
            RefreshTopBar(1);
            break;
        case kBonusDropTypeRunes:
            Send("RunesCollectedFromBonus", kVRNEventRunesCollectedFromBonus);
            RefreshTopBar(32);
            break;
        case kBonusDropTypeExperience:
            if (TopBar::spInstance) TopBar::spInstance->BoingExperienceCrest();
            RefreshTopBar(128);
            break;
        case kBonusDropTypeInfluence:
            Send("InfluenceCollectedFromBonus", kVRNEventInfluenceCollectedFromBonus);
            RefreshTopBar(64);
            break;
        default:
            break;
    }
}

void BonusDrop::Kill() {
    engine::RefPtr<BonusDrop> self(this);  // the finishing function and the removal may free it
    unscheduleUpdate();
    if (mpTrailParticle) {
        // The trail is not removed with the drop: emission stops, the live particles run out and
        // the system then removes itself. The pointer is cleared because it may dangle after that.
        mpTrailParticle->stopAllActions();
        if (auto* trail = dynamic_cast<VRNParticle*>(mpTrailParticle)) {
            trail->setAutoRemoveOnFinish(true);
            trail->stopSystem();
        }
        mpTrailParticle = nullptr;
    }
    if (mOnKilled) {
        // Called through a copy, so the callback may replace or clear mOnKilled without destroying
        // the function that is running.
        std::function<void(BonusDrop*)> onKilled = mOnKilled;
        onKilled(this);
    }
    // Asked only now, because the callback may already have taken the drop off its parent.
    if (getParent()) {
        stopAllActions();
        removeFromParentAndCleanup(true);
    }
}

void BonusDrop::SpawnFingerPointer() {
    if (mpDropFingerPointer) return;
    FingerPointer* finger = FingerPointer::create(-40.f, FingerPointer::kAnimationTap);
    if (!finger) return;
    finger->setPosition(engine::Vec2(getContentSize().width / 2.f, getContentSize().height / 2.f));
    finger->setOpacity(0);
    // Layer 2 puts the finger above the icon, and as a child it moves with the drop.
    addChild(finger, 2);
    finger->runAction(engine::EaseSineInOut::create(engine::FadeIn::create(0.4f)));
    mpDropFingerPointer = finger;
}

void BonusDrop::RemoveFingerPointer() {
    if (!mpDropFingerPointer) return;
    engine::Node* finger = mpDropFingerPointer;
    // Cleared before the fade, so a new finger can be spawned during those 0.2 seconds while the
    // old one removes itself.
    mpDropFingerPointer = nullptr;
    finger->runAction(engine::Sequence::create(engine::EaseSineInOut::create(engine::FadeOut::create(0.2f)),
                                               engine::RemoveSelf::create()));
}
