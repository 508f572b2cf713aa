// The cloud-save bridge over our Java host layer: sign-in and synchronisation, the pending
// synchronisations answered together, coordinated reads and writes, the ranking of competing
// saves the host asks for, the save store on the host's cloud across a restart, an unreachable
// host, and the store without a VM.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/startup/Loading.h"
#include "engine/base/FileUtils.h"
#include "engine/base/JniEnvironment.h"
#include "harness/EngineHarness.h"
#include "harness/JavaHost.h"
#include "harness/LogCapture.h"
#include "platform/cloud/CloudSaveImplementationAndroid.h"
#include "platform/games/PlayGamesImplementationAndroid.h"
#include "platform/jni/JavaHostClasses.h"
#include "profile/CloudSaveManager.h"
#include "profile/Settings.h"

using engine::JniEnvironment;
using testsupport::JavaHost;
using testsupport::LogCapture;

namespace {

// JNI wants the class name with slashes, while the host's record uses the short class name and a
// dot, as in kCall.
constexpr const char* kListener = "org/hostlayer/CloudSaveLifecycleListener";
const std::string kCall = "CloudSaveLifecycleListener.";

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The parent folders are made first, because an ofstream does not create them and the bytes would
// be lost without an error here.
void writeFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A save container whose profile has earned `experience`.
void writeContainer(const std::string& path, int experience) {
    // For 100 the text is {"ProfileInfo": {"ExpTotal": 100}}; the experience is the one thing that
    // differs between the saves the tests rank.
    const std::string profile = "{\"ProfileInfo\": {\"ExpTotal\": " + std::to_string(experience) + "}}";
    std::vector<uint8_t> empty(64 * 1024, 0), archive(64 * 1024, 0);
    // The size passed is one more than the text's, so the terminating zero is stored as part of
    // the entry.
    const int32_t used =
        CloudSaveManager::writeMemoryArchive(empty.data(), 0, archive.data(), static_cast<int32_t>(archive.size()),
                                             "profile.vrn", profile.c_str(), static_cast<int64_t>(profile.size() + 1));
    // A fatal assertion leaves only the function it stands in, which must return void. The calling
    // test goes on with the failure recorded.
    ASSERT_GT(used, 0);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(CloudSaveManager::writeMemoryToVRNFile(path, archive.data(), used, 4));
}

// Runs a bridge against the recording Java host, whose files lie under the harness's writable
// path. A test steers the host through SetAnswer, then either waits for its threads with
// hostAnswers or plays its part with hostSaysSynchronised. Callbacks that wait for the host are
// delivered by a step of the harness, so a check made before that step sees nothing yet.
class CloudSaveBridgeTest : public testsupport::JavaHostTest {
protected:
    void SetUp() override {
        // The game's own store is made without a VM, so that it never holds this test's bridge.
        CloudSaveManager::GetInstance();
        JavaHostTest::SetUp();
        // Drops an instance that an earlier test may have left. Deleting a null pointer does
        // nothing, so no check is needed.
        delete PlayGamesImplementationAndroid::peekInstance();
        ASSERT_TRUE(PlayGamesImplementationAndroid::BindNatives());
        JavaHost::SetAnswer("playgames.delay", "0");
        JavaHost::SetAnswer("cloudsave.delay", "0");
        // The host's cloud and its working copy are the folders cloud/ and cloudcopy/ below this
        // root, which cloudFolder and workingFolder spell out.
        JavaHost::SetAnswer("cloudsave.root", mHarness.writablePath());
        mpBridge = std::make_unique<CloudSaveImplementationAndroid>();
    }
    void TearDown() override {
        // The bridge goes first, while the host it talks to is still attached.
        mpBridge.reset();
        delete PlayGamesImplementationAndroid::peekInstance();
        JavaHostTest::TearDown();
    }
    // With this answer authenticate and syncCloudSave go straight to the download; without it they
    // ask for a silent login first.
    static void signIn() { JavaHost::SetAnswer("playgames.logged", "true"); }
    // The host's answers have come from its threads and reached the main thread.
    void hostAnswers() {
        // The wait covers the host's threads, and the step after it runs what they left for the
        // main thread. If an answer leads to another request, as a sign-in leads to a download, a
        // second call of this helper is needed.
        ASSERT_TRUE(JavaHost::AwaitAnswers());
        mHarness.step();
    }
    // Calls the listener's native method directly, as the host does when a download ends. The
    // bridge still holds its callbacks back until the next step.
    static void hostSaysSynchronised() {
        ASSERT_TRUE(JniEnvironment::CallStaticVoidMethod(kListener, "syncCloudCallback", "()V"));
    }
    // The -2 passed along is neither an index nor the -1 that stands for no usable save, so it
    // cannot be mistaken for an answer of the ranking.
    static int hostAsksForTheBest(const std::vector<std::string>& paths) {
        return JniEnvironment::CallStaticIntMethod(kListener, "resolveConflicts", "([Ljava/lang/String;)I", -2,
                                                   {paths});
    }
    static size_t callCount(const std::string& call) {
        size_t count = 0;
        // The whole recorded text has to match, arguments included: "readCloudFile()" does not
        // count a call that was given a path.
        for (const std::string& made : JavaHost::Calls()) count += made == kCall + call ? 1 : 0;
        return count;
    }
    std::string cloudFolder() const { return mHarness.writablePath() + "cloud/"; }
    std::string workingFolder() const { return mHarness.writablePath() + "cloudcopy/"; }

