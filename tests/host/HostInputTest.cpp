#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "core/scene/SRScene.h"
#include "core/time/TimeManager.h"
#include "engine/base/Log.h"
#include "harness/EngineHarness.h"
#include "harness/LogCapture.h"
#include "harness/TestNotification.h"
#include "host/HostOptions.h"
#include "host/HostRunner.h"
#include "host/InputScript.h"

using host::InputEvent;

namespace {

/// A short host run of `script` on the test fixtures (320 x 200, half a second): its status and log.
struct FixtureRun {
    int status = 0;
    std::vector<std::string> lines;
    bool has(const std::string& part) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
};
/// On the fixtures, or on `assets` when given, for `seconds` of game time.
/// `onLine` sees each log line as it is written, on the game's thread.
FixtureRun RunOnFixtures(const std::string& text, bool seeded = false, const std::string& assets = "",
                         double seconds = 0.5, const std::function<void(const std::string&)>& onLine = nullptr) {
    testsupport::TempDir temp;
    const std::string script = temp.path() + "run.script";
    std::ofstream(script) << text;
    host::HostOptions options;
    options.assetsDir = assets.empty() ? testsupport::fixturesDir() : assets;
    options.writableDir = temp.path() + "writable";
    options.outDir = temp.path() + "out";
    options.scriptPath = script;
    options.frameWidth = 320.f;
    options.frameHeight = 200.f;
    options.seconds = seconds;
    options.seeded = seeded;
    options.seed = 5;
    FixtureRun run;
    engine::setLogSink([&](const char*, engine::LogLevel, const std::string& line) {
        run.lines.push_back(line);
        if (onLine) onLine(line);
    });
    run.status = host::HostRunner(options).Run();
    engine::setLogSink(nullptr);
    return run;
}

}  // namespace

TEST(InputScript, ReadsEveryCommandSortedByTime) {
    const std::string script =
        "# a comment\r\n"
        "2.0 drag 10 20 30 40 0.5\n"
        "\n"
        "0.5 tap 100 200\n"
        "3 back\n"
        "4 background\n"
        "4.5 foreground\n"
        "5 screenshot menu.png\n"
        "6 quit\n"
        "5.5 type  Anna Kowalska 안녕\n"
        "5.6 return\n";
    auto events = host::ParseInputScript(script, "script.txt");
    ASSERT_EQ(events.size(), 9u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::Tap);
    EXPECT_FLOAT_EQ(events[0].x1, 100.f);
    EXPECT_EQ(events[1].kind, InputEvent::Kind::Drag);
    EXPECT_DOUBLE_EQ(events[1].duration, 0.5);
    EXPECT_FLOAT_EQ(events[1].y2, 40.f);
    EXPECT_EQ(events[1].line, 2);
    EXPECT_EQ(events[5].name, "menu.png");
    EXPECT_EQ(events[6].kind, InputEvent::Kind::Type);
    EXPECT_EQ(events[6].name, "Anna Kowalska 안녕");  // the rest of the line, spaces inside kept
    EXPECT_EQ(events[7].kind, InputEvent::Kind::Return);
    EXPECT_EQ(events[8].kind, InputEvent::Kind::Quit);
}

TEST(InputScript, MalformedLinesAreLoggedWithFileAndLineAndSkipped) {
    testsupport::LogCapture capture;
    const char* bad[] = {"tap 1 2",      "1 tap 1", "1 fly",    "-1 back", "1 drag 1 2 3 4 -2", "1 screenshot ../x.png",
                         "1 screenshot", "1 type",  "1 type   "};
    std::string script;
    for (const char* line : bad) script += std::string(line) + "\n";
    script += "9 back\n";
    auto events = host::ParseInputScript(script, "in.txt");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::Back);
    ASSERT_EQ(capture.lines().size(), std::size(bad));
    EXPECT_NE(capture.lines()[2].find("in.txt:3"), std::string::npos) << capture.lines()[2];
}

TEST(InputScript, AHugeLineIsCutInTheLog) {
    testsupport::LogCapture capture;
    const std::string huge = "1 tap 1 2 " + std::string(1 << 20, 'x');
    // A multi-byte character across the cut point is never split.
    const std::string accented = "1 fly " + std::string(host::kLogExcerptBytes - 7, 'a') + "\xc3\xa9\xc3\xa9tail";
    auto events = host::ParseInputScript(huge + "\n" + accented + "\n1 back\n", "big.script");
    ASSERT_EQ(events.size(), 1u);
    ASSERT_EQ(capture.lines().size(), 2u);
    for (const std::string& line : capture.lines()) EXPECT_LT(line.size(), 300u) << line.substr(0, 300);
    EXPECT_NE(capture.lines()[0].find("big.script:1: cannot read input event \"1 tap 1 2 xxx"), std::string::npos);
    EXPECT_NE(capture.lines()[0].find("... (" + std::to_string(huge.size()) + " bytes)"), std::string::npos)
        << capture.lines()[0];
    const std::string cut = host::LogExcerpt(accented);
    EXPECT_EQ(cut.substr(0, host::kLogExcerptBytes - 1), accented.substr(0, host::kLogExcerptBytes - 1));
    EXPECT_EQ(cut.substr(host::kLogExcerptBytes - 1, 4), "... ") << "the character is left out whole";
    EXPECT_EQ(host::LogExcerpt("short line"), "short line");
    EXPECT_EQ(host::LogExcerpt(std::string(host::kLogExcerptBytes, 'b')), std::string(host::kLogExcerptBytes, 'b'));
}

