/*
 * Puts one wrapper object between the game and a replaceable device bridge for ads, analytics and
 * config values. QueryForAds queues zones, RefreshAdQueryQueue asks the bridge about one at a
 * time, and AdCheck announces the answer and starts the next. ShowAdForZone mutes the game and
 * holds the queue until OnAdClose; a finished rewarded video is turned into a saved time event. Ad
 * callbacks look the wrapper up again, so one that finds no wrapper is dropped. Without a bridge,
 * the forwarding calls do nothing or return an empty value.
 */
#include "platform/analytics/Fuseboxx.h"

#include <cstdlib>

#include "core/audio/AudioManager.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/time/TimeManager.h"
#include "data/AdRewardDefinition.h"
#include "data/Config.h"
#include "engine/base/JniEnvironment.h"
#include "engine/base/Log.h"
#include "platform/ads/VRNEventAdsAvailable.h"
#include "platform/analytics/FuseboxxAndroid.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "platform/analytics/FuseboxxImplementationTest.h"
#include "profile/Profile.h"

namespace {

constexpr const char* kTag = "Fuseboxx";

/// The definition a "Random" reward grants; null when nothing can be chosen.
const AdRewardDefinition* ChooseRandomReward(const Config& config, int watchedRewardAds) {
    // As long as no rewarded video has been counted, definition 1 is granted without a draw. The
    // caller passes 0 for a missing profile too.
    if (watchedRewardAds < 1) return config.GetAdRewardDefinition(1);
    // Each definition replaces the choice with the chance of its share of the sum so far, so that
    // the last choice made wins each with its share of the total.
    const AdRewardDefinition* chosen = nullptr;
    float sum = 0.f;
    // With chances 1, 1 and 2 the first is always taken, the second replaces it with 1/2 and the
    // third with 2/4, which leaves 1/4, 1/4 and 1/2. One positive chance is therefore enough for a
    // result.
    for (const auto& [id, definition] : config.GetAdRewardDefinitions()) {
        if (!definition || definition->mfChance <= 0.f) continue;
        sum += definition->mfChance;
        if (sum <= 0.f) continue;
        // The quotient is below 1 as a double but may round up to 1 as a float; the <= below still
        // accepts it for the first definition, whose share is 1.
        const float u = static_cast<float>(static_cast<double>(lrand48()) / 2147483648.0);
        if (u <= definition->mfChance / sum) chosen = definition;
    }
    return chosen;
}

}  // namespace

Fuseboxx* Fuseboxx::Create() {
    if (spInstance) return spInstance;
    spInstance = new Fuseboxx();
    // The device bridge comes with the engine's Java VM; without one the wrapper has no bridge.
    if (engine::JniEnvironment::HasJavaVM()) {
        // The wrapper owns the bridge whose callback points back to it. A callback during
        // construction would find an empty queue and return.
        Fuseboxx* fuseboxx = spInstance;
        fuseboxx->mpFuseboxxImpl =
            std::make_unique<FuseboxxAndroid>([fuseboxx] { fuseboxx->OnFuseboxxInitialization(); });
    }
    return spInstance;
}

void Fuseboxx::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}

// A test bridge answers for itself, so support can be simulated without a Java VM; any other
// bridge counts as supported only while a VM is present.
bool Fuseboxx::IsSupported() {
    const IFuseboxx* bridge = spInstance ? spInstance->mpFuseboxxImpl.get() : nullptr;
    if (!bridge) return false;
    if (const auto* test = dynamic_cast<const FuseboxxImplementationTest*>(bridge)) return test->IsSupported();
    return engine::JniEnvironment::HasJavaVM();
}

// Takes ownership and deletes the previous bridge. Null leaves the wrapper without one.
void Fuseboxx::SetImplementation(IFuseboxx* implementation) { mpFuseboxxImpl.reset(implementation); }

void Fuseboxx::StartSession() {
    engine::log(kTag, engine::LogLevel::Info, "Fuseboxx::StartSession");
    if (mpFuseboxxImpl) mpFuseboxxImpl->StartSession();
}

// Zones queued before the session was ready start here. The bridge has to set mbSessionStarted
// before it calls this, or the queue stays put.
void Fuseboxx::OnFuseboxxInitialization() { RefreshAdQueryQueue(); }

