#pragma once
// The payload of an in-app purchase confirmation (popup type 21): a confirmation with the product's
// store cell.

#include "ui/popups/ConfirmationPopup.h"

class InAppConfirmationPopupData : public ConfirmationPopupData {
public:
    InAppConfirmationPopupData(std::string title, std::string text, bool productCell, InAppDefinition* definition,
                               std::function<void()> confirm, std::string confirmText, bool shadow)
        : ConfirmationPopupData(std::move(title), std::move(text), std::move(confirm), std::function<void()>(),
                                std::move(confirmText), shadow, std::string()),
          mbProductCell(productCell),
          mpDefinition(definition) {}

    bool mbProductCell;
    InAppDefinition* mpDefinition;
};
