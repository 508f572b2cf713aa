/*
 * Stores the popup entries in a map created on first use, so registration can run during static
 * initialisation.
 */
#include "core/scene/PopupTable.h"

#include <map>

namespace {
std::map<int, PopupTableEntry>& Entries() {
    static std::map<int, PopupTableEntry> entries;
    return entries;
}
}  // namespace

void PopupTable::Register(SRPopupType type, PopupTableEntry entry) {
    Entries()[static_cast<int>(type)] = std::move(entry);
}

const PopupTableEntry* PopupTable::Find(SRPopupType type) {
    auto& entries = Entries();
    auto it = entries.find(static_cast<int>(type));
    // Map entries do not move, so the pointer stays valid through later registrations.
    return it == entries.end() ? nullptr : &it->second;
}
