// The scene's popup table as the subsystems fill it: every popup type the scene builds has its
// owner's builder (a forgotten registration would only show as a warning at the first request),
// and the two that build nothing have none.

#include <gtest/gtest.h>

#include <set>

#include "core/popups/SRPopupType.h"
#include "core/scene/PopupTable.h"

TEST(PopupTable, EveryTypeButTheTwoThatBuildNothingHasItsOwnersBuilder) {
    const std::set<int> none = {kSRPopupTypeNonBlocking, kSRPopupTypePictureShareConfirmation};
    for (int type = 1; type <= kSRPopupTypeLast; ++type) {
        const PopupTableEntry* entry = PopupTable::Find(static_cast<SRPopupType>(type));
        if (none.count(type)) {
            EXPECT_EQ(entry, nullptr) << "type " << type;
            continue;
        }
        ASSERT_NE(entry, nullptr) << "type " << type;
        EXPECT_TRUE(entry->build) << "type " << type;
    }
    EXPECT_EQ(PopupTable::Find(kSRPopupTypeNone), nullptr);
}