TEST(InputScript, ReadsTheBoardLinesAndRefusesMalformedOnes) {
    const std::string script =
        "1 board field\n2 board field 3\n3 chain\n4 chain 2\n5 expect scene 3\n6 expect popup 7\n"
        "7 board cave\n8 chain 0\n9 chain two\n10 expect scene\n11 expect village 2\n12 board field 1 2\n"
        "13 board mine\n14 board mine 2\n15 board sea 3\n16 chain ship\n17 chain ship 2\n18 chain shi\n"
        "19 chain ship 0\n";
    int skipped = 0;
    auto events = host::ParseInputScript(script, "board.script", &skipped);
    EXPECT_EQ(skipped, 8);
    ASSERT_EQ(events.size(), 11u);
    using Kind = host::InputEvent::Kind;
    const std::pair<Kind, int> expected[] = {{Kind::BoardField, -1}, {Kind::BoardField, 3},  {Kind::Chain, 1},
                                             {Kind::Chain, 2},       {Kind::ExpectScene, 3}, {Kind::ExpectPopup, 7},
                                             {Kind::BoardMine, -1},  {Kind::BoardMine, 2},   {Kind::BoardSea, 3},
                                             {Kind::ChainShip, 1},   {Kind::ChainShip, 2}};
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].kind, expected[i].first) << i;
        EXPECT_EQ(events[i].value, expected[i].second) << i;
    }
}

TEST(InputScript, ReadsTheEntryLinesAndRefusesMalformedOnes) {
    const std::string script =
        "1 enter field\n2 enter cave 2\n3 enter mine\n4 enter sea 3\n5 enter\n6 enter farm\n7 enter sea 0\n"
        "8 enter mine x\n9 enter field 1 2\n";
    int skipped = 0;
    auto events = host::ParseInputScript(script, "entry.script", &skipped);
    EXPECT_EQ(skipped, 5);
    ASSERT_EQ(events.size(), 4u);
    const std::pair<std::string, int> expected[] = {{"field", -1}, {"cave", 2}, {"mine", -1}, {"sea", 3}};
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].kind, host::InputEvent::Kind::Enter) << i;
        EXPECT_EQ(events[i].name, expected[i].first) << i;
        EXPECT_EQ(events[i].value, expected[i].second) << i;
    }
}

// An entry popup asked for before any game scene runs is a failed step.
TEST(HostRunnerInput, AnEntryLineBeforeTheGameFailsTheRun) {
    const FixtureRun run = RunOnFixtures("0.0 enter field\n", true);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.has("line 1: enter field: no game scene with a profile yet"));
}

TEST(InputScript, ReadsToolLinesAndRefusesMalformedOnes) {
    int skipped = 0;
    auto events =
        host::ParseInputScript("1 tool 1041\n2 tool\n3 tool 0\n4 tool map\n5 tool 1042 1\n", "tool.script", &skipped);
    EXPECT_EQ(skipped, 4);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, host::InputEvent::Kind::Tool);
    EXPECT_EQ(events[0].value, 1041);
    // Off a board the step fails the run.
    const FixtureRun run = RunOnFixtures("0.0 tool 1041\n", true);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.has("line 1: tool 1041: no board scene runs, or no such tool"));
}

TEST(InputScript, ReadsChainTileAndGiveLinesAndRefusesMalformedOnes) {
    int skipped = 0;
    auto events = host::ParseInputScript(
        "1 chain tile 1\n2 chain tile 20 3\n3 give tool 1041\n4 give tool 1042 2\n5 chain tile\n6 chain tile 0\n"
        "7 chain tile x\n8 chain tiles 1\n9 chain tile 1 0\n10 give tool\n11 give 1041\n12 give tool 1041 0\n"
        "13 give tool 1041 1 1\n14 give almanac 1\n15 give almanac 6\n16 give almanac\n17 give almanac 1 2\n",
        "tiles.script", &skipped);
    EXPECT_EQ(skipped, 12);
    ASSERT_EQ(events.size(), 5u);
    using Kind = host::InputEvent::Kind;
    const std::tuple<Kind, int, int> expected[] = {{Kind::Chain, 1, 1},
                                                   {Kind::Chain, 20, 3},
                                                   {Kind::GiveTool, 1041, 1},
                                                   {Kind::GiveTool, 1042, 2},
                                                   {Kind::GiveAlmanacTab, 0, 1}};
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].kind, std::get<0>(expected[i])) << i;
        EXPECT_EQ(events[i].tile, std::get<1>(expected[i])) << i;
        EXPECT_EQ(events[i].value, std::get<2>(expected[i])) << i;
    }
}

