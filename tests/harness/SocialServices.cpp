#include "harness/SocialServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/JniEnvironment.h"
#include "harness/JavaHost.h"
#include "platform/FacebookManager.h"
#include "platform/PlayGamesManager.h"

namespace testsupport {

namespace {
std::string joined(const std::vector<std::string>& ids) {
    std::string out;
    for (const std::string& id : ids) out += (out.empty() ? "" : ",") + id;
    return out;
}
}  // namespace

SocialServices::SocialServices(bool supported) { SetSupported(supported); }

SocialServices::~SocialServices() { SetSupported(false); }

void SocialServices::SetSupported(bool supported) {
    if (supported && !engine::JniEnvironment::HasJavaVM()) {
        mbAttached = JavaHost::Attach();
        EXPECT_TRUE(mbAttached) << "the in-process Java VM did not start";
    } else if (!supported && mbAttached) {
        JavaHost::Detach();
        mbAttached = false;
    }
}

// A silent sign-in the host grants at once; its natives' work, which hands the bridge the player it already
// has, waits for the next frame.
void SocialServices::SetFacebookSignedIn(bool signedIn) {
    if (!engine::JniEnvironment::HasJavaVM()) return;
    FacebookManager* facebook = FacebookManager::GetInstance();
    if (!signedIn) {
        facebook->logOut();
        return;
    }
    JavaHost::SetAnswer("facebook.delay", "0");
    JavaHost::SetAnswer("facebook.silent", "true");
    JavaHost::SetAnswer("facebook.name", facebook->getUserName());
    JavaHost::SetAnswer("facebook.id", facebook->getUserID());
    JavaHost::SetAnswer("facebook.friends", joined(facebook->getUserFriendsIDs()));
    facebook->silentLogIn(nullptr);
    EXPECT_TRUE(JavaHost::AwaitAnswers());
    JavaHost::SetAnswer("facebook.silent", "false");
    JavaHost::SetAnswer("facebook.delay", "0.5");
}

void SocialServices::SetPlayGamesSignedIn(bool signedIn) {
    if (!engine::JniEnvironment::HasJavaVM()) return;
    PlayGamesManager* playGames = PlayGamesManager::GetInstance();
    if (!signedIn) {
        playGames->logOut();
        return;
    }
    JavaHost::SetAnswer("playgames.delay", "0");
    JavaHost::SetAnswer("playgames.silent", "true");
    JavaHost::SetAnswer("playgames.name", playGames->getUserName());
    JavaHost::SetAnswer("playgames.id", playGames->getUserID());
    JavaHost::SetAnswer("playgames.friends", joined(playGames->getPlayerFriendsIDs()));
    playGames->silentLogIn(nullptr);
    EXPECT_TRUE(JavaHost::AwaitAnswers());
    JavaHost::SetAnswer("playgames.silent", "false");
    JavaHost::SetAnswer("playgames.delay", "0.5");
}

}  // namespace testsupport