    // Declared before the bridge, so members are destroyed in the order the bridge needs: it goes
    // first and the harness last.
    testsupport::EngineHarness mHarness;
    std::unique_ptr<CloudSaveImplementationAndroid> mpBridge;
};

}  // namespace

TEST_F(CloudSaveBridgeTest, ASignedInPlayerIsAuthenticatedOnlyAfterTheDownload) {
    signIn();
    writeFile(cloudFolder() + "sr2.vrnsave", "from the cloud");
    // With "never" the host stays silent after the request, which leaves the moment of the answer
    // to hostSaysSynchronised below.
    JavaHost::SetAnswer("cloudsave.download", "never");
    std::vector<bool> heard;
    mpBridge->authenticate([&](bool ok) { heard.push_back(ok); });
    EXPECT_EQ(callCount("readCloudFile()"), 1u);
    mHarness.step();
    EXPECT_TRUE(heard.empty()) << "waits for the host";
    hostSaysSynchronised();
    EXPECT_TRUE(heard.empty()) << "not before the next frame";
    mHarness.step();
    EXPECT_EQ(heard, std::vector<bool>{true});

    // Our host downloads on a thread of its own and answers from there.
    JavaHost::SetAnswer("cloudsave.download", "true");
    mpBridge->authenticate([&](bool ok) { heard.push_back(ok); });
    hostAnswers();
    EXPECT_EQ(heard, (std::vector<bool>{true, true}));
    EXPECT_EQ(readFile(workingFolder() + "sr2.vrnsave"), "from the cloud") << "the working copy was downloaded";
    EXPECT_TRUE(mpBridge->isCloudTurnedOnForApp());
    EXPECT_TRUE(mpBridge->isCloudTurnedOnForDevice());
}

// The silent login's answer decides the rest. On "false" the caller hears false and no download is
// asked; on "true" one download is asked and the caller hears true only after it.
TEST_F(CloudSaveBridgeTest, ASignedOutPlayerIsSignedInSilentlyFirst) {
    struct Case {
        const char* silentAnswer;
        bool authenticated;
        size_t downloads;
    };
    for (const Case c : {Case{"false", false, 0}, Case{"true", true, 1}}) {
        ASSERT_TRUE(JavaHost::Attach());  // a signed-out device with no calls recorded
        JavaHost::SetAnswer("playgames.delay", "0");
        JavaHost::SetAnswer("cloudsave.delay", "0");
        JavaHost::SetAnswer("playgames.silent", c.silentAnswer);
        std::vector<bool> heard;
        mpBridge->authenticate([&](bool ok) { heard.push_back(ok); });
        hostAnswers();
        if (c.downloads > 0) hostAnswers();  // the download asked after the sign-in's answer
        EXPECT_EQ(heard, std::vector<bool>{c.authenticated}) << c.silentAnswer;
        EXPECT_EQ(callCount("readCloudFile()"), c.downloads) << c.silentAnswer;
        // Index 1, because one other call to the host comes before the silent login. On a shorter
        // record at() throws, which fails the test instead of reading past the end.
        EXPECT_EQ(JavaHost::Calls().at(1), "PlayGamesLifecycleListener.silentLogin()") << c.silentAnswer;
    }
    // A synchronisation takes the same road, and completes without a download when refused.
    JavaHost::SetAnswer("playgames.silent", "false");
    ASSERT_TRUE(JavaHost::Attach());
    JavaHost::SetAnswer("playgames.delay", "0");
    int synchronised = 0;
    mpBridge->syncCloudSave([&] { ++synchronised; });
    hostAnswers();
    EXPECT_EQ(synchronised, 1);
    EXPECT_EQ(callCount("readCloudFile()"), 0u);
}