// On a sea board of five island moves (village 3's dialog on levelling, asked for at the village's
// entry, and the island moves message answered first, and the ship's moves message that comes with
// the last island move), island chains past them are ones the board would refuse (but from a tile
// that collects for free): the host does not offer them and the step fails.
TEST(HostRunnerInput, IslandChainsStopWithTheIslandMoves) {
    const FixtureRun run = RunOnFixtures(
        "5.5 village 3\n9.0 board sea 3\n11.5 tap notification\n12.5 tap text ok_button\n13.0 chain 10\n"
        "16.5 tap text ok_button\n",
        true, testsupport::assetsDir(), 30.0);
    EXPECT_EQ(run.status, 1);
    EXPECT_GE(std::count_if(run.lines.begin(), run.lines.end(),
                            [](const std::string& l) { return l.find("tracing a chain of") != std::string::npos; }),
              5);
    EXPECT_TRUE(run.has("chain: no valid chain on the board (the island moves are spent)"));
}

// Tools given add up; a chain of a kind the board lacks fails the step, one of a kind it has starts
// on that kind (the seeded board has a wheat chain) once the board's five first kinds are discovered,
// the field's message, the almanac's dialog on the first tile won and the first coin's dialog are
// answered.
TEST(HostRunnerInput, GivenToolsAddUpAndAChainStartsOnTheKindAskedFor) {
    std::string script =
        "5.2 village 1\n8.5 give tool 1041\n8.6 give tool 1041 2\n8.7 give tool 99999\n8.8 board field 1\n";
    for (int kind = 0; kind < 5; ++kind) script += std::to_string(14.0 + 4.6 * kind) + " tap frame yellow_ray.png\n";
    script +=
        "33.4 tap text ok_button\n34.2 tap notification\n35.4 tap notification\n36.0 chain tile 41\n"
        "36.1 chain tile 1\n";
    const FixtureRun run = RunOnFixtures(script, true, testsupport::assetsDir(), 36.7);
    EXPECT_EQ(run.status, 1);
    for (const char* line :
         {"give tool 1041: the player holds 1", "give tool 1041: the player holds 3",
          "line 4: give tool 99999: no profile yet, or no such tool", "chain tile 41: no valid chain of that kind",
          "tiles from a tile of kind 1", "2 steps failed"})
        EXPECT_TRUE(run.has(line)) << line;
}

// Nothing a script asks for goes unsaid: a chain with no board on screen, a line timed after
// --seconds, and a chain queued for a board that never waited for it are each a failed step.
TEST(HostRunnerInput, LinesThatNeverRunFailTheRun) {
    const FixtureRun early = RunOnFixtures("0.1 chain\n0.2 chain ship 2\n0.3 chain tile 1\n0.9 back\n1.5 quit\n");
    EXPECT_EQ(early.status, 1);
    for (const char* line :
         {"line 1: chain: no board on screen", "line 2: chain ship: no board on screen",
          "line 3: chain tile: no board on screen", "line 4: not run: timed at 0.90 s, and --seconds ran out at 0.5",
          "line 5: not run: timed at 1.50 s", "5 steps failed"})
        EXPECT_TRUE(early.has(line)) << line;
    // Lines after a quit are left out on purpose.
    const FixtureRun quit = RunOnFixtures("0.1 quit\n0.2 back\n");
    EXPECT_EQ(quit.status, 0);
    EXPECT_TRUE(quit.has("1 script line(s) after the quit not run"));

    const FixtureRun untraced =
        RunOnFixtures("5.2 village 1\n8.8 board field 1\n9.6 chain 2\n", true, testsupport::assetsDir(), 9.7);
    EXPECT_EQ(untraced.status, 1);
    EXPECT_TRUE(untraced.has("line 3: chain: never traced")) << "a chain queued for a board that never waited";
    EXPECT_TRUE(untraced.has("2 steps failed"));

    // Chains still owed when the board is left are not traced on the next one.
    const FixtureRun left = RunOnFixtures("5.2 village 1\n8.8 board field 1\n9.6 chain 2\n9.65 village 1\n", true,
                                          testsupport::assetsDir(), 13.0);
    EXPECT_EQ(left.status, 1);
    EXPECT_TRUE(left.has("line 3: chain: never traced, the board was left first"));
    EXPECT_FALSE(left.has("tracing a chain"));
}

