#pragma once
// Device settings: what belongs to the device rather than to the player's game. Stored as
// "settings.vrn" in the settings container, apart from the save. Other parts read and change the
// fields directly and call Save when a change is to last.

#include <rapidjson/document.h>

#include <cstdint>
#include <functional>

#include "core/persistence/ISerializable.h"

class Settings : public ISerializable {
public:
    static constexpr const char* kDocumentName = "settings.vrn";

    static Settings* GetInstance() { return spInstance; }
    /// Once: defaults, then Load. Later calls return the existing instance unchanged.
    static Settings* Create();
    static void Cleanup();

    /// Where the device class comes from (the platform's performance query: 2 low, 3 normal,
    /// 4 high). Unset, every device counts as normal.
    static void SetDevicePerformanceQuery(std::function<int32_t()> query);

    static constexpr float kDefaultSfxLevel = 0.8f;
    static constexpr float kDefaultMusicLevel = 0.5f;

    virtual ~Settings() = default;
    /// Writes the document: 0 when the store took it, 3 when it was not written (the stored settings
    /// are then kept as they were), with a log line.
    int Save() override;
    /// 0 loaded, 1 no document, 3 document unreadable (set aside, with a line naming the container) or
    /// its container could not be opened (left as it is, and not written over by Save); values that
    /// were not read keep their value. Levels outside 0 to 1 are not taken.
    int Load() override;

    void Serialize(rapidjson::Value& object, rapidjson::Document::AllocatorType& allocator) const;
    void Deserialize(const rapidjson::Value& object);

    /// Asks the platform for the device class and keeps it (never saved).
    int32_t DetectLowPerformance();

    // Not saved: 2 low, 3 normal, 4 high.
    int32_t miPerformanceLevel = 3;
    int32_t miCurrentLanguage = -1;
    float mfSfxLevel = kDefaultSfxLevel;
    // Until the first mute, unmuting restores the default levels.
    float mfOldSfxLevel = kDefaultSfxLevel;
    float mfMusicLevel = kDefaultMusicLevel;
    float mfOldMusicLevel = kDefaultMusicLevel;
    bool mbPictureShareEnabled = false;
    bool mbCloudBeingTurnedOffBefore = false;
    int32_t meSelectedSaveStorage = 0;
    int32_t meBatteryMode = 0;
    int32_t meNotificationVillageBonusDrop = 0;
    int32_t meNotificationCastleBonusDrop = 0;
    int32_t meNotificationGiftMessengerRegenerated = 0;
    int32_t meNotificationPlayReminder = 0;
    int32_t meNotificationDailyReward = 0;
    int32_t meCoppaMode = 0;

protected:
    Settings() = default;

private:
    static Settings* spInstance;
    bool mbContainerUnopenable = false;
};