TEST_F(CloudSaveBridgeTest, AnEmptyCallbackAsksNothing) {
    // An empty callback is tried in both states, since they take different roads: signed out would
    // ask for a silent login, signed in for a download. Either would show in the record, to which
    // signIn itself adds nothing.
    mpBridge->authenticate({});
    signIn();
    mpBridge->authenticate({});
    EXPECT_TRUE(JavaHost::Calls().empty());
}

TEST_F(CloudSaveBridgeTest, SynchronisationsWaitingTogetherEndInOnePassInOrder) {
    signIn();
    JavaHost::SetAnswer("cloudsave.download", "never");
    std::vector<std::string> heard;
    mpBridge->syncCloudSave([&] {
        heard.push_back("first");
        // Asked during the pass: it waits for the download it asked for.
        mpBridge->syncCloudSave([&] { heard.push_back("late"); });
    });
    mpBridge->syncCloudSave([&] { heard.push_back("second"); });
    // Each request asks for a download of its own, yet the single answer below completes both.
    EXPECT_EQ(callCount("readCloudFile()"), 2u);
    hostSaysSynchronised();
    mHarness.step();
    // The pass runs only the callbacks that were waiting when it began. "late" was added by the
    // first of them and has asked for the third download, so it stays for the next answer.
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(callCount("readCloudFile()"), 3u);
    hostSaysSynchronised();
    mHarness.step();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "late"}));
    // An answer with nobody waiting must not run the earlier callbacks again.
    hostSaysSynchronised();
    mHarness.step();
    EXPECT_EQ(heard.size(), 3u) << "the list was emptied";
}

TEST_F(CloudSaveBridgeTest, DestroyingTheBridgeDropsWaitingSynchronisationsUncalled) {
    signIn();
    JavaHost::SetAnswer("cloudsave.download", "never");
    int calls = 0;
    // The callback holds a copy of the token. Once the test has given up its own reference, the
    // weak pointer expires exactly when the bridge lets go of the callback, so a leaked callback
    // would be seen.
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> alive = token;
    mpBridge->syncCloudSave([token, &calls] { ++calls; });
    token.reset();
    mpBridge.reset();
    EXPECT_EQ(CloudSaveImplementationAndroid::getInstance(), nullptr);
    EXPECT_TRUE(alive.expired());
    // The native method can still be called after the bridge has gone, so it has to cope with
    // there being no instance.
    hostSaysSynchronised();
    mHarness.step();
    EXPECT_EQ(calls, 0) << "no bridge: the host's answer does nothing";

    // A sign-in asked by a bridge that has gone is not answered to the one built after it.
    JavaHost::SetAnswer("playgames.logged", "false");
    JavaHost::SetAnswer("playgames.silent", "never");
    // Both requests are tried, because each passes its own continuation to the sign-in.
    for (bool authenticating : {true, false}) {
        mpBridge = std::make_unique<CloudSaveImplementationAndroid>();
        if (authenticating)
            mpBridge->authenticate([&](bool) { ++calls; });
        else
            mpBridge->syncCloudSave([&] { ++calls; });
        // The right side is evaluated first, so the new bridge is built before the assignment
        // destroys the old one and both exist for a moment. The sign-in still open was asked by
        // the old one.
        mpBridge = std::make_unique<CloudSaveImplementationAndroid>();
        // The host now reports a successful sign-in. Had it been passed on to either bridge, a
        // callback would have run or another download been asked.
        ASSERT_TRUE(JniEnvironment::CallStaticVoidMethod("org/hostlayer/PlayGamesLifecycleListener", "loginCallback",
                                                         "(Z)V", {true}));
        mHarness.step();
        EXPECT_EQ(calls, 0) << authenticating;
    }
    EXPECT_EQ(callCount("readCloudFile()"), 1u) << "only the first one's";
}