// Steps that cannot be taken fail the run: a board asked for before the profile exists, a scene or
// popup that is not the one expected.
TEST(HostRunnerInput, BoardStepsThatCannotBeTakenFailTheRun) {
    const FixtureRun run = RunOnFixtures("0.0 board field\n0.1 expect scene 3\n0.2 expect popup 7\n", true);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.has("line 1: board field: no profile yet"));
    EXPECT_TRUE(run.has("line 2: expect scene 3: the scene is 0"));
    EXPECT_TRUE(run.has("line 3: expect popup 7: no popup is open"));
    EXPECT_TRUE(run.has("3 steps failed"));
}

TEST(HostOptions, ParsesAndRejects) {
    host::HostOptions options;
    std::string error;
    ASSERT_TRUE(host::ParseHostOptions({"--frame", "1136x640", "--seconds", "3.5", "--realtime", "--script", "s.txt"},
                                       options, error))
        << error;
    EXPECT_FLOAT_EQ(options.frameWidth, 1136.f);
    EXPECT_FLOAT_EQ(options.frameHeight, 640.f);
    EXPECT_DOUBLE_EQ(options.seconds, 3.5);
    EXPECT_TRUE(options.realtime);
    EXPECT_FALSE(options.seeded);
    ASSERT_TRUE(host::ParseHostOptions({"--seed", "-42"}, options, error)) << error;
    EXPECT_TRUE(options.seeded);
    EXPECT_EQ(options.seed, -42);

    const std::vector<std::vector<std::string>> bad = {
        {"--seed", "x"}, {"--seed", "4 2"}, {"--seed"},    {"--frame", "1136"}, {"--frame", "0x5"}, {"--seconds", "-1"},
        {"--seconds"},   {"--bogus"},       {"--out", ""}, {"--assets", ""},    {"--writable", ""}, {"--script", ""}};
    for (const auto& args : bad) {
        host::HostOptions o;
        EXPECT_FALSE(host::ParseHostOptions(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

// Typed text and the return key reach the game through the keyboard path; with no edit box
// editing, the run says the text went nowhere and goes on.
TEST(HostRunnerInput, TypingWithNoEditBoxIsLoggedAndTheRunGoesOn) {
    const FixtureRun run = RunOnFixtures("0.1 type Anna\n0.2 return\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.has("type \"Anna\""));
    EXPECT_TRUE(run.has("no edit box took the typed text"));
    EXPECT_TRUE(run.has("return key"));
}

TEST(InputScript, TapsByTextOrFrameAndExpectations) {
    const std::string script =
        "1 tap text mm_start\n"
        "2 tap frame topbar_back_btn.png\n"
        "3 expect popup 32\n"
        "4 expect scene 2\n"
        "5 kingdom\n"
        "6 tap spot 3\n"
        "7 tap caravan\n"
        "8 tap marker\n"
        "9 tap marker 2\n"
        "10 buy castle 1\n";
    auto events = host::ParseInputScript(script, "script.txt");
    ASSERT_EQ(events.size(), 10u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::TapText);
    EXPECT_EQ(events[0].name, "mm_start");
    EXPECT_EQ(events[1].kind, InputEvent::Kind::TapFrame);
    EXPECT_EQ(events[1].name, "topbar_back_btn.png");
    EXPECT_EQ(events[2].kind, InputEvent::Kind::ExpectPopup);
    EXPECT_EQ(events[2].value, 32);
    EXPECT_EQ(events[3].kind, InputEvent::Kind::ExpectScene);
    EXPECT_EQ(events[3].value, 2);
    EXPECT_EQ(events[4].kind, InputEvent::Kind::Kingdom);
    EXPECT_EQ(events[5].kind, InputEvent::Kind::TapSpot);
    EXPECT_EQ(events[5].value, 3);
    EXPECT_EQ(events[6].kind, InputEvent::Kind::TapCaravan);
    EXPECT_EQ(events[7].kind, InputEvent::Kind::TapMarker);
    EXPECT_EQ(events[7].value, 1);
    EXPECT_EQ(events[8].value, 2);
    EXPECT_EQ(events[9].kind, InputEvent::Kind::BuyCastle);
    EXPECT_EQ(events[9].value, 1);

    testsupport::LogCapture capture;
    const char* bad[] = {"1 tap text",       "1 tap frame",      "1 tap text a b", "1 tap 1x 2",  "1 expect popup",
                         "1 expect thing 2", "1 expect scene x", "1 expect",       "1 kingdom 1", "1 tap spot",
                         "1 tap spot x",     "1 tap spot 1 2",   "1 tap caravan 2"};
    std::string wrong;
    for (const char* line : bad) wrong += std::string(line) + "\n";
    EXPECT_TRUE(host::ParseInputScript(wrong, "in.txt").empty());
    EXPECT_EQ(capture.lines().size(), std::size(bad));
}

// The shop's lines: a cell by the id it shows, a pane button by its name.
TEST(InputScript, ShopTapsByIdOrButton) {
    auto events = host::ParseInputScript("1 tap shop 4\n2 tap shop build\n3 tap shop buy\n4 tap shop sell\n", "s");
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::TapShop);
    EXPECT_EQ(events[0].value, 4);
    const char* buttons[] = {"build", "buy", "sell"};
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(events[i].kind, InputEvent::Kind::TapShopButton);
        EXPECT_EQ(events[i].name, buttons[i - 1]);
    }
    testsupport::LogCapture capture;
    const char* bad[] = {"1 tap shop",     "1 tap shop x",       "1 tap shop -1",
                         "1 tap shop 4 5", "1 tap shop build 1", "1 tap shop 4x"};
    std::string wrong;
    for (const char* line : bad) wrong += std::string(line) + "\n";
    EXPECT_TRUE(host::ParseInputScript(wrong, "in.txt").empty());
    EXPECT_EQ(capture.lines().size(), std::size(bad));
}

// The bundled game from launch: taps by text and expectations against the title menu; what fails
// is named in the log and gives status 1; the back key twice asks the host to finish.
TEST(HostRunnerInput, TextTapsExpectationsAndTheBackKeyOnTheTitleMenu) {
    testsupport::TempDir temp;
    const std::string script = temp.path() + "menu.script";
    std::ofstream(script) << "5.0 expect scene 0\n"
                             "5.1 expect popup 32\n"
                             "5.2 tap text no_such_key\n"
                             "5.3 tap frame qmp_banner.png\n"
                             "5.35 kingdom\n"
                             "5.4 back\n"
                             "5.6 back\n"
                             "8.0 screenshot never.png\n";
    host::HostOptions options;
    options.writableDir = temp.path() + "writable";
    options.outDir = temp.path() + "out";
    options.scriptPath = script;
    options.seconds = 9.0;

    std::vector<std::string> lines;
    engine::setLogSink([&](const char*, engine::LogLevel, const std::string& text) { lines.push_back(text); });
    host::HostRunner runner(options);
    const int status = runner.Run();
    engine::setLogSink(nullptr);
    auto has = [&](const std::string& part) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(has("expect scene 0: holds"));
    EXPECT_TRUE(has("expect popup 32: no popup is open"));
    EXPECT_TRUE(has("tap text no_such_key: no visible label shows"));
    EXPECT_TRUE(has("tap frame qmp_banner.png: nothing visible shows it")) << "hidden below level 5";
    EXPECT_TRUE(has("kingdom: the running scene is no village"));
    EXPECT_TRUE(has("line 8: not run: timed at 8.00 s, and the game ended")) << "the game ended the run first";
    EXPECT_TRUE(has("5 steps failed"));
    EXPECT_TRUE(has("AndroidWrapper::MessageBoxToast"));
    EXPECT_TRUE(has("the game asked to finish"));
    EXPECT_LT(runner.GetGameTime(), 5.7) << "the second back within 2 s ended the run";
}

// Points from the middle of the screen, and a press on a frame found by name, hold at every frame size.
TEST(InputScript, CentreTapsCentreDragsAndPresses) {
    auto events = host::ParseInputScript(
        "1 tap centre -6 44\n2 drag centre 1 2 3 4 0.5\n3 press frame a.png 0.6\n4 press frame b.png\n", "script.txt");
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::Tap);
    EXPECT_TRUE(events[0].fromCentre);
    EXPECT_FLOAT_EQ(events[0].x1, -6.f);
    EXPECT_FLOAT_EQ(events[0].y1, 44.f);
    EXPECT_EQ(events[1].kind, InputEvent::Kind::Drag);
    EXPECT_TRUE(events[1].fromCentre);
    EXPECT_FLOAT_EQ(events[1].y2, 4.f);
    EXPECT_DOUBLE_EQ(events[1].duration, 0.5);
    EXPECT_EQ(events[2].kind, InputEvent::Kind::PressFrame);
    EXPECT_EQ(events[2].name, "a.png");
    EXPECT_DOUBLE_EQ(events[2].duration, 0.6);
    EXPECT_DOUBLE_EQ(events[3].duration, 0.25);
    testsupport::LogCapture capture;
    const char* bad[] = {"1 tap centre 1", "1 tap centre x 2",   "1 drag centre 1 2 3",   "1 drag centres 1 2 3 4",
                         "1 press frame",  "1 press text a.png", "1 press frame a.png 0", "1 press frame a.png 1 2"};
    for (const char* line : bad) {
        int skipped = 0;
        EXPECT_TRUE(host::ParseInputScript(line, "s", &skipped).empty()) << line;
        EXPECT_EQ(skipped, 1) << line;
    }
}

