// Random play through the host, as a player with quick fingers: `random_play HOST ASSETS WORK FIRST COUNT
// SECONDS [HOST ARGUMENT...]` plays seeds FIRST to FIRST+COUNT-1. Each seed makes two scripts of host
// input (taps at random points and on what the screen shows, drags, the back key, background and
// foreground, scene changes through the game's own taps and through host lines, boards and chains,
// shop and store taps), SECONDS of game time each; the second starts the game again on the first's
// writable folder. A seed fails on a sanitizer report, a crash, a sprite frame no atlas lists, a
// scene alive after the transition that left it, a save the next start cannot read, or a negative
// balance; it prints the reason and the scripts and command lines that repeat it. Exits 1 when a
// seed failed, 2 for bad arguments.

#include <fcntl.h>
#include <rapidjson/document.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/startup/Loading.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "profile/CloudSaveManager.h"

namespace {

// The draws are our own arithmetic, so a seed makes the same scripts with every standard library.
class Draw {
public:
    explicit Draw(uint64_t seed) : mState(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t next() {
        mState ^= mState << 13;
        mState ^= mState >> 7;
        mState ^= mState << 17;
        return mState;
    }
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    template <size_t N>
    const char* pick(const char* const (&items)[N]) {
        return items[below(static_cast<int>(N))];
    }

private:
    uint64_t mState;
};

// Texts and pictures the screens show, as the demo and the playthrough find them.
constexpr const char* kTexts[] = {
    "ok_button",      "t_yes",      "SR_CONTINUE",     "_CONTINUE", "leave_ok_button",   "sea_ok",
    "_skip",          "_continue",  "sex_choice_male", "mm_start",  "dailyreward_claim", "lm_done",
    "caravan_button", "GO_TO_MINE", "sq_start_button", "mm_options"};
constexpr const char* kFrames[] = {"yellow_ray.png",
                                   "x_icon.png",
                                   "gui_coins_02.png",
                                   "tool_rake.png",
                                   "almanac_ico_01.png",
                                   "topbar_back_btn.png",
                                   "resource_hay.png",
                                   "book_tab_icon_04.png",
                                   "menu_ico_buildings_01.png",
                                   "gui_rune_02.png",
                                   "menu_ico_store_01.png",
                                   "menu_ico_market_01.png",
                                   "menu_ico_workers_01.png",
                                   "menu_ico_castle_01.png",
                                   "random_ico.png",
                                   "book_tab_icon_02.png",
                                   "resource_stone.png"};
constexpr const char* kIcons[] = {"77", "82", "66", "151", "152", "202"};
constexpr const char* kBoards[] = {"field", "mine", "sea"};
constexpr const char* kShop[] = {"build", "buy", "sell", "1", "4", "96", "122"};

// One half's script: it starts play (a fresh game through the main menu, a saved one by continuing,
// or a host `village` line), then draws events until `seconds`.
std::string MakeScript(Draw& draw, int seconds, bool again) {
    std::ostringstream script;
    double t = 5.5;
    auto line = [&](const std::string& text) {
        char time[32];
        std::snprintf(time, sizeof time, "%.2f ", t);
        script << time << text << "\n";
    };
    if (draw.below(3) == 0) {
        line("village " + std::to_string(draw.between(1, 3)));
    } else if (again) {
        line("tap text _continue");
    } else {
        line("tap text mm_start");
        t += 0.8;
        line("tap text sex_choice_male");
        t += 4.6;
        line("tap text _skip");
    }
    t += 3.0;
    while (true) {
        t += 0.1 + draw.below(250) / 100.0;
        if (t > seconds - 1) break;
        const int kind = draw.below(100);
        std::string text;
        if (kind < 18) {
            text = "tap " + std::to_string(draw.below(1025)) + " " + std::to_string(draw.below(769));
        } else if (kind < 24) {
            text =
                "tap centre " + std::to_string(draw.between(-300, 300)) + " " + std::to_string(draw.between(-250, 250));
        } else if (kind < 36) {
            text = std::string("tap text ") + draw.pick(kTexts);
        } else if (kind < 44) {
            text = std::string("tap frame ") + draw.pick(kFrames);
        } else if (kind < 47) {
            text = "tap notification";
        } else if (kind < 52) {
            text = "drag " + std::to_string(draw.below(1025)) + " " + std::to_string(draw.below(769)) + " " +
                   std::to_string(draw.below(1025)) + " " + std::to_string(draw.below(769)) + " " +
                   std::to_string(draw.between(5, 60) / 100.0).substr(0, 4);
        } else if (kind < 55) {
            text = "back";
        } else if (kind < 57) {
            line("background");
            t += 0.1 + draw.below(100) / 100.0;
            text = "foreground";
        } else if (kind < 61) {
            text = "village " + std::to_string(draw.between(1, 3));
        } else if (kind < 66) {
            text = std::string("board ") + draw.pick(kBoards) + (draw.below(3) == 0 ? " 3" : "");
        } else if (kind < 78) {
            text = draw.below(4) == 0 ? "chain " + std::to_string(draw.between(2, 4)) : "chain";
        } else if (kind < 82) {
            text = std::string("enter ") + draw.pick(kBoards);
        } else if (kind < 86) {
            text = std::string("tap icon ") + draw.pick(kIcons);
        } else if (kind < 90) {
            text = std::string("tap shop ") + draw.pick(kShop);
        } else if (kind < 92) {
            text = "tap caravan";
        } else if (kind < 94) {
            text = "kingdom";
        } else if (kind < 96) {
            text = "tap spot " + std::to_string(draw.between(1, 3));
        } else {
            text = "tool " + std::to_string(draw.between(1041, 1046));
        }
        line(text);
    }
    return script.str();
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the host with its output into `log`; the exit status, or 128 + the signal.
int RunHost(const std::vector<std::string>& args, const std::string& log) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0) ::_exit(127);
        ::dup2(out, 1);
        ::dup2(out, 2);
        std::vector<char*> argv;
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1;
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

// The first line of the log holding one of the findings, or empty.
std::string Finding(const std::string& log) {
    static const char* const kFindings[] = {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                                            "runtime error:", "no atlas lists", "outlives its exit"};
    for (const char* finding : kFindings) {
        const size_t at = log.find(finding);
        if (at == std::string::npos) continue;
        const size_t begin = log.rfind('\n', at);
        const size_t end = log.find('\n', at);
        return log.substr(begin == std::string::npos ? 0 : begin + 1,
                          end == std::string::npos ? std::string::npos : end - begin - 1);
    }
    return {};
}

// What is wrong with the saved profile: unreadable, or a negative balance; empty when sound or
// when play never reached the save.
std::string ProfileProblem(const std::string& assets, const std::string& writable) {
    if (::access(writable.c_str(), F_OK) != 0) return {};
    engine::setLogSink([](const char*, engine::LogLevel, const std::string&) {});
    auto* files = engine::FileUtils::getInstance();
    files->setSearchPaths({assets});
    files->setWritablePath(writable + "/");
    Loading::sbSaveInitialized = true;
    std::string profile;
    {
        CloudSaveManager store;
        profile = store.readSave("profile.vrn");
    }
    Loading::sbSaveInitialized = false;
    engine::FileUtils::destroyInstance();
    engine::setLogSink(nullptr);
    if (profile.empty()) return {};
    rapidjson::Document document;
    document.Parse(profile.c_str());
    if (!document.IsObject() || !document.HasMember("ProfileInfo") || !document["ProfileInfo"].IsObject())
        return "the saved profile cannot be read";
    const auto& info = document["ProfileInfo"];
    for (const char* balance : {"Gold", "Runes"})
        if (info.HasMember(balance) && info[balance].IsNumber() && info[balance].GetDouble() < 0)
            return std::string("a negative balance: ") + balance + " " + std::to_string(info[balance].GetDouble());
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 7) {
        std::fprintf(stderr, "usage: random_play HOST ASSETS WORK FIRST COUNT SECONDS [HOST ARGUMENT...]\n");
        return 2;
    }
    const std::string host = argv[1], work = argv[3];
    std::string assets = argv[2];
    if (assets.empty() || assets.back() != '/') assets += '/';
    const long first = std::strtol(argv[4], nullptr, 10), count = std::strtol(argv[5], nullptr, 10);
    const int seconds = static_cast<int>(std::strtol(argv[6], nullptr, 10));
    if (count < 1 || seconds < 20) {
        std::fprintf(stderr, "random_play: COUNT must be at least 1 and SECONDS at least 20\n");
        return 2;
    }
    const std::vector<std::string> extra(argv + 7, argv + argc);
    ::mkdir(work.c_str(), 0755);
    int failed = 0;
    for (long seed = first; seed < first + count; ++seed) {
        const std::string base = work + "/seed" + std::to_string(seed);
        std::system(("rm -rf '" + base + "'").c_str());
        ::mkdir(base.c_str(), 0755);
        const std::string writable = base + "/writable";
        Draw draw(static_cast<uint64_t>(seed));
        std::string reason, commands, scripts;
        for (int half = 1; half <= 2 && reason.empty(); ++half) {
            const std::string script = MakeScript(draw, seconds, half == 2);
            const std::string name = base + "/half" + std::to_string(half);
            std::ofstream(name + ".script") << script;
            std::vector<std::string> args = {
                host,          "--script",           name + ".script", "--seconds", std::to_string(seconds),
                "--seed",      std::to_string(seed), "--writable",     writable,    "--out",
                name + "_out", "--log-level",        "debug"};  // the scenes' outliving line is a debug line
            args.insert(args.end(), extra.begin(), extra.end());
            for (const std::string& arg : args) commands += arg + " ";
            commands += "\n";
            scripts += "== " + name + ".script\n" + script;
            const int status = RunHost(args, name + ".log");
            const std::string log = ReadFile(name + ".log");
            const std::string finding = Finding(log);
            if (!finding.empty()) {
                reason = "half " + std::to_string(half) + ": " + finding;
            } else if (status >= 128 || status < 0 || (status != 0 && status != 1)) {
                reason = "half " + std::to_string(half) + ": the host ended with status " + std::to_string(status);
            } else if (half == 2 && log.find("readSave problem with save") != std::string::npos &&
                       ::access((writable + "/sr2.vrnsave").c_str(), F_OK) == 0) {
                reason = "half 2: the first half's save could not be read";
            } else if (const std::string problem = ProfileProblem(assets, writable); !problem.empty()) {
                reason = "half " + std::to_string(half) + ": " + problem;
            }
        }
        if (reason.empty()) {
            std::printf("random play seed %ld: no finding\n", seed);
            continue;
        }
        ++failed;
        std::printf("random play seed %ld FAILED, %s\nlogs in %s\nto repeat it:\n%s%s", seed, reason.c_str(),
                    base.c_str(), commands.c_str(), scripts.c_str());
    }
    std::fflush(stdout);
    return failed ? 1 : 0;
}