TEST_F(CloudSaveBridgeTest, AWriteFillsTheWorkingCopyBeforeTheUploadAndAReadIsAnsweredAtOnce) {
    const std::string path = workingFolder() + "sr2.vrnsave";
    using Write = void (CloudSaveImplementationAndroid::*)(const std::string&, ICloudSave::FileCallback) const;
    // The two write methods share one signature, so a pointer to member lets the same checks run
    // over both.
    int round = 0;
    for (Write write : {&CloudSaveImplementationAndroid::coordinatedCloudFileWriteWithLocalWorkingCopy,
                        &CloudSaveImplementationAndroid::coordinatedCloudFileWrite}) {
        const std::string bytes = "written " + std::to_string(++round);
        // No round expects 99, so a callback that never ran fails the check after the call.
        size_t callsDuringTheWrite = 99;
        (mpBridge.get()->*write)(path, [&](const std::string& given, bool usable) {
            EXPECT_EQ(given, path);
            EXPECT_TRUE(usable);
            // Counted inside the callback, before this round's upload: 0 in the first round, and 1
            // in the second, left by the first round's upload to the same path. Hence round - 1.
            callsDuringTheWrite = callCount("writeCloudFile(" + path + ")");
            writeFile(given, bytes);
        });
        EXPECT_EQ(callsDuringTheWrite, static_cast<size_t>(round - 1)) << "the upload comes after the write";
        EXPECT_EQ(JavaHost::Calls().back(), kCall + "writeCloudFile(" + path + ")");
        EXPECT_EQ(readFile(cloudFolder() + "sr2.vrnsave"), bytes) << "uploaded what the callback wrote";
    }
    const size_t before = JavaHost::Calls().size();
    std::vector<std::string> read;
    // The path is kept only if it was reported usable, so a refusal and a callback that never ran
    // both leave the list empty. The check follows with no step between, which shows the answer
    // came within the call.
    mpBridge->coordinatedCloudFileRead(path, [&](const std::string& given, bool usable) {
        if (usable) read.push_back(given);
    });
    EXPECT_EQ(read, std::vector<std::string>{path});
    EXPECT_EQ(JavaHost::Calls().size(), before) << "a read asks the host nothing";
}

TEST_F(CloudSaveBridgeTest, TheHostsConflictIsSettledByTheBestSave) {
    signIn();
    writeContainer(workingFolder() + "sr2.vrnsave", 100);
    // The host's record shows the index the ranking returned. The working copy is 0 and the other
    // device's save is 1, so 900 against 100 gives 1.
    writeContainer(workingFolder() + "conflicts/other-device", 900);
    EXPECT_TRUE(mpBridge->isCloudFileInConflict("sr2.vrnsave"));
    EXPECT_TRUE(mpBridge->resolveCloudSaveConflicts()) << "the other device's save was better";
    EXPECT_EQ(callCount("resolveConflicts() = 1"), 1u);
    EXPECT_EQ(readFile(workingFolder() + "sr2.vrnsave"), readFile(cloudFolder() + "sr2.vrnsave"));
    EXPECT_FALSE(mpBridge->isCloudFileInConflict("sr2.vrnsave"));

    // This time the rival is the weaker save: 50 loses to the working copy, the ranking returns 0,
    // and the bridge reports that nothing was replaced.
    writeContainer(workingFolder() + "conflicts/older-device", 50);
    EXPECT_FALSE(mpBridge->resolveCloudSaveConflicts()) << "the working copy stays";
    EXPECT_EQ(callCount("resolveConflicts() = 0"), 1u);
}