// A 1.6 frame lays out 1024 x 640 design points: the middle is at 512, 320; a press on a frame
// nothing shows fails.
TEST(HostRunnerInput, CentrePointsFollowTheDesignSize) {
    const FixtureRun run =
        RunOnFixtures("0.1 tap centre -12 30\n0.2 drag centre 0 0 100 -20 0.1\n0.3 press frame no_such.png\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.has("tap 500 350"));
    EXPECT_TRUE(run.has("drag 512 320 -> 612 300"));
    EXPECT_TRUE(run.has("line 3: press frame no_such.png: nothing visible shows it"));
}

// A named tap finds its target beyond the screen's edge: a player cannot touch it there. The
// sample land, copied, with spot 5 moved past the right edge of the screen.
TEST(HostRunnerInput, ANamedTapOffTheScreenFails) {
    testsupport::TempDir temp;
    const std::string assets = temp.path() + "assets/";
    std::filesystem::copy(testsupport::assetsDir(), assets, std::filesystem::copy_options::recursive);
    {
        std::ifstream in(assets + "Land/land_01.json");
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        rapidjson::Document land;
        land.Parse(text.c_str());
        ASSERT_TRUE(land.IsObject() && land.HasMember("spots"));
        for (rapidjson::Value& spot : land["spots"].GetArray())
            if (spot["id"].GetInt() == 5) {
                spot["transformation"]["x"].SetInt(1200);
                spot["transformation"]["y"].SetInt(320);
            }
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        land.Accept(writer);
        std::ofstream(assets + "Land/land_01.json") << buffer.GetString();
    }
    const FixtureRun run =
        RunOnFixtures("5.2 village 1\n8.5 kingdom\n11.5 tap spot 5\n11.6 tap spot 2\n", true, assets, 11.8);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.has("line 3: tap spot 5: at 1200 256, off the screen"));
    EXPECT_TRUE(run.has("tap spot 2 at "));
    EXPECT_TRUE(run.has("1 steps failed"));
}

