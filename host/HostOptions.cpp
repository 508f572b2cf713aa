#include "host/HostOptions.h"

#include <cstdlib>

namespace host {

namespace {
bool parseDouble(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0';
}

bool parseFrame(const std::string& text, float& w, float& h) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    double dw = 0, dh = 0;
    if (!parseDouble(text.substr(0, x), dw) || !parseDouble(text.substr(x + 1), dh)) return false;
    if (dw < 1 || dh < 1 || dw > 16384 || dh > 16384) return false;
    w = static_cast<float>(dw);
    h = static_cast<float>(dh);
    return true;
}
}  // namespace

const char* HostUsage() {
    return "usage: stonerill2-host [options]\n"
           "  --assets DIR            bundled content (default: the source tree's assets/)\n"
           "  --writable DIR          the game's writable directory (default: a new temporary one)\n"
           "  --frame WxH             frame size in pixels (default 2048x1536)\n"
           "  --seconds S             game time to run (default 10)\n"
           "  --realtime              pace frames to the wall clock\n"
           "  --script FILE           input script (see host/InputScript.h)\n"
           "  --out DIR               screenshot folder (default out)\n"
           "  --screenshot-every S    a screenshot every S seconds of game time\n"
           "  --language CODE         device language (en, de, pl, ko, fr, zh, ru, es, it)\n"
           "  --version-name TEXT     the app's version name (default 1.0.0)\n"
           "  --build-number TEXT     the app's build number (default 1)\n";
}

bool ParseHostOptions(const std::vector<std::string>& args, HostOptions& options, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "missing value for " + arg;
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--realtime") {
            options.realtime = true;
        } else if (arg == "--assets") {
            if (!value(options.assetsDir)) return false;
        } else if (arg == "--writable") {
            if (!value(options.writableDir)) return false;
        } else if (arg == "--out") {
            if (!value(options.outDir)) return false;
        } else if (arg == "--script") {
            if (!value(options.scriptPath)) return false;
        } else if (arg == "--language") {
            if (!value(options.language)) return false;
        } else if (arg == "--version-name") {
            if (!value(options.versionName)) return false;
        } else if (arg == "--build-number") {
            if (!value(options.buildNumber)) return false;
        } else if (arg == "--frame") {
            if (!value(v)) return false;
            if (!parseFrame(v, options.frameWidth, options.frameHeight)) {
                error = "bad frame size '" + v + "' (want WxH)";
                return false;
            }
        } else if (arg == "--seconds") {
            if (!value(v)) return false;
            if (!parseDouble(v, options.seconds) || options.seconds < 0) {
                error = "bad --seconds '" + v + "'";
                return false;
            }
        } else if (arg == "--screenshot-every") {
            if (!value(v)) return false;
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
