#pragma once
// The trade offers of the trade port (popup type 47) and their payload. Declared for the base
// scene's popup factory; building it comes with the trade offers, and until then `Create` builds
// nothing.

#include <cstdint>
#include <map>

#include "core/popups/PopupData.h"
#include "ui/popups/SRPopup.h"

class TradePort;

class TradeOffersPopupData : public PopupData {
public:
    TradeOffersPopupData(TradePort* port, const std::map<int32_t, int32_t>* resources)
        : mpTradePort(port), mpResources(resources) {}
    TradePort* mpTradePort;
    /// The village's resource counts by resource id; not owned.
    const std::map<int32_t, int32_t>* mpResources;
};

class TradeOffersPopup : public SRPopup {
public:
    static TradeOffersPopup* Create(SRScene*, TradePort*, const std::map<int32_t, int32_t>*) { return nullptr; }
    void SetInputEnabled(bool) override {}

private:
    explicit TradeOffersPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeTradeOffers) {}
};