// A drag that moves no map (it stands at its edge) fails, as a tap on nothing does; one that moves
// the map does not.
TEST(HostRunnerInput, ADragThatMovesNoMapFails) {
    const FixtureRun run = RunOnFixtures(
        "5.2 village 1\n9.0 drag centre 400 0 -400 0 0.3\n10.0 drag centre 400 0 -400 0 0.3\n"
        "11.0 drag centre 400 0 -400 0 0.3\n12.0 drag centre 400 0 -400 0 0.3\n",
        true, testsupport::assetsDir(), 12.8);
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(run.has("line 2: drag moved nothing"));
    EXPECT_TRUE(run.has("line 5: drag moved nothing: every map on screen stands at its edge"));
}

TEST(InputScript, VillageLines) {
    auto events = host::ParseInputScript("7 village\n7.5 village 3\n", "script.txt");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::Village);
    EXPECT_EQ(events[0].value, -1);  // the current village
    EXPECT_EQ(events[1].value, 3);
    testsupport::LogCapture capture;
    const char* bad[] = {"1 village x", "1 village -2", "1 village 2 3"};
    std::string script;
    for (const char* line : bad) script += std::string(line) + "\n";
    EXPECT_TRUE(host::ParseInputScript(script, "in.txt").empty());
    EXPECT_EQ(capture.lines().size(), std::size(bad));
}

// A village that the data does not have fails the step; the run ends with status 1.
TEST(HostRunnerInput, AVillageThatCannotBeEnteredFailsTheRun) {
    const FixtureRun run = RunOnFixtures("5.2 village 99\n5.4 expect scene 0\n", false, testsupport::assetsDir(), 5.6);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.has("there is no village 99 to enter"));
    EXPECT_TRUE(run.has("village: not entered"));
    EXPECT_TRUE(run.has("expect scene 0: holds"));  // the menu still runs
}

// The line pair that once freed the running transition under its own callback: the way to the
// kingdom, and an entry into the village 1 s into its zoom-out, which waits for the zoom to end.
TEST(HostRunnerInput, AVillageEntryDuringTheWayToTheKingdomWaitsItsTurn) {
    const FixtureRun run = RunOnFixtures("5.2 village 1\n8.0 kingdom\n9.0 village 1\n13.0 expect scene 2\n", false,
                                         testsupport::assetsDir(), 13.2);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.has("waits for it to finish"));
    EXPECT_TRUE(run.has("expect scene 2: holds"));
}

// `popup N` asks the running scene for popup N without payload and without queueing: admitted it
// opens, refused it fails the step.
TEST(InputScript, PopupLines) {
    auto events = host::ParseInputScript("7 popup 23\n", "script.txt");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::Popup);
    EXPECT_EQ(events[0].value, 23);
    testsupport::LogCapture capture;
    const char* bad[] = {"1 popup", "1 popup x", "1 popup 0", "1 popup 23 1"};
    std::string script;
    for (const char* line : bad) script += std::string(line) + "\n";
    EXPECT_TRUE(host::ParseInputScript(script, "in.txt").empty());
    EXPECT_EQ(capture.lines().size(), std::size(bad));
}

