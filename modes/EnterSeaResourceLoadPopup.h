#pragma once
// The cargo slot of the sea entry popup (popup type 9) and its payload. Declared for the base
// scene's popup factory; building it comes with the sea mode, and until then `create` builds
// nothing.

#include <cstdint>

#include "core/popups/PopupData.h"
#include "ui/popups/SRPopup.h"

class EnterSeaPopup;
class ResourceDefinition;
class VillageDefinition;
enum BoardMode : int32_t;

class EnterSeaResourceLoadPopupData : public PopupData {
public:
    EnterSeaResourceLoadPopupData(EnterSeaPopup* requester, VillageDefinition* village, BoardMode mode,
                                  ResourceDefinition* resource, int32_t count, bool flag)
        : mpRequester(requester),
          mpVillageDefinition(village),
          meBoardMode(mode),
          mpResource(resource),
          miCount(count),
          mbFlag(flag) {}
    /// Not read: the factory takes the sea entry popup on top of the stack.
    EnterSeaPopup* mpRequester;
    VillageDefinition* mpVillageDefinition;
    BoardMode meBoardMode;
    ResourceDefinition* mpResource;
    int32_t miCount;
    bool mbFlag;
};

class EnterSeaResourceLoadPopup : public SRPopup {
public:
    static EnterSeaResourceLoadPopup* create(SRScene*, EnterSeaPopup*, VillageDefinition*, BoardMode,
                                             ResourceDefinition*, int, bool) {
        return nullptr;
    }
    void SetInputEnabled(bool) override {}

private:
    explicit EnterSeaResourceLoadPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeEnterSeaResourceLoad) {}
};