TEST_F(CloudSaveBridgeTest, TheRankingReadsOnlySavesInTheCloudDirectory) {
    const std::string low = workingFolder() + "low", high = workingFolder() + "high";
    const std::string broken = workingFolder() + "broken";
    writeContainer(low, 10);
    writeContainer(high, 20);
    writeFile(broken, "not a container");
    // The save outside holds far more experience than the others, so reading it by mistake would
    // show at once: {low, outside} would give 1 instead of 0.
    const std::string outside = mHarness.writablePath() + "outside";
    writeContainer(outside, 5000);
    // By its name the link lies in the cloud directory, but it leads out of it, as does the path
    // with "..". Comparing the start of the path alone would let both through.
    const std::string link = workingFolder() + "link";
    std::filesystem::create_symlink(outside, link);
    struct Case {
        std::vector<std::string> paths;
        int best;
        size_t refused;
    };
    // The index counts positions in the list as it was passed, with unusable entries included:
    // {low, broken, high} gives 2. A broken container is skipped without counting as refused, and
    // the directory itself is refused, since it is not a file inside it.
    const Case cases[] = {
        {{low, high}, 1, 0},
        {{high, broken, low}, 0, 0},
        {{low, broken, high}, 2, 0},
        {{low}, 0, 0},
        {{}, -1, 0},
        {{low, outside}, 0, 1},
        {{low, link, workingFolder() + "../outside"}, 0, 2},
        {{outside}, -1, 1},
        {{workingFolder()}, -1, 1},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(hostAsksForTheBest(c.paths), c.best) << log.all();
        EXPECT_EQ(log.count("is not in the cloud directory"), c.refused) << log.all();
        if (c.best < 0) {
            // When no save is chosen, one line reports that on top of one line for each refused
            // path: the empty list logs 1, {outside} logs 2.
            EXPECT_EQ(log.count("resolveConflicts: "), c.refused + 1) << log.all();
        }
    }
    EXPECT_EQ(JniEnvironment::CallStaticStringMethod(kListener, "getSaveFilename", "()Ljava/lang/String;"),
              "sr2.vrnsave");
    JavaHost::SetAnswer("cloudsave.root", "");
    EXPECT_EQ(hostAsksForTheBest({low}), -1) << "a host that names no directory gets nothing read";
}

TEST_F(CloudSaveBridgeTest, TheStoresSaveOnTheHostsCloudIsReadBackAfterARestart) {
    signIn();
    // This flag and the settings are global, so both are put back at the end of the test.
    Loading::sbSaveInitialized = true;
    Settings::Create()->meSelectedSaveStorage = 2;
    const std::string profile = "{\"ProfileInfo\":{\"Gold\":321}}";
    // With the fixture's bridge out of the way, the instance found below can only be the one the
    // store built.
    mpBridge.reset();
    {
        CloudSaveManager store;
        ASSERT_NE(CloudSaveImplementationAndroid::getInstance(), nullptr) << "the store built its bridge";
        store.enableSaveDumping();
        bool signedIn = false;
        store.authenticateCloud([&](bool ok) { signedIn = ok; });
        // One round is enough here: the player is signed in already, so only the download has to
        // be answered.
        hostAnswers();
        ASSERT_TRUE(signedIn);
        ASSERT_TRUE(store.isCloudStorageInUse());
        ASSERT_TRUE(store.writeSave("profile.vrn", profile.c_str(), -1, false));
        EXPECT_EQ(store.getSavePathForWriting(), workingFolder() + "sr2.vrnsave");
    }
    // With the cloud in use the save went to the working copy and the host's cloud, and no local
    // file was written beside them.
    EXPECT_FALSE(std::filesystem::exists(CloudSaveManager::getLocalSavePath()));
    // A new device: only the cloud holds the save.
    std::filesystem::remove(workingFolder() + "sr2.vrnsave");
    {
        CloudSaveManager store;
        bool signedIn = false;
        store.authenticateCloud([&](bool ok) { signedIn = ok; });
        hostAnswers();
        ASSERT_TRUE(signedIn);
        // The save was written with a length of -1 and comes back with its terminating zero
        // counted: the JSON text plus one byte.
        EXPECT_EQ(store.readSave("profile.vrn"), profile + std::string(1, '\0'));
    }
    Settings::Cleanup();
    Loading::sbSaveInitialized = false;
}

