#pragma once
// The payload of a picture-share request (popup type 42).

#include "core/popups/PopupData.h"
#include "platform/share/ShareCommand.h"

class SharePopupData : public PopupData {
public:
    explicit SharePopupData(SharePopupType kind) : meKind(kind) {}
    SharePopupType meKind;
};
