#pragma once
// The message popup with an OK button, in its seven presets (popup types 26, 27, 28, 40, 41, 43,
// 45), and the payload that requests them.

#include <functional>

#include "core/popups/PopupData.h"
#include "ui/popups/SRPopup.h"

class MessagePopupData : public PopupData {
public:
    explicit MessagePopupData(std::function<void()> ok) : mOkCallback(std::move(ok)) {}
    /// May be empty.
    std::function<void()> mOkCallback;
};

class MessagePopup : public SRPopup {
public:
    using Callback = std::function<void()>;

    static MessagePopup* createAsFieldTutorial(SRScene*, const Callback&) { return nullptr; }
    static MessagePopup* createAsBarrierPopup(SRScene*, const Callback&) { return nullptr; }
    static MessagePopup* createAsLongChainsTutorial(SRScene*, const Callback&) { return nullptr; }
    static MessagePopup* createAsSeaIslandMovesTutorial(SRScene*, const Callback&) { return nullptr; }
    static MessagePopup* createAsSeaShipMovesTutorial(SRScene*, const Callback&) { return nullptr; }
    static MessagePopup* createAsUpdateGamePopup(SRScene*, const Callback&) { return nullptr; }
    static MessagePopup* createAsCloudTurnedOffPopup(SRScene*, const Callback&) { return nullptr; }
    void SetInputEnabled(bool) override {}

private:
    MessagePopup(SRScene* scene, SRPopupType type) : SRPopup(scene, type) {}
};
