#include "platform/Fuseboxx.h"

Fuseboxx* Fuseboxx::spInstance = nullptr;

Fuseboxx* Fuseboxx::Create() {
    if (!spInstance) spInstance = new Fuseboxx();
    return spInstance;
}

Fuseboxx* Fuseboxx::GetInstance() { return spInstance; }

void Fuseboxx::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}
