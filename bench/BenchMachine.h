#pragma once
// What tells figures from two machines apart: the last-level cache's size and the load average
// when the benchmark started. Taken before main runs and printed when the program ends, after the
// ratios, so that every benchmark including this header reports them without a line of its own.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace benchmachine {

/// The largest cache of cpu0 as the kernel lists it ("32768K"), with its level; empty when unknown.
inline std::string lastLevelCache() {
    std::string best;
    int bestLevel = 0;
    for (int index = 0; index < 8; ++index) {
        const std::string dir = "/sys/devices/system/cpu/cpu0/cache/index" + std::to_string(index) + "/";
        std::ifstream levelFile(dir + "level"), sizeFile(dir + "size"), typeFile(dir + "type");
        int level = 0;
        std::string size, type;
        if (!(levelFile >> level) || !(sizeFile >> size)) continue;
        typeFile >> type;
        if (type == "Instruction" || level < bestLevel) continue;
        bestLevel = level;
        best = "L" + std::to_string(level) + " " + size;
    }
    if (best.empty()) return "unknown";
    // "32768K" reads better as MiB.
    const std::string size = best.substr(3);
    if (size.size() > 1 && size.back() == 'K') {
        const long kib = std::strtol(size.c_str(), nullptr, 10);
        if (kib >= 1024 && kib % 1024 == 0) return best.substr(0, 3) + std::to_string(kib / 1024) + " MiB";
        return best.substr(0, 3) + std::to_string(kib) + " KiB";
    }
    return best;
}

class MachineNote {
public:
    MachineNote() : mCache(lastLevelCache()) {
        if (::getloadavg(mLoad, 3) != 3) mLoad[0] = mLoad[1] = mLoad[2] = -1.;
    }
    ~MachineNote() {
        std::printf("machine: last-level cache %s, load average %.2f %.2f %.2f at start\n", mCache.c_str(), mLoad[0],
                    mLoad[1], mLoad[2]);
        std::fflush(stdout);
    }
    MachineNote(const MachineNote&) = delete;
    MachineNote& operator=(const MachineNote&) = delete;

private:
    std::string mCache;
    double mLoad[3] = {};
};

inline MachineNote gMachineNote;

}  // namespace benchmachine
