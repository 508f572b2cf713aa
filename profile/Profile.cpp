#include "profile/Profile.h"

Profile* Profile::spInstance = nullptr;

Profile* Profile::Create() {
    if (!spInstance) spInstance = new Profile();
    return spInstance;
}

void Profile::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}

void Profile::MarkUpdatePopupAsSeen(int id) {
    msSeenUpdatePopups.insert(id);
    mbShowWhatsNew = false;
}
