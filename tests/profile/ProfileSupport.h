#pragma once
// The profile tests' fixture: a writable directory, the save step done, an event bus, and the game's
// save store emptied before and after each test (it is process-wide).

#include <string>

#include "SaveStoreSupport.h"
#include "profile/Profile.h"

namespace profiletest {

class ProfileTest : public savetest::StoreTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Stores `json` as "profile.vrn" in the game's save store.
    static void storeProfile(const std::string& json);
    /// "profile.vrn" as the game's save store holds it, without its NUL.
    static std::string storedProfile();
    /// A fresh profile created from whatever the store holds.
    static Profile* createProfile();
};

}  // namespace profiletest