void Fuseboxx::RefreshAdQueryQueue() {
    if (mbAdQueryInProgress || mbAdShowing || mmAdQueryQueue.empty()) return;
    if (!mpFuseboxxImpl || !mpFuseboxxImpl->mbSessionStarted) return;
    // Set before the bridge is called: an answer given inside that call clears the flag through
    // AdCheck, and setting it afterwards would block the queue. The zone below is a copy for the
    // same reason, since AdCheck erases the entry.
    mbAdQueryInProgress = true;
    // The zone stays queued until its answer.
    const auto [zone, preload] = *mmAdQueryQueue.begin();
    auto answer = [](bool available, const std::string& answered) {
        if (Fuseboxx* fuseboxx = Fuseboxx::GetInstance()) fuseboxx->AdCheck(available, answered);
    };
    if (preload) {
        engine::log(kTag, engine::LogLevel::Debug, "Fuseboxx::RefreshAdQueryQueue preloading=%s", zone.c_str());
        mpFuseboxxImpl->PreloadAd(answer, zone);
    } else {
        engine::log(kTag, engine::LogLevel::Debug, "Fuseboxx::RefreshAdQueryQueue querying=%s", zone.c_str());
        mpFuseboxxImpl->HasAdAvailable(answer, zone);
    }
}

void Fuseboxx::QueryForAds(const std::string& zone, bool preload) {
    mmAdQueryQueue.emplace(zone, preload);
    RefreshAdQueryQueue();
}

void Fuseboxx::AdCheck(bool available, const std::string& zone) {
    engine::log(kTag, engine::LogLevel::Debug, "Fuseboxx::AdCheck zone=%s, available=%d", zone.c_str(),
                available ? 1 : 0);
    sendEvent(new VRNEventAdsAvailable(available, zone));
    // The entry has to go before the refresh, or the same zone could be asked again at once. An
    // unavailable zone leaves the queue too and is asked again only after a new QueryForAds.
    mmAdQueryQueue.erase(zone);
    mbAdQueryInProgress = false;
    RefreshAdQueryQueue();
}

void Fuseboxx::ShowAdForZone(const std::string& zone) {
    engine::log(kTag, engine::LogLevel::Info, "Fuseboxx::ShowAdForZone zoneID=%s", zone.c_str());
    // A second request while an ad shows is ignored; going on would save the muted volumes, 0, as
    // the ones to restore.
    if (mbAdShowing) return;
    mbAdShowing = true;
    msCurrentAdZone = zone;
    if (AudioManager* audio = AudioManager::GetInstance()) {
        mfSavedMusicModifier = audio->GetGlobalMusicVolumeModifier();
        mfSavedSoundModifier = audio->GetGlobalSoundVolumeModifier();
        audio->SetGlobalMusicVolumeModifier(0.f);
        audio->SetGlobalSoundVolumeModifier(0.f);
    }
    if (!mpFuseboxxImpl) {
        // Nothing can show it: closed at once, so the sound and a waiting transition go on.
        OnAdClose();
        return;
    }
    mpFuseboxxImpl->ShowAd(
        [] {
            if (Fuseboxx* fuseboxx = Fuseboxx::GetInstance()) fuseboxx->OnAdClose();
        },
        [](FuseboxxReward reward) {
            if (Fuseboxx* fuseboxx = Fuseboxx::GetInstance()) fuseboxx->OnRewardedVideoFinish(std::move(reward));
        },
        zone);
}

void Fuseboxx::OnAdClose() {
    engine::log(kTag, engine::LogLevel::Info, "Fuseboxx::OnAdClose msCurrentAdZone=%s", msCurrentAdZone.c_str());
    // A close without a shown ad would restore modifiers saved for no ad.
    if (!mbAdShowing) return;
    // Cleared before QueryForAds, because the queue does not move while an ad shows. This restarts
    // queries held back meanwhile and preloads the closed zone for its next use.
    mbAdShowing = false;
    QueryForAds(msCurrentAdZone, true);
    if (AudioManager* audio = AudioManager::GetInstance()) {
        audio->SetGlobalMusicVolumeModifier(mfSavedMusicModifier);
        audio->SetGlobalSoundVolumeModifier(mfSavedSoundModifier);
    }
    // Sent last, when the volumes are back and the flag is down, so a listener can show another
    // ad.
    sendEvent(new VRNEvent("AdClosed", kVRNEventAdClosed, new VRNEventData<std::string>(msCurrentAdZone)));
}