TEST(InputScript, BuyAndMarkerLines) {
    auto events = host::ParseInputScript(
        "1 buy 4\n2 buy 2012 gold\n3 tap marker\n4 tap marker 3\n5 tap icon 77\n6 tap caravan\n", "script.txt");
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[4].kind, InputEvent::Kind::TapIcon);
    EXPECT_EQ(events[4].value, 77);
    EXPECT_EQ(events[5].kind, InputEvent::Kind::TapCaravan);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::Buy);
    EXPECT_EQ(events[0].value, 4);
    EXPECT_FALSE(events[0].gold);
    EXPECT_EQ(events[1].value, 2012);
    EXPECT_TRUE(events[1].gold);
    EXPECT_EQ(events[2].kind, InputEvent::Kind::TapMarker);
    EXPECT_EQ(events[2].value, 1);
    EXPECT_EQ(events[3].value, 3);
    testsupport::LogCapture capture;
    const char* bad[] = {"1 buy",          "1 buy x",        "1 buy -4",       "1 buy 4 coins",
                         "1 buy 4 gold x", "1 tap marker 0", "1 tap marker x", "1 tap marker 1 2",
                         "1 tap icon",     "1 tap icon x",   "1 tap caravan 1"};
    std::string script;
    for (const char* line : bad) script += std::string(line) + "\n";
    EXPECT_TRUE(host::ParseInputScript(script, "in.txt").empty());
    EXPECT_EQ(capture.lines().size(), std::size(bad));
}

TEST(HostRunnerInput, APopupIsAskedForAndARefusalFailsTheStep) {
    const FixtureRun run = RunOnFixtures("5.2 popup 24\n5.5 expect popup 24\n5.6 popup 23\n5.7 expect popup 23\n",
                                         false, testsupport::assetsDir(), 5.9);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.has("expect popup 24: holds"));
    EXPECT_TRUE(run.has("popup 23: refused"));
    EXPECT_TRUE(run.has("2 steps failed"));
}

// A notice on the running scene, as the queue tags it: its type is expected, a tap at its centre
// hides it, and then neither line finds one.
TEST(HostRunnerInput, TheNotificationLinesTapAndExpectTheShownNotice) {
    TestNotification* notice = nullptr;
    const FixtureRun run = RunOnFixtures(
        "5.2 screenshot notice.png\n5.3 expect notification 1003\n5.4 expect notification 1004\n"
        "5.5 tap notification\n6.0 expect notification none\n6.1 tap notification\n",
        false, testsupport::assetsDir(), 6.3, [&notice](const std::string& line) {
            SRScene* scene = SRScene::GetRunningSRScene();
            if (notice || !scene || line.find("screenshot") == std::string::npos) return;
            notice = TestNotification::create(kNotificationTypeChallengeCompleted);
            notice->mbHidesOnTouch = true;
            notice->setContentSize(engine::Size(100.f, 60.f));
            notice->setPosition(engine::Vec2(160.f, 100.f));
            notice->setTag(PNManager::GetNotificationTag());
            scene->addChild(notice, 1000);
            notice->SetInputEnabled(true);
        });
    ASSERT_NE(notice, nullptr) << "no scene ran at the screenshot";
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.has("expect notification 1003: holds"));
    EXPECT_TRUE(run.has("line 3: expect notification 1004: the scene shows 1003"));
    EXPECT_TRUE(run.has("tap notification  at 160 100"));
    EXPECT_TRUE(run.has("expect notification none: holds"));
    EXPECT_TRUE(run.has("line 6: tap notification: the scene shows no notification"));
    EXPECT_TRUE(run.has("2 steps failed"));
}

TEST(InputScript, NotificationLines) {
    auto events = host::ParseInputScript("1 tap notification\n2 expect notification 1005\n3 expect notification none\n",
                                         "script.txt");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::TapNotification);
    EXPECT_EQ(events[1].kind, InputEvent::Kind::ExpectNotification);
    EXPECT_EQ(events[1].value, 1005);
    EXPECT_EQ(events[2].value, -1);
    testsupport::LogCapture capture;
    const char* bad[] = {"1 tap notification 2",       "1 expect notification",      "1 expect notification 999",
                         "1 expect notification 1012", "1 expect notification some", "1 expect notification 1005x"};
    std::string script;
    for (const char* line : bad) script += std::string(line) + "\n";
    EXPECT_TRUE(host::ParseInputScript(script, "in.txt").empty());
    EXPECT_EQ(capture.lines().size(), std::size(bad));
}

TEST(InputScript, TooltipLines) {
    auto events = host::ParseInputScript("1 tap tooltip 2\n", "script.txt");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::TapTooltip);
    EXPECT_EQ(events[0].value, 2);
    testsupport::LogCapture capture;
    const char* bad[] = {"1 tap tooltip", "1 tap tooltip x", "1 tap tooltip 2 3"};
    std::string script;
    for (const char* line : bad) script += std::string(line) + "\n";
    EXPECT_TRUE(host::ParseInputScript(script, "in.txt").empty());
    EXPECT_EQ(capture.lines().size(), std::size(bad));
}

