#pragma once
// A cloud-save service whose cloud is a directory: the save container "in the cloud" is a file in
// it. Tests and the desktop host play the platform with it: they choose whether the device offers
// cloud saving, what the sign-in answers, how long the service takes to answer, and whether the
// cloud holds competing versions of the save.
//
// Answers with a delay wait until Advance has played that much host time; they come on the calling
// thread, as the host's callbacks do. A sign-in set to NoAnswer never calls back.

#include <functional>
#include <string>
#include <vector>

#include "profile/ICloudSave.h"

class CloudSaveImplementationDirectory final : public ICloudSave {
public:
    enum class SignIn { Succeed, Fail, NoAnswer };

    /// The directory is created when it does not exist.
    explicit CloudSaveImplementationDirectory(std::string directory);

    // What the platform answers.
    void SetCloudTurnedOnForDevice(bool on) { mbCloudOnDevice = on; }
    void SetSignInAnswer(SignIn answer) { meSignIn = answer; }
    /// Seconds of host time before a sign-in or a synchronisation reports back.
    void SetAnswerDelay(float seconds) { mfAnswerDelay = seconds; }
    /// The cloud holds competing versions of the save. When `betterCopy` names a container file, the
    /// resolution puts it in place of the cloud copy and answers that the device's copy was replaced.
    void SetConflict(bool inConflict, std::string betterCopy = std::string());
    /// Whether coordinated reads and writes may go ahead.
    void SetFileAccessAllowed(bool allowed) { mbFileAccessAllowed = allowed; }
    /// Plays host time: every answer now due is delivered, in the order it was asked for.
    void Advance(float seconds);
    size_t GetPendingAnswerCount() const { return mvPending.size(); }
    /// The operations the store asked for, in order ("moveFileToCloud", "syncCloudSave", ...).
    const std::vector<std::string>& GetCalls() const { return mvCalls; }
    /// The cloud copy of the save container.
    std::string GetCloudSavePath() const;

    void appDidEnterBackground() override { mvCalls.emplace_back("appDidEnterBackground"); }
    void appWillEnterForeground() override { mvCalls.emplace_back("appWillEnterForeground"); }
    bool isCloudTurnedOnForDevice() const override { return mbCloudOnDevice; }
    bool isCloudTurnedOnForApp() const override { return mbSignedIn; }
    std::string getCloudDirectory() const override { return msDirectory; }
    bool isFileAlreadyInCloud(const std::string& fileName) const override;
    bool isCloudFileInConflict(const std::string&) const override { return mbConflict; }
    bool isCloudFileSynchronized(const std::string&) const override { return mvPending.empty(); }
    void authenticate(std::function<void(bool)> callback) override;
    void moveFileToCloud(const std::string& path, bool flag) override;
    void moveFileFromCloud(const std::string& path, bool flag) override;
    bool resolveCloudSaveConflicts() override;
    void syncCloudSave(std::function<void()> callback) override;
    void coordinatedCloudFileRead(const std::string& path, FileCallback callback) const override;
    void coordinatedCloudFileWrite(const std::string& path, FileCallback callback) const override;
    void coordinatedCloudFileWriteWithLocalWorkingCopy(const std::string& path, FileCallback callback) const override;
    void deleteCloud() override;
    void printDebugInfo() const override;
    std::string getDebugInfoString() const override;

private:
    struct Pending {
        float mfRemaining;
        std::function<void()> mCallback;
    };
    void Answer(std::function<void()> callback);

    std::string msDirectory;
    bool mbCloudOnDevice = true;
    SignIn meSignIn = SignIn::Succeed;
    bool mbSignedIn = false;
    float mfAnswerDelay = 0.f;
    bool mbConflict = false;
    std::string msBetterCopy;
    bool mbFileAccessAllowed = true;
    std::vector<Pending> mvPending;
    std::vector<std::string> mvCalls;
};
