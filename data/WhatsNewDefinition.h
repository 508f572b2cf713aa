#pragma once
// One entry of the what's-new popup shown after an update.

#include <string>

class WhatsNewDefinition {
public:
    WhatsNewDefinition(int id, bool active, std::string textPrefix)
        : miID(id), mbActive(active), msTextPrefix(std::move(textPrefix)) {}

    int GetID() const { return miID; }
    bool IsActive() const { return mbActive; }
    /// Completed by the popup as "%s_updatepopup_h1" and "%s_updatepopup_t%i".
    const std::string& GetTextPrefix() const { return msTextPrefix; }

private:
    int miID;
    bool mbActive;
    std::string msTextPrefix;
};
