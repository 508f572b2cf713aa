// The host as a user drives it: options and script lines in, exit status and messages out. Bad
// options stop before the run (status 2); a run whose own steps fail says so at its end (status 1);
// SIGTERM and SIGINT end a run cleanly.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "harness/EngineHarness.h"
#include "harness/LoopbackGameServer.h"
#include "host/HostMain.h"
#include "host/HostOptions.h"
#include "host/HostRunner.h"
#include "online/ServerManager.h"
#include "online/ServerResponseData.h"

namespace {

// What one run of the host leaves to check. Messages can come out on stderr or through the log
// sink, so both are kept, and the checks need not know which of the two a message took.
struct Outcome {
    int status = 0;
    std::string stderrText;
    std::vector<std::string> log;
    // Matches within stderr as one text but within each log line separately, so a fragment that
    // spans two log lines is not found.
    bool said(const std::string& fragment) const {
        if (stderrText.find(fragment) != std::string::npos) return true;
        for (const std::string& line : log)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }
    // Doubles as the failure message and as the test for silence: every log line adds at least its
    // newline, so the result is empty only when stderr is empty and no line was logged.
    std::string all() const {
        std::string text = stderrText;
        for (const std::string& line : log) text += line + "\n";
        return text;
    }
};

/// Runs the host's command line; `onLine` sees each log line as it is written.
Outcome runHost(const std::vector<std::string>& args, const std::function<void(const std::string&)>& onLine = {}) {
    Outcome outcome;
    // The sink refers to this function's locals, so it has to be taken out again before they go;
    // the reset after the run does that.
    engine::setLogSink([&](const char*, engine::LogLevel, const std::string& text) {
        // Stored before `onLine` runs, so a callback that starts further work finds its trigger
        // line already in the log.
        outcome.log.push_back(text);
        if (onLine) onLine(text);
    });
    testing::internal::CaptureStderr();
    // Runs in this process and returns when the run is over, which lets the callbacks reach the
    // engine's singletons while frames are running.
    outcome.status = host::HostMain(args);
    outcome.stderrText = testing::internal::GetCapturedStderr();
    engine::setLogSink(nullptr);
    return outcome;
}

// gtest builds a new fixture for each test, so tests share no folder. Runs within one test do
// share it, along with its script file.
class HostCommandLine : public ::testing::Test {
protected:
    /// A short, small run on the test fixtures, writing into this test's folder, plus `extra`.
    std::vector<std::string> run(std::vector<std::string> extra) const {
        // The order matters. Tests overwrite index 1, the assets folder, and `extra` comes last so
        // that a repeated option, such as a second --seconds, replaces the default given here.
        std::vector<std::string> args = {
            "--assets", testsupport::fixturesDir(), "--frame", "320x200", "--seconds", "0.5",
            "--out",    mTemp.path() + "out"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    // Each call overwrites the same file, so only the latest script exists. The unnamed stream
    // closes at the end of its statement, which puts the text on disk before the path is returned.
    // Expected messages such as "run.script:1:" depend on the file name.
    std::string script(const std::string& text) const {
        const std::string path = mTemp.path() + "run.script";
        std::ofstream(path) << text;
        return path;
    }

    // File names are appended to the path directly, so it has to end with a separator.
    testsupport::TempDir mTemp;
};

// Each case adds its options or its script to the short default run, then checks the exit status
// and every expected fragment of the messages.
TEST_F(HostCommandLine, BadOptionsAndScriptLinesGiveTheirStatusAndSayWhatWasWrong) {
    // An ordinary file, given below where --writable and --out need a folder.
    const std::string file = mTemp.path() + "a-file";
    std::ofstream(file) << "x";
    struct Case {
        std::vector<std::string> args;
        const char* scriptText;  // null: no script
        int status;
        std::vector<std::string> said;
    };
    // Status 2 marks options refused while they are read; status 1 marks a folder, script or
    // screenshot that fails later. Reported script lines count from 1 and include comments and
    // good lines: in "# fine", "0.1 back", "nan tap 1 2" the bad line is 3. The last case is the
    // counterpart where everything works and the status is 0.
    const Case cases[] = {
        {{"--frame", "nanxnan"}, nullptr, 2, {"bad frame size 'nanxnan'", "usage: stonerill2-host"}},
        {{"--frame", "infx640"}, nullptr, 2, {"bad frame size 'infx640'"}},
        {{"--seconds", "inf"}, nullptr, 2, {"bad --seconds 'inf'"}},
        {{"--seconds", "nan"}, nullptr, 2, {"bad --seconds 'nan'"}},
        {{"--seconds", "-infinity"}, nullptr, 2, {"bad --seconds '-infinity'"}},
        {{"--screenshot-every", "nan"}, nullptr, 2, {"bad --screenshot-every 'nan'"}},
        {{"--screenshot-every", "1x"}, nullptr, 2, {"bad --screenshot-every '1x'"}},
        {{"--seconds"}, nullptr, 2, {"missing value for --seconds"}},
        {{"--store", "buys"}, nullptr, 2, {"bad --store 'buys' (want refuses or grants)"}},
        {{"--games-service", "on"}, nullptr, 2, {"bad --games-service 'on' (want off or signs-in)"}},
        {{"--bogus"}, nullptr, 2, {"unknown option '--bogus'"}},
        {{"--out", ""}, nullptr, 2, {"empty value for --out"}},
        {{"--writable", ""}, nullptr, 2, {"empty value for --writable"}},
        {{"--server", ""}, nullptr, 2, {"empty value for --server"}},
        {{"--server", "game.example"}, nullptr, 2, {"bad --server 'game.example': it is not an https URL"}},
        {{"--server", "http://game.example"}, nullptr, 2, {"bad --server 'http://game.example': plain http"}},
        {{"--server", "https://"}, nullptr, 2, {"bad --server 'https://': it names no host"}},
        {{"--server", "http://127.0.0.1:"}, nullptr, 2, {"bad --server 'http://127.0.0.1:': it names no port"}},
        {{"--server", "http://127.0.0.1:0"}, nullptr, 2, {"bad --server 'http://127.0.0.1:0': its port is not"}},
        {{"--server", "http://127.0.0.1:70000"}, nullptr, 2, {"'http://127.0.0.1:70000': its port is not a number"}},
        {{"--server", "http://10.0.0.1:8080"}, nullptr, 2, {"bad --server 'http://10.0.0.1:8080': plain http"}},
        {{"--log-level", "loud"}, nullptr, 2, {"bad --log-level 'loud'"}},
        {{"--log-level"}, nullptr, 2, {"missing value for --log-level"}},
        {{"--writable", file}, nullptr, 1, {"--writable " + file + " is not a folder"}},
        {{"--writable", "/proc"}, nullptr, 1, {"--writable /proc cannot be written"}},
        {{"--writable", "/proc/stonerill2"}, nullptr, 1, {"--writable /proc/stonerill2 cannot be created"}},
        {{"--script", mTemp.path() + "absent.script"}, nullptr, 1, {"absent.script is missing or empty"}},
        {{}, "0.1 tap 10 20 and more\n", 1, {"run.script:1: cannot read input event", "1 script lines skipped"}},
        {{}, "# fine\n0.1 back\nnan tap 1 2\n", 1, {"run.script:3: cannot read input event"}},
        {{}, "0.1 tap inf 2\n", 1, {"run.script:1:"}},
        {{}, "0.1 drag 1 2 3 4 nan\n", 1, {"run.script:1:"}},
        {{}, "0.1 drag 1 2 3 4 0.5 extra\n", 1, {"run.script:1:"}},
        {{}, "0.1 drag 1 2 3 4 soon\n", 1, {"run.script:1:"}},
        {{}, "0.1 screenshot a.png b.png\n0.2 quit now\n", 1, {"run.script:2:", "2 script lines skipped"}},
        {{"--out", file},
         "0.1 screenshot shot.png\n",
         1,
         {"could not be written", "1 screenshots not written (shot.png)"}},
        {{}, "0.1 screenshot shot.png\n0.2 drag 1 2 3 4 0.1\n0.3 quit\n", 0, {"1 screenshots written to"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> extra = c.args;
        // Null adds no --script at all, which differs from naming a script that is empty.
        if (c.scriptText) {
            extra.push_back("--script");
            extra.push_back(script(c.scriptText));
        }
        const Outcome outcome = runHost(run(extra));
        // A case without options must have a script, since its text becomes the label here and a
        // string cannot be built from null.
        const std::string what = c.args.empty() ? c.scriptText : c.args[0] + " " + c.args.back();
        EXPECT_EQ(outcome.status, c.status) << what << "\n" << outcome.all();
        for (const std::string& fragment : c.said) EXPECT_TRUE(outcome.said(fragment)) << what << ": " << fragment;
        // Checked for status 2 alone, because a run with status 1 may well have reached its end,
        // for example with script lines skipped.
        if (c.status == 2) {
            EXPECT_FALSE(outcome.said("end of run")) << what << ": bad options start nothing";
        }
    }
    // Options that hold, only checked: nothing runs, nothing is said.
    const Outcome checked =
        runHost(run({"--check-options", "--log-level", "debug", "--out", mTemp.path() + "checked"}));
    EXPECT_EQ(checked.status, 0) << checked.all();
    EXPECT_TRUE(checked.all().empty()) << checked.all();
    // The named output folder must not appear either: checking the options leaves nothing on disk.
    EXPECT_FALSE(std::filesystem::exists(mTemp.path() + "checked"));
}

// Runs the same start three times, at the default, debug and error levels, and compares which
// levels reach the sink.
TEST_F(HostCommandLine, AFirstStartLogsNoErrorAndTheLevelDecidesWhichLinesAreWritten) {
    // The sample world's first start, as a new player's device makes it: the title menu and its chain.
    auto levels = [&](const std::vector<std::string>& extra) {
        // Not the fixture's `run`, because this start needs the full assets instead of the small
        // fixtures. Without --writable the host makes a folder of its own, so no call finds a save
        // left by the one before.
        std::vector<std::string> args = {"--assets", testsupport::assetsDir(), "--seconds", "3",
                                         "--out",    mTemp.path() + "first"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::map<engine::LogLevel, std::vector<std::string>> lines;
        engine::setLogSink([&](const char* tag, engine::LogLevel level, const std::string& text) {
            // The tag goes in front so that a search for "Tracking: " at position 0 matches the
            // tag and not a mention inside some message.
            lines[level].push_back(std::string(tag) + ": " + text);
        });
        EXPECT_EQ(host::HostMain(args), 0);
        engine::setLogSink(nullptr);
        return lines;
    };
    // Read before the first run and compared after the last, which ran at the error level; a level
    // left behind by that run would show.
    const engine::LogLevel before = engine::getLogLevel();
    auto normal = levels({});
    // Indexing the map creates an empty list for a level that logged nothing, so the lookup is
    // valid. The message with `front()` is evaluated only on failure, when the list has an
    // element.
    EXPECT_TRUE(normal[engine::LogLevel::Error].empty()) << normal[engine::LogLevel::Error].front();
    EXPECT_TRUE(normal[engine::LogLevel::Debug].empty()) << normal[engine::LogLevel::Debug].front();
    const auto& info = normal[engine::LogLevel::Info];
    EXPECT_NE(
        std::find_if(info.begin(), info.end(), [](const std::string& line) { return line.find("Tracking: ") == 0; }),
        info.end())
        << "the tracking trail is at info";
    auto debug = levels({"--log-level", "debug"});
    EXPECT_FALSE(debug[engine::LogLevel::Debug].empty());
    EXPECT_FALSE(debug[engine::LogLevel::Info].empty());
    auto errors = levels({"--log-level", "error"});
    EXPECT_TRUE(errors[engine::LogLevel::Info].empty() && errors[engine::LogLevel::Warning].empty());
    EXPECT_EQ(engine::getLogLevel(), before) << "the run's level goes with the run";
}

// Measures real time from sending a stalled request to the notice and to the failure, then checks
// that the run still reaches its end with status 0.
TEST_F(HostCommandLine, AServerThatNeverAnswersHoldsAFrameForTenSecondsSaidAfterTwoAndTheRunGoesOn) {
    testsupport::LoopbackGameServer server;
    using Clock = std::chrono::steady_clock;
    // A default time point means "not yet". If the notice never came, `noticed` would stay at the
    // clock's epoch and the lower bound of 2.0 seconds below would fail.
    Clock::time_point sent, noticed, failed;
    int replies = 0;
    // Starts as true so that only a callback with a null reply can turn it false.
    bool replied = true;
    const Outcome outcome =
        runHost(run({"--server", server.baseUrl(), "--seconds", "1", "--script", script("0.2 tap 10 10\n")}),
                [&](const std::string& line) {
                    // Keeps the time of the first notice, so later ones cannot move it.
                    if (line.find("has waited") != std::string::npos && noticed == Clock::time_point())
                        noticed = Clock::now();
                    // The log line of the scripted tap serves as a hook into the running game:
                    // everything below happens once that line is written, at about 0.2 seconds of
                    // game time.
                    if (line.find(" tap 10 10") == std::string::npos) return;
                    // Only this request stalls: the game's own queries around it are answered.
                    testsupport::GameServerFault stall;
                    stall.stall = true;
                    // Set before the query goes out, otherwise the server could answer it
                    // normally.
                    server.setFault("/v1/ping", stall);
                    sent = Clock::now();
                    ServerManager::GetInstance()->queryGetServerTime([&](ServerResponseData* reply) {
                        failed = Clock::now();
                        ++replies;
                        replied = reply != nullptr;
                        // Lifts the stall once the request has failed, so that later pings are
                        // answered and the run can finish.
                        server.clearFaults();
                    });
                });
    EXPECT_EQ(outcome.status, 0) << outcome.all();
    // Has to stop the test here: without a reply `failed` was never set and the times below would
    // mean nothing.
    ASSERT_EQ(replies, 1) << outcome.all();
    EXPECT_FALSE(replied) << "a stalled request fails";
    // Seconds of real time since the request was sent. The run's own length, 1 second, is in game
    // time and says nothing about the wait.
    auto seconds = [&](Clock::time_point at) { return std::chrono::duration<double>(at - sent).count(); };
    EXPECT_GE(seconds(noticed), 2.0);
    EXPECT_LT(seconds(noticed), 5.0);
    // Half a second of slack below the ten seconds, and a wide bound above so that a busy machine
    // does not fail the test.
    EXPECT_GE(seconds(failed), 9.5);
    EXPECT_LT(seconds(failed), 20.0);
    EXPECT_TRUE(outcome.said("the frame has waited")) << outcome.all();
    EXPECT_TRUE(outcome.said("for the game server " + server.baseUrl())) << outcome.all();
    EXPECT_TRUE(outcome.said("/v1/ping' failed")) << "the failure is logged as a cut connection's\n" << outcome.all();
    EXPECT_TRUE(outcome.said("end of run")) << outcome.all();
}

// Counts frames instead of time: the ping is slowed by 400 ms, and its reply must still arrive no
// later than the frame after the one that sent it.
TEST_F(HostCommandLine, WithAServerEachReplyArrivesInTheFrameAfterItsRequestHoweverSlowTheServer) {
    testsupport::LoopbackGameServer server;
    testsupport::GameServerFault slow;
    slow.delay = std::chrono::milliseconds(400);
    server.setFault("/v1/ping", slow);
    // Differs from the 0 that `timestamp` starts with, so finding 99 at the end proves that the
    // reply's content arrived and was not null.
    server.setTimestamp(99);
    unsigned sentFrame = 0, deliveredFrame = 0;
    int replies = 0;
    int64_t timestamp = 0;
    // The tap's line comes while frames run: the query goes out from inside the game's loop.
    const Outcome outcome = runHost(
        run({"--server", server.baseUrl(), "--script", script("0.2 tap 10 10\n")}), [&](const std::string& line) {
            if (line.find(" tap 10 10") == std::string::npos) return;
            // Both frame numbers come from the engine's own counter, one at sending and one in the
            // callback, so their difference is the delay in frames.
            sentFrame = engine::Director::getInstance()->getTotalFrames();
            ServerManager::GetInstance()->queryGetServerTime([&](ServerResponseData* reply) {
                deliveredFrame = engine::Director::getInstance()->getTotalFrames();
                ++replies;
                if (reply) timestamp = reply->timestamp;
            });
        });
    EXPECT_EQ(outcome.status, 0) << outcome.all();
    EXPECT_TRUE(outcome.said("game server " + server.baseUrl()));
    ASSERT_EQ(replies, 1) << outcome.all();
    EXPECT_EQ(timestamp, 99);
    // Zero would mean that the query left before any frame had been counted, outside the loop this
    // test is about.
    EXPECT_GT(sentFrame, 0u);
    // The subtraction is unsigned: sent in 12 and delivered in 13 gives 1 and passes, while a
    // delivery number below the sending one wraps to a huge value and fails.
    EXPECT_LE(deliveredFrame - sentFrame, 1u) << "sent in frame " << sentFrame << ", delivered in " << deliveredFrame;
    // Beside it only what the game's online cache asks at its scene changes: the friends, a ping.
    for (const testsupport::HttpExchange& exchange : server.received())
        EXPECT_TRUE(exchange.target == "/v1/ping" || exchange.target == "/v1/user/getfrienddata") << exchange.target;
    EXPECT_TRUE(ServerManager::GetServerAddress().empty()) << "the run's address goes with the run";
}

// Compares the languages --help lists with the text table itself, in both directions: a language
// is named exactly when its column has texts, and a named one must have them all.
TEST_F(HostCommandLine, HelpDescribesTheScreenshotsAndNamesOnlyLanguagesThatHaveTexts) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(host::HostMain({"--help"}), 0);
    const std::string help = testing::internal::GetCapturedStdout();
    EXPECT_NE(help.find("design-resolution frame"), std::string::npos) << help;
    EXPECT_NE(help.find("--out folder"), std::string::npos) << help;

    // The languages of the bundled texts that have any text at all.
    std::ifstream texts(testsupport::assetsDir() + "Config/stringdb.csv");
    std::string line;
    std::getline(texts, line);
    std::vector<std::string> columns;
    std::stringstream header(line);
    // Splits the header at '|'. Column 0 is not a language, so the check further down starts at 1.
    for (std::string cell; std::getline(header, cell, '|');) columns.push_back(cell);
    // One counter per header column, raised for each row that has a text there; `rows` is what a
    // complete language must reach.
    std::vector<int> filled(columns.size(), 0);
    int rows = 0;
    while (std::getline(texts, line)) {
        if (line.empty()) continue;
        ++rows;
        std::stringstream row(line);
        size_t index = 0;
        // With three columns, the row "k|Hi|" yields the cells "k" and "Hi", so column 2 is not
        // counted. Cells beyond the header are ignored, and a lone "\r" from a Windows line ending
        // is no text.
        for (std::string cell; std::getline(row, cell, '|'); ++index)
            if (index < filled.size() && !cell.empty() && cell != "\r") ++filled[index];
    }
    const size_t listed = help.find("texts exist for ");
    ASSERT_NE(listed, std::string::npos) << help;
    // Cuts the help text from the phrase to the next comma at a line's end. That comma is left
    // out, so the last language in the list has none after it.
    const std::string list = help.substr(listed, help.find(",\n", listed) - listed);
    for (size_t i = 1; i < columns.size(); ++i) {
        const std::string& code = columns[i];
        if (code.find('_') != std::string::npos) continue;  // variants of a language
        // The leading space and the checked ending make the whole code match and not a part of a
        // longer one. The three forms are a code followed by a comma, one at a line break, and the
        // last in the list.
        const bool named = list.find(" " + code + ",") != std::string::npos ||
                           list.find(" " + code + "\n") != std::string::npos ||
                           list.substr(list.size() - code.size() - 1) == " " + code;
        EXPECT_EQ(named, filled[i] > 0) << code << " in \"" << list << "\"";
        // A language --help offers has every text: a missing one would show as "!!NO_TEXT!!".
        if (named) {
            EXPECT_EQ(filled[i], rows) << code << ": texts missing";
        }
    }
}

// A relative folder must be resolved against the working directory a single time; resolving it
// again would point to a place that does not exist.
TEST_F(HostCommandLine, ARelativeAssetsFolderIsFoundOnceAndTheContentLoads) {
    const std::string relative =
        std::filesystem::relative(testsupport::assetsDir(), std::filesystem::current_path()).string();
    // Guards the test itself: with an absolute path the checks below would pass without trying
    // what they are for.
    ASSERT_NE(relative.front(), '/');
    // Built by hand because the fixture's `run` brings its own assets folder and output folder.
    const Outcome outcome = runHost({"--assets", relative, "--seconds", "0.2", "--frame", "320x200"});
    EXPECT_EQ(outcome.status, 0) << outcome.all();
    const std::string absolute = std::filesystem::canonical(testsupport::assetsDir()).string();
    // The comma after the path pins its end, so a longer path that merely starts with the right
    // folder does not match.
    EXPECT_TRUE(outcome.said("assets " + absolute + ",")) << outcome.all();
    EXPECT_FALSE(outcome.said("not found")) << outcome.all();
    EXPECT_FALSE(outcome.said("could not be created")) << outcome.all();
}

// The temporary folders the host makes, in a temporary directory of the test's own.
class HostTemporaryFolders : public HostCommandLine {
protected:
    HostTemporaryFolders() {
        // Copied into a string, because the pointer from getenv may no longer be valid once the
        // variable is changed.
        if (const char* previous = std::getenv("TMPDIR")) msPrevious = previous;
        // Kept apart from the value, since a variable set to an empty text must be restored as
        // such and not removed.
        mbHadPrevious = std::getenv("TMPDIR") != nullptr;
        std::filesystem::create_directories(mTemp.path() + "tmp");
        ::setenv("TMPDIR", (mTemp.path() + "tmp").c_str(), 1);
    }
    // Runs before the base class gives up `mTemp`, so TMPDIR no longer points into that folder
    // when it goes.
    ~HostTemporaryFolders() override {
        if (mbHadPrevious)
            ::setenv("TMPDIR", msPrevious.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    // Whatever is still in the test's temporary directory; an empty result means that the host
    // removed all it made there.
    std::vector<std::string> leftFolders() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(mTemp.path() + "tmp"))
            found.push_back(entry.path().filename().string());
        return found;
    }
    /// A copy of `from` with `seed` as the save seed.
    std::string assetsWithSeed(const std::string& from, const std::string& name, const std::string& seed) const {
        // No separator at the end, so the seed's path below adds its own. The stream creates no
        // folders: `from` must already contain Save.
        const std::string dir = mTemp.path() + name;
        std::filesystem::copy(from, dir, std::filesystem::copy_options::recursive);
        std::ofstream(dir + "/Save/vrnseed.bin", std::ios::binary | std::ios::trunc) << seed;
        return dir;
    }

    // Has a meaning only when `mbHadPrevious` is true.
    std::string msPrevious;
    bool mbHadPrevious = false;
};

TEST_F(HostTemporaryFolders, AnAssetsFolderTheGameCannotUseIsNamedWithTheReasonFirst) {
    std::filesystem::create_directories(mTemp.path() + "empty");
    std::filesystem::create_directories(mTemp.path() + "other/Config");
    // A copy with just the seed file taken out, so that nothing but the missing seed can be the
    // reason for the refusal.
    const std::string noSeed = assetsWithSeed(testsupport::fixturesDir(), "noseed", "");
    std::filesystem::remove(noSeed + "/Save/vrnseed.bin");
    const struct {
        std::string dir;
        std::string reason;
    } cases[] = {
        {mTemp.path() + "empty", "is empty"},
        {mTemp.path() + "absent", "not found"},
        {mTemp.path() + "other", "has no readable Save/vrnseed.bin"},
        {noSeed, "has no readable Save/vrnseed.bin"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = run({});
        args[1] = c.dir;  // --assets
        const Outcome outcome = runHost(args);
        EXPECT_EQ(outcome.status, 1) << c.dir << "\n" << outcome.all();
        // Needed before `front()`, which has no valid result on an empty log.
        ASSERT_FALSE(outcome.log.empty()) << c.dir;
        // The message is expected to show the normalized path, so the same normalization is
        // applied here.
        const std::string expected =
            "assets directory " + std::filesystem::path(c.dir).lexically_normal().string() + " " + c.reason;
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the line begins with the expected text.
        EXPECT_EQ(outcome.log.front().rfind(expected, 0), 0u) << "the first line: " << outcome.log.front();
        EXPECT_FALSE(outcome.said("launch")) << c.dir << ": nothing starts";
        EXPECT_TRUE(leftFolders().empty()) << c.dir;
    }
}

// The process ends inside the host, so the run takes place in a child, and the parent then looks
// whether the child's temporary folder is gone.
TEST_F(HostTemporaryFolders, TheWritableFolderGoesAlsoWhenTheGameEndsTheProcess) {
    // A seed of the wrong size passes the host's look at the folder; the save store ends the
    // process when it first needs the passphrase. The child is a fresh run of this binary (the
    // passphrase is fixed once built), told this test's temporary directory through the environment.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr const char* kShared = "SR2_HOST_TEST_TMPDIR";
    // The child runs this test again from the top, fixture included, and recognizes itself by the
    // variable it inherited. It must not set it again, or the parent's directory would be lost.
    const bool child = std::getenv(kShared) != nullptr;
    if (!child) ::setenv(kShared, (mTemp.path() + "tmp").c_str(), 1);
    const std::string assets = assetsWithSeed(testsupport::assetsDir(), "shortseed", std::string(19, 'x'));
    std::vector<std::string> args = run({"--seconds", "5"});
    args[1] = assets;
    // The block runs in the child. Its fixture has pointed TMPDIR at a folder of its own, so the
    // shared value is put back first; the folder the host makes then lies where the parent looks.
    // Exit code 7 would show that the host returned instead of ending the process.
    EXPECT_EXIT(
        {
            ::setenv("TMPDIR", std::getenv(kShared), 1);
            engine::setLogSink([](const char*, engine::LogLevel, const std::string&) {});
            host::HostMain(args);
            std::exit(7);  // not reached while the seed is refused
        },
        ::testing::ExitedWithCode(1), "");
    if (!child) ::unsetenv(kShared);
    // Evaluated in the parent, after the child has ended.
    EXPECT_TRUE(leftFolders().empty()) << leftFolders().front();
}

// Raises each signal in the middle of a run and checks the order of the log, the exit status, the
// writable folder and the restored signal handling. SIGHUP is covered as well.
TEST_F(HostCommandLine, SigtermAndSigintRunTheBackgroundHandlerThenShutDownCleanly) {
    const struct {
        int signal;
        bool ownWritable;
    } cases[] = {{SIGTERM, false}, {SIGINT, true}, {SIGHUP, false}};
    for (const auto& c : cases) {
        host::HostOptions options;
        std::string error;
        // The run is set to 1000 seconds so that only the signal can end it soon. The screenshot
        // is due 0.1 seconds after the tap that triggers the signal, so any trace of it means that
        // the script went on.
        std::vector<std::string> args =
            run({"--seconds", "1000", "--script", script("0.2 tap 10 10\n0.3 screenshot never.png\n")});
        if (c.ownWritable) {
            args.push_back("--writable");
            args.push_back(mTemp.path() + "kept");
        }
        ASSERT_TRUE(host::ParseHostOptions(args, options, error)) << error;
        // Uses the runner directly instead of HostMain, because its game time and writable folder
        // are read after the run.
        host::HostRunner runner(options);
        std::vector<std::string> lines;
        bool raised = false;
        engine::setLogSink([&](const char*, engine::LogLevel, const std::string& text) {
            lines.push_back(text);
            // As from outside, between two frames of the run.
            if (!raised && text.find("tap 10 10") != std::string::npos) {
                // Set before raising, so that another line with the same text does not raise the
                // signal a second time.
                raised = true;
                std::raise(c.signal);
            }
        });
        const int status = runner.Run();
        engine::setLogSink(nullptr);
        // The shell's convention for a process ended by a signal: SIGTERM is 15 and gives 143,
        // SIGINT is 2 and gives 130.
        EXPECT_EQ(status, 128 + c.signal);
        // Position of the first line with the fragment, or -1. As `stopped` is asserted to be at
        // least 0, a missing line also fails the "later than" checks below.
        auto index = [&](const std::string& fragment) {
            for (size_t i = 0; i < lines.size(); ++i)
                if (lines[i].find(fragment) != std::string::npos) return static_cast<int>(i);
            return -1;
        };
        const char* name = c.signal == SIGTERM ? "SIGTERM" : c.signal == SIGINT ? "SIGINT" : "SIGHUP";
        const int stopped = index(std::string(name) + ": to the background");
        ASSERT_GE(stopped, 0);
        EXPECT_GT(index("CloudSaveManager::appDidEnterBackground"), stopped) << "the game's background handler ran";
        EXPECT_GT(index("end of run"), stopped);
        EXPECT_EQ(index("never.png"), -1) << "nothing after the signal";
        EXPECT_LT(runner.GetGameTime(), 1.0);
        // The runner still exists at this point, so the removal has to be part of `Run` and cannot
        // be left to its destructor.
        EXPECT_EQ(std::filesystem::exists(runner.GetWritableDir()), c.ownWritable)
            << "a folder the host made is removed, one it was given is kept";
        // The signal's own handling is back to what it was.
        struct sigaction now {};
        // With a null new action this only reads the current handling. The check expects the
        // default, so nothing else in the process may have installed a handler for these signals
        // before.
        sigaction(c.signal, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_DFL);
    }
}

}  // namespace
