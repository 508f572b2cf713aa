/*
 * Starts and stops the in-process Java VM for a test and moves each network between signed in and
 * signed out through it. Constructor and destructor both go through SetSupported. A sign-in is
 * staged: the host's answers are set first, then a silent log-in is started and waited for.
 * Without a VM the two sign-in setters do nothing.
 */
#include "harness/SocialServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/JniEnvironment.h"
#include "harness/JavaHost.h"
#include "platform/games/PlayGamesManager.h"
#include "platform/social/FacebookManager.h"

namespace testsupport {

namespace {
std::string joined(const std::vector<std::string>& ids) {
    std::string out;
    // "1" and "2" give "1,2"; an empty list gives an empty string.
    for (const std::string& id : ids) out += (out.empty() ? "" : ",") + id;
    return out;
}
}  // namespace

SocialServices::SocialServices(bool supported) { SetSupported(supported); }

SocialServices::~SocialServices() { SetSupported(false); }

void SocialServices::SetSupported(bool supported) {
    // A VM that is already running is left alone and mbAttached stays false, so this object will
    // not detach what another one attached. Repeating a call changes nothing.
    if (supported && !engine::JniEnvironment::HasJavaVM()) {
        mbAttached = JavaHost::Attach();
        EXPECT_TRUE(mbAttached) << "the in-process Java VM did not start";
    } else if (!supported && mbAttached) {
        JavaHost::Detach();
        mbAttached = false;
    }
}

namespace {
// A silent sign-in the host grants at once; its natives' work, which hands the bridge the player it already
// has, waits for the next frame.
template <typename Network>
void grantSilentSignIn(Network* network, const std::string& prefix, const std::string& name, const std::string& id,
                       const std::vector<std::string>& friends) {
    // The answers have to be in place before silentLogIn asks for them.
    JavaHost::SetAnswer(prefix + ".delay", "0");
    JavaHost::SetAnswer(prefix + ".silent", "true");
    JavaHost::SetAnswer(prefix + ".name", name);
    JavaHost::SetAnswer(prefix + ".id", id);
    JavaHost::SetAnswer(prefix + ".friends", joined(friends));
    network->silentLogIn(nullptr);
    // Waits here so that the resets below cannot change the answer to this request.
    EXPECT_TRUE(JavaHost::AwaitAnswers());
    // Later silent log-ins are refused again; name, id and friends stay as set.
    JavaHost::SetAnswer(prefix + ".silent", "false");
    JavaHost::SetAnswer(prefix + ".delay", "0.5");
}
}  // namespace

void SocialServices::SetFacebookSignedIn(bool signedIn) {
    // Checked first, so the manager is not even fetched without a VM.
    if (!engine::JniEnvironment::HasJavaVM()) return;
    FacebookManager* facebook = FacebookManager::GetInstance();
    if (signedIn)
        grantSilentSignIn(facebook, "facebook", facebook->getUserName(), facebook->getUserID(),
                          facebook->getUserFriendsIDs());
    else
        facebook->logOut();
}

// Same steps under the "playgames" prefix, which keeps its answers apart from the other network's.
void SocialServices::SetPlayGamesSignedIn(bool signedIn) {
    if (!engine::JniEnvironment::HasJavaVM()) return;
    PlayGamesManager* playGames = PlayGamesManager::GetInstance();
    if (signedIn)
        grantSilentSignIn(playGames, "playgames", playGames->getUserName(), playGames->getUserID(),
                          playGames->getPlayerFriendsIDs());
    else
        playGames->logOut();
}

}  // namespace testsupport
