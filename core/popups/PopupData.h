#pragma once
// Payloads of popup requests. A request hands its payload to the scene, which owns it from then on
// and deletes it exactly once (after the build, on a refusal that is not queued, or with its queue).
// Payloads that several popups share live here; the others sit beside the popup they feed.

#include <cstdint>
#include <string>

class VillageDefinition;

class PopupData {
public:
    virtual ~PopupData() = default;

    /// Every sender sets it to 0; the scene does not read it.
    int32_t miValue = 0;
};

/// The payload of the entry popups, the level-up, end-of-village and portal popups.
class VillagePopupData : public PopupData {
public:
    VillagePopupData(int32_t value, VillageDefinition* village, bool flag)
        : miUnread(value), mpVillageDefinition(village), mbFlag(flag) {}

    int32_t miUnread;
    VillageDefinition* mpVillageDefinition;
    bool mbFlag;
};

class IntData : public PopupData {
public:
    explicit IntData(int32_t value) : miData(value) {}
    int32_t miData;
};

class StringIntData : public PopupData {
public:
    StringIntData(std::string text, int32_t value) : msText(std::move(text)), miData(value) {}
    std::string msText;
    int32_t miData;
};

class IntBoolData : public PopupData {
public:
    IntBoolData(int32_t value, bool flag) : miData(value), mbFlag(flag) {}
    int32_t miData;
    bool mbFlag;
};
