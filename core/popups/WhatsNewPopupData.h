#pragma once
// The payload of the what's-new popup (type 46), which every scene asks for on entry.

#include "core/popups/PopupData.h"

class WhatsNewDefinition;

class WhatsNewPopupData : public PopupData {
public:
    explicit WhatsNewPopupData(WhatsNewDefinition* definition) : mpDefinition(definition) {}
    WhatsNewDefinition* mpDefinition;
};