// A tooltip tap needs its source registered: none is before the top bar shows.
TEST(HostRunnerInput, ATooltipTapWithoutItsSourceFailsTheStep) {
    const FixtureRun run = RunOnFixtures("5.2 tap tooltip 3\n", false, testsupport::assetsDir(), 5.5);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.has("line 1: tap tooltip 3: no such source is registered"));
}

// The running tutorial: none yet; any other type fails the step.
TEST(HostRunnerInput, TheTutorialLineExpectsTheRunningTutorial) {
    const FixtureRun run =
        RunOnFixtures("5.2 expect tutorial -1\n5.3 expect tutorial 12\n", false, testsupport::assetsDir(), 5.5);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.has("expect tutorial -1: holds"));
    EXPECT_TRUE(run.has("line 2: expect tutorial 12: the current tutorial is -1"));
    EXPECT_TRUE(run.has("1 steps failed"));
}

TEST(InputScript, TutorialLines) {
    auto events = host::ParseInputScript("1 expect tutorial -1\n2 expect tutorial 57\n", "script.txt");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::ExpectTutorial);
    EXPECT_EQ(events[0].value, -1);
    EXPECT_EQ(events[1].value, 57);
    testsupport::LogCapture capture;
    const char* bad[] = {"1 expect tutorial", "1 expect tutorial 58", "1 expect tutorial -2", "1 expect tutorial 3x",
                         "1 expect tutorial none"};
    std::string script;
    for (const char* line : bad) script += std::string(line) + "\n";
    EXPECT_TRUE(host::ParseInputScript(script, "in.txt").empty());
    EXPECT_EQ(capture.lines().size(), std::size(bad));
}

// What the shop would refuse fails the step: an entity it does not offer yet, one that does not
// exist, a purchase outside a village; a marker tap with no marked slot.
TEST(HostRunnerInput, PurchasesTheShopRefusesAndMissingMarkersFailTheRun) {
    const FixtureRun run = RunOnFixtures(
        "5.0 buy 4\n5.2 village 1\n9.0 buy 4\n9.1 buy 99999\n9.2 tap marker\n9.3 tap icon 66\n9.4 tap caravan\n", false,
        testsupport::assetsDir(), 9.5);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.has("line 1: buy 4: the running scene is no village"));
    EXPECT_TRUE(run.has("line 3: buy 4: the shop does not offer it now"));
    EXPECT_TRUE(run.has("line 4: buy 99999: no such entity"));
    EXPECT_TRUE(run.has("line 5: tap marker 1: no such marked slot"));
    EXPECT_TRUE(run.has("line 6: tap icon 66: the village shows no such icon"));
    EXPECT_TRUE(run.has("line 7: tap caravan: the village shows no such caravan"));
}

// The time manager's wall clock runs on the host's game time: from a fixed start in a seeded run,
// so that taxes and bonuses fall due at the same game second however fast the frames run, and from
// the real time otherwise; after the run the system clock is back.
TEST(HostRunnerInput, TheTimeManagersClockFollowsGameTimeFromAFixedStartWhenSeeded) {
    for (const bool seeded : {true, false}) {
        SCOPED_TRACE(seeded ? "seeded" : "unseeded");
        std::vector<int32_t> stamps;
        const int32_t before = TimeManager::getTimestamp();
        testsupport::TempDir temp;
        const std::string script = temp.path() + "run.script";
        std::ofstream(script) << "0.1 screenshot first.png\n2.6 screenshot second.png\n";
        host::HostOptions options;
        options.assetsDir = testsupport::fixturesDir();
        options.writableDir = temp.path() + "writable";
        options.outDir = temp.path() + "out";
        options.scriptPath = script;
        options.frameWidth = 320.f;
        options.frameHeight = 200.f;
        options.seconds = 3.0;
        options.seeded = seeded;
        engine::setLogSink([&](const char*, engine::LogLevel, const std::string& line) {
            if (line.find(" screenshot ") != std::string::npos) stamps.push_back(TimeManager::getTimestamp());
        });
        EXPECT_EQ(host::HostRunner(options).Run(), 0);
        engine::setLogSink(nullptr);
        ASSERT_EQ(stamps.size(), 2u);
        EXPECT_EQ(stamps[1] - stamps[0], 2);
        if (seeded)
            EXPECT_EQ(stamps[0], host::HostRunner::kSeededWallClockStart);
        else
            EXPECT_GE(stamps[0], before);
        EXPECT_GE(TimeManager::getTimestamp(), before);
        EXPECT_LT(TimeManager::getTimestamp(), before + 60);
    }
}