// Grants nothing directly: it settles a currency and an amount and schedules them as a time event.
// The three fixed types use the amount of the reward, while "Random" ignores it and uses the drawn
// definition. An unknown type or a failed draw returns early, with nothing scheduled or counted.
void Fuseboxx::OnRewardedVideoFinish(FuseboxxReward reward) {
    Profile* profile = Profile::GetInstance();
    int currency = 0;
    int amount = 0;
    if (reward.msRewardType == "Influence") {
        currency = kCurrencyInfluence;
        amount = reward.miRewardAmount;
    } else if (reward.msRewardType == "Runes") {
        currency = kCurrencyRunes;
        amount = reward.miRewardAmount;
    } else if (reward.msRewardType == "Money") {
        currency = kCurrencyCoins;
        amount = reward.miRewardAmount;
    } else if (reward.msRewardType == "Random") {
        const Config* config = Config::GetInstance();
        const AdRewardDefinition* chosen =
            config ? ChooseRandomReward(*config, profile ? profile->WatchedRewardAds : 0) : nullptr;
        if (!chosen) {
            engine::log(kTag, engine::LogLevel::Warning, "Fuseboxx::OnRewardedVideoFinish no ad reward to draw");
            return;
        }
        currency = chosen->meCurrency;
        amount = chosen->miValue;
    } else {
        engine::log(kTag, engine::LogLevel::Warning, "Fuseboxx::OnRewardedVideoFinish unknown reward type %s",
                    reward.msRewardType.c_str());
        return;
    }
    // The saved tag keeps the amount and the currency in 16 bits each; equal grants share a tag.
    const uint32_t parameter =
        ((static_cast<uint32_t>(amount) & 0xFFFFu) << 16) | (static_cast<uint32_t>(currency) & 0xFFFFu);
    // An amount of 5 in currency 2 makes the parameter 0x00050002, or 327682. Amounts must fit 0
    // to 65535, since higher bits are masked away.
    if (TimeManager* time = TimeManager::getInstance()) {
        time->scheduleTimeEvent(0, makeTimeEventTag(kTimeEventAdReward, parameter));
        // Stored in the document without forcing the container write.
        time->Save(true);
    }
    // Fixed rewards count as well, so after one "Money" video the first "Random" is already drawn
    // by chance.
    if (profile) ++profile->WatchedRewardAds;
}

// Can be called before Create or after Cleanup; the result is then empty, just as without a
// bridge.
std::string Fuseboxx::GetFuseboxxConfigValue(const std::string& key) {
    return spInstance ? spInstance->GetConfigValue(key) : std::string();
}

std::string Fuseboxx::GetConfigValue(const std::string& key) const {
    return mpFuseboxxImpl ? mpFuseboxxImpl->GetConfigValue(key) : std::string();
}

bool Fuseboxx::HasInternetConnection() const { return mpFuseboxxImpl && mpFuseboxxImpl->HasInternetConnection(); }

void Fuseboxx::PrintConfigValues() const {
    if (mpFuseboxxImpl) mpFuseboxxImpl->PrintConfigValues();
}

std::string Fuseboxx::GetFuseboxxLibraryVersion() const {
    return mpFuseboxxImpl ? mpFuseboxxImpl->GetFuseboxxLibraryVersion() : std::string();
}

// Without a bridge the value is dropped, not kept for one installed later.
void Fuseboxx::SetFuseboxxCurrency(int slot, int value) {
    if (mpFuseboxxImpl) mpFuseboxxImpl->SetFuseboxxCurrency(slot, value);
}

void Fuseboxx::SetFuseboxxLevel(int level) {
    if (mpFuseboxxImpl) mpFuseboxxImpl->SetFuseboxxLevel(level);
}

// Takes ownership: the event must come from new, and it is deleted even when no bridge can send
// it. The bridge gets a reference that is valid only during the call.
void Fuseboxx::SendFuseboxxEvent(FuseboxxEvent* event) {
    if (!event) return;
    if (mpFuseboxxImpl) mpFuseboxxImpl->SendFuseboxxEvent(*event);
    delete event;
}

void Fuseboxx::RegisterCustomFuseboxxEvent(CustomFuseboxxEvent event, int value) {
    if (mpFuseboxxImpl) mpFuseboxxImpl->RegisterCustomFuseboxxEvent(event, value);
}

void Fuseboxx::RegisterCustomFuseboxxEvent(CustomFuseboxxEvent event, const std::string& value) {
    if (mpFuseboxxImpl) mpFuseboxxImpl->RegisterCustomFuseboxxEvent(event, value);
}
