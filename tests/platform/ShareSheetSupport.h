#pragma once
// Our Java host layer's share sheet for the sharing tests: the VM attached, the bridge's native
// bound and its waiting share cleared, answers at once; and everything back as it was after.

#include <gtest/gtest.h>

#include "harness/JavaHost.h"
#include "platform/share/AndroidShareManager.h"
#include "platform/share/ShareCommand.h"
#include "platform/social/InstagramManager.h"
#include "platform/social/TwitterManager.h"

namespace sharetest {

inline void AttachShareSheet() {
    ASSERT_TRUE(testsupport::JavaHost::Attach());
    AndroidShareManager::ResetSharedState();
    ASSERT_TRUE(AndroidShareManager::BindNatives());
    testsupport::JavaHost::SetAnswer("share.delay", "0");
}

inline void DetachShareSheet() {
    ShareCommand::Cleanup();
    TwitterManager::Cleanup();
    InstagramManager::Cleanup();
    AndroidShareManager::ResetSharedState();
    testsupport::JavaHost::Detach();
    EXPECT_TRUE(testsupport::JavaHost::Warnings().empty())
        << "the VM warned: " << testsupport::JavaHost::Warnings().front();
}

}  // namespace sharetest
