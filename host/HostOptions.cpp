/*
 * Turns the host's argument list into a HostOptions and holds the usage text. The parser walks the
 * arguments once from left to right; an option with a value takes the next argument through a
 * shared helper, and a repeated option overwrites the earlier value. The first bad argument stops
 * the walk with a message in `error`, and the options stored before it stay changed. Paths are
 * checked here only for being empty; whether they exist is left to the run.
 */
#include "host/HostOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "online/ServerManager.h"

namespace host {

namespace {
// A finite decimal number and nothing else: the C library also reads "nan" and "inf".
bool parseDouble(const std::string& text, double& out) {
    // strtod leaves `end` at the first character it did not read, so "10s" stops at the 's' and is
    // refused, while "1e3" gives 1000.
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Empty text needs its own test: strtod reads nothing from it and leaves `end` on the
    // terminator, which looks like a full read. A number too large, such as "1e999", comes back as
    // infinity and fails isfinite.
    if (text.empty() || !end || *end != '\0' || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// Splits at the first 'x': "2048x1536" gives 2048 and 1536, "2048x" fails on its empty second
// half, and "1x2x3" fails on "2x3".
bool parseFrame(const std::string& text, float& w, float& h) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    double dw = 0, dh = 0;
    if (!parseDouble(text.substr(0, x), dw) || !parseDouble(text.substr(x + 1), dh)) return false;
    // Both sides must lie in 1 to 16384, bounds included. The outputs are written only past this
    // point, so a refused frame leaves the old size in the options.
    if (dw < 1 || dh < 1 || dw > 16384 || dh > 16384) return false;
    w = static_cast<float>(dw);
    h = static_cast<float>(dh);
    return true;
}
}  // namespace

// One string literal, so the pointer stays valid for the whole program and nobody frees it. The
// defaults it names are written out by hand while the real ones live in HostOptions and the
// runner, so a changed default has to be changed here too.
const char* HostUsage() {
    return "usage: stonerill2-host [options]\n"
           "  --assets DIR            bundled content (default: the source tree's assets/)\n"
           "  --writable DIR          the game's writable directory, kept after the run (default: a new\n"
           "                          temporary one, removed at the end)\n"
           "  --frame WxH             the device's frame size in pixels (default 2048x1536)\n"
           "  --seconds S             game time to run (default 10)\n"
           "  --seed N                start the random generator from N instead of the clock\n"
           "  --realtime              pace frames to the wall clock\n"
           "  --check-text            log each label of a screenshot that a node drawn after it covers,\n"
           "                          whose contrast with what is behind it is under 3:1, or whose letters\n"
           "                          pass the screen's edge or the frame (panel, cell, bubble) it stands\n"
           "                          on; each figure the screen's edge cuts; pixels no draw covered; any\n"
           "                          fails the run\n"
           "  --java-host             run our Java host layer in an in-process VM as the device: terms\n"
           "                          accepted 0.5 s of game time after the dialog opens, tracking, the\n"
           "                          legal links, device class 2 (normal), notifications granted and\n"
           "                          push registered (each schedule and cancel logged), the version\n"
           "                          texts below\n"
           "  --store refuses|grants  with --java-host, the device's store refuses every purchase\n"
           "                          (default) or grants it with an order id of its own; it keeps its\n"
           "                          purchases in the writable folder and reports those of an earlier\n"
           "                          run once more at the next start\n"
           "  --games-service off|signs-in\n"
           "                          with --java-host, the device's games service: signs nobody in\n"
           "                          silently (default), or signs the player in (its cloud keeps the\n"
           "                          saves under the writable folder)\n"
           "  --script FILE           input script (see host/InputScript.h)\n"
           "  --out DIR               screenshot folder, created when missing (default out)\n"
           "  --screenshot-every S    a screenshot every S seconds of game time, frame_<seconds>.png\n"
           "  --language CODE         the device's language code; texts exist for en, de, pl, fr, es, zh, ru, it,\n"
           "                          zh showing the simplified Chinese ones; any other code shows English texts\n"
           "  --version-name TEXT     the app's version name (default 1.0.0)\n"
           "  --build-number TEXT     the app's build number (default 1)\n"
           "  --server URL            the game server (https, or http to 127.0.0.1, with a port from 1 to\n"
           "                          65535 when one is given); each frame waits for the replies due, so a\n"
           "                          seed still repeats a run; a request unanswered after 10 s fails\n"
           "                          (default: no server)\n"
           "  --log-level LEVEL       error, warn, info or debug: the least a log line must be to be\n"
           "                          written (default info; the per-frame and per-event lines are debug)\n"
           "  --check-options         only check the options: exit 0 when they hold, else 2 with the reason\n"
           "\n"
           "Screenshots are PNG files of the game's design-resolution frame (what the game lays out, e.g.\n"
           "1024x640 for a 1.6 frame, not the frame size in pixels), written to the --out folder: one per\n"
           "script line \"screenshot NAME\" and one per --screenshot-every period.\n"
           "\n"
           "Exit status: 0 when every step ran; 1 when the run could not start or any step failed (a\n"
           "screenshot not written, a script line skipped, one timed after --seconds, or a label\n"
           "--check-text found), with a summary at the end; 2 for bad options;\n"
           "128 + the signal number after SIGTERM, SIGINT or SIGHUP, which end the run cleanly (the game\n"
           "goes to the background, which writes its save once play has gone past the main menu, then\n"
           "shuts down).\n";
}

// args[0] is read as an option, so the caller leaves the program's name out. Fields that no
// argument names keep what the caller put there. --help does not stop the walk, so a bad option
// after it still fails.
bool ParseHostOptions(const std::vector<std::string>& args, HostOptions& options, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument whatever it looks like and moves `i` on to it, so the loop's own
        // step then passes over it: `--out --realtime` names a folder "--realtime". `arg` stays
        // bound to the option itself, which the messages need.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "missing value for " + arg;
                return false;
            }
            out = args[++i];
            return true;
        };
        // A path given as '' would fall back to a default, or to the current folder, unseen.
        auto path = [&](std::string& out) {
            if (!value(out)) return false;
            if (out.empty()) {
                error = "empty value for " + arg;
                return false;
            }
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--realtime") {
            options.realtime = true;
        } else if (arg == "--check-text") {
            options.checkText = true;
        } else if (arg == "--check-options") {
            options.checkOptions = true;
        } else if (arg == "--log-level") {
            if (!value(v)) return false;
            // The names are matched exactly, so "INFO" is refused.
            if (v == "error") {
                options.logLevel = engine::LogLevel::Error;
            } else if (v == "warn") {
                options.logLevel = engine::LogLevel::Warning;
            } else if (v == "info") {
                options.logLevel = engine::LogLevel::Info;
            } else if (v == "debug") {
                options.logLevel = engine::LogLevel::Debug;
            } else {
                error = "bad --log-level '" + v + "' (want error, warn, info or debug)";
                return false;
            }
        } else if (arg == "--java-host") {
            options.javaHost = true;
        } else if (arg == "--store") {
            if (!value(v)) return false;
            // The word is kept as text and the runner later compares it with "grants", so no other
            // spelling may get through here.
            if (v != "refuses" && v != "grants") {
                error = "bad --store '" + v + "' (want refuses or grants)";
                return false;
            }
            options.deviceStore = v;
        } else if (arg == "--games-service") {
            if (!value(v)) return false;
            if (v != "off" && v != "signs-in") {
                error = "bad --games-service '" + v + "' (want off or signs-in)";
                return false;
            }
            // Assigned rather than only set, so a later "off" undoes an earlier "signs-in".
            options.gamesServiceSignsIn = v == "signs-in";
        } else if (arg == "--assets") {
            if (!path(options.assetsDir)) return false;
        } else if (arg == "--writable") {
            if (!path(options.writableDir)) return false;
        } else if (arg == "--out") {
            if (!path(options.outDir)) return false;
        } else if (arg == "--script") {
            if (!path(options.scriptPath)) return false;
        } else if (arg == "--language") {
            // Goes through `value`, not `path`: an empty text is accepted here, as it is for the
            // version name and the build number.
            if (!value(options.language)) return false;
        } else if (arg == "--version-name") {
            if (!value(options.versionName)) return false;
        } else if (arg == "--build-number") {
            if (!value(options.buildNumber)) return false;
        } else if (arg == "--server") {
            // Through `path`, because an empty serverUrl means no server and '' would otherwise
            // switch the server off unnoticed.
            if (!path(options.serverUrl)) return false;
            std::string why;
            // Checked while parsing, so that --check-options reports a bad address as well; `why`
            // carries the reason into the message.
            if (!ServerManager::IsAcceptedServerAddress(options.serverUrl, &why)) {
                error = "bad --server '" + options.serverUrl + "': " + why;
                return false;
            }
        } else if (arg == "--frame") {
            if (!value(v)) return false;
            if (!parseFrame(v, options.frameWidth, options.frameHeight)) {
                error = "bad frame size '" + v + "' (want WxH)";
                return false;
            }
        } else if (arg == "--seed") {
            if (!value(v)) return false;
            char* end = nullptr;
            // strtol reports an overflow through errno and does not clear it on success, so a
            // value left by an earlier call would look like one.
            errno = 0;
            const long seed = std::strtol(v.c_str(), &end, 10);
            // Wants a whole decimal number, negative ones included: "12a" stops at the 'a', an
            // empty text has no digits, and a number beyond the range of long sets ERANGE.
            if (v.empty() || *end != '\0' || errno == ERANGE) {
                error = "bad --seed '" + v + "'";
                return false;
            }
            // `seeded` is set as well, because 0 is a usable seed and also the field's default.
            options.seed = seed;
            options.seeded = true;
        } else if (arg == "--seconds") {
            if (!value(v)) return false;
            // 0 is accepted and gives a run without a single frame, since the runner loops only
            // while game time is below it.
            if (!parseDouble(v, options.seconds) || options.seconds < 0) {
                error = "bad --seconds '" + v + "'";
                return false;
            }
        } else if (arg == "--screenshot-every") {
            if (!value(v)) return false;
            // 0 is accepted and means no periodic screenshots.
            if (!parseDouble(v, options.screenshotEvery) || options.screenshotEvery < 0) {
                error = "bad --screenshot-every '" + v + "'";
                return false;
            }
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    return true;
}

}  // namespace host