TEST_F(CloudSaveBridgeTest, AnUnreachableListenerCompletesAtOnce) {
    signIn();
    JavaHost::SetAnswer("missing.CloudSaveLifecycleListener", "true");
    LogCapture log;
    int synchronised = 0;
    mpBridge->syncCloudSave([&] { ++synchronised; });
    // No step comes before this check: when the host cannot be called, the callback runs inside
    // syncCloudSave, since no answer would ever release it.
    EXPECT_EQ(synchronised, 1);
    EXPECT_EQ(log.lines().size(), 1u) << log.all();
    std::vector<bool> heard;
    mpBridge->authenticate([&](bool ok) { heard.push_back(ok); });
    EXPECT_EQ(heard, std::vector<bool>{true}) << "what the sign-in reports";
    EXPECT_EQ(mpBridge->getCloudDirectory(), "");
    EXPECT_FALSE(mpBridge->isFileAlreadyInCloud("sr2.vrnsave"));
    EXPECT_FALSE(mpBridge->isCloudFileInConflict("sr2.vrnsave"));
    EXPECT_FALSE(mpBridge->resolveCloudSaveConflicts());
    // These three return nothing to compare; the test is that they come back without the listener.
    mpBridge->moveFileToCloud(mHarness.writablePath() + "sr2.vrnsave", false);
    mpBridge->moveFileFromCloud(mHarness.writablePath() + "sr2.vrnsave", false);
    mpBridge->deleteCloud();

    // A class path without the listener (nor the games service): the same, and no crash.
    JavaHostClasses::SetPackage("org/hostlayer/older/");
    mpBridge->syncCloudSave([&] { ++synchronised; });
    EXPECT_EQ(synchronised, 2);
    // Now the games service cannot be found either, so the sign-in itself fails and false follows
    // the earlier true.
    mpBridge->authenticate([&](bool ok) { heard.push_back(ok); });
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_FALSE(mpBridge->isCloudTurnedOnForApp());
    EXPECT_EQ(mpBridge->getCloudDirectory(), "");
    JavaHostClasses::SetPackage("");
    mHarness.step();
    EXPECT_EQ(synchronised, 2) << "nothing was left waiting";
}

TEST_F(CloudSaveBridgeTest, WithoutAVmTheStoreKeepsSavesLocal) {
    // Leaves getInstance with nothing to find but a store's own bridge.
    mpBridge.reset();
    {
        CloudSaveManager store;
        EXPECT_TRUE(store.isCloudTurnedOnForDevice()) << "with a VM: the host's cloud";
        EXPECT_NE(CloudSaveImplementationAndroid::getInstance(), nullptr);
    }
    EXPECT_EQ(CloudSaveImplementationAndroid::getInstance(), nullptr) << "gone with its store";
    JavaVM* vm = JniEnvironment::GetJavaVM();
    JniEnvironment::SetJavaVM(nullptr);
    {
        CloudSaveManager store;
        EXPECT_EQ(CloudSaveImplementationAndroid::getInstance(), nullptr);
        EXPECT_FALSE(store.isCloudTurnedOnForDevice());
        // Both flags start opposite to what is expected, so a callback that was never called
        // cannot pass.
        bool answered = false, signedIn = true;
        store.authenticateCloud([&](bool ok) {
            answered = true;
            signedIn = ok;
        });
        EXPECT_TRUE(answered);
        EXPECT_FALSE(signedIn);
        EXPECT_EQ(store.getSavePathForWriting(), CloudSaveManager::getLocalSavePath());
    }
    // A bridge without a VM answers as an unreachable host.
    CloudSaveImplementationAndroid bridge;
    int synchronised = 0;
    bridge.syncCloudSave([&] { ++synchronised; });
    EXPECT_EQ(synchronised, 1);
    EXPECT_EQ(bridge.getCloudDirectory(), "");
    EXPECT_FALSE(bridge.isCloudTurnedOnForDevice());
    EXPECT_FALSE(bridge.isCloudTurnedOnForApp());
    // The VM has to be back before TearDown takes the host down. The record below covers the first
    // block too: asking a store about the device's cloud made no call to the host.
    JniEnvironment::SetJavaVM(vm);
    EXPECT_TRUE(JavaHost::Calls().empty());
}
