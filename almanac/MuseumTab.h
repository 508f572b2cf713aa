#pragma once
// The museum of collections, the left page of the almanac's museum mode, the player's own or a
// friend's. Until the museum is built the page is empty.

#include "almanac/AlmanacPages.h"

class MuseumTab : public AlmanacRecordPage<MuseumTab> {
    friend class AlmanacRecordPage<MuseumTab>;

public:
    using AlmanacRecordPage<MuseumTab>::create;
    static MuseumTab* create(float width, float height) { return create(width, height, nullptr); }

protected:
    MuseumTab() = default;
};
