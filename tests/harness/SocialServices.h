#pragma once
// Social networks for a test that is not itself a Java host test: our Java host layer's listeners answer
// the social network and the games service. Both are supported while the in-process VM is attached and
// neither without it; each network is signed out until a test signs it in. What the helper attached it
// takes back when it goes.

namespace testsupport {

class SocialServices {
public:
    /// Attaches the VM when `supported` and none is attached yet.
    explicit SocialServices(bool supported = true);
    ~SocialServices();
    SocialServices(const SocialServices&) = delete;
    SocialServices& operator=(const SocialServices&) = delete;

    /// Attaches or detaches the VM; a detach forgets what the networks were told.
    void SetSupported(bool supported);
    /// The network's host signs the player in (logged in and fully authenticated, the bridge's stored player
    /// kept), or logs him out.
    static void SetFacebookSignedIn(bool signedIn);
    static void SetPlayGamesSignedIn(bool signedIn);

private:
    bool mbAttached = false;
};

}  // namespace testsupport
