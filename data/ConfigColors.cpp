// The two palettes: building colours ("Config/colors.csv") and coat-of-arms colours
// ("Config/coat_colors.csv"), their defaults and the lists of unlocked colours.

#include <algorithm>

#include "data/ColorDefinition.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "data/MapLookup.h"

namespace {

// Fills two palettes through one table reader and keeps, for each, a list of unlocked colours
// sorted by miOrder. The palette maps own the records, while the unlocked lists and the default
// colours only point at them. Colours are unlocked by group after loading, through helpers that
// take a palette and its list, so building and coat colours follow the same rules. Colours with
// equal miOrder have no fixed order among themselves.
void SortByOrder(std::vector<ColorDefinition*>& list) {
    std::sort(list.begin(), list.end(),
              [](const ColorDefinition* a, const ColorDefinition* b) { return a->miOrder < b->miOrder; });
}

// Colours already in the list are passed over, so unlocking a group twice, or one with colours
// unlocked at the start, adds no duplicates. A group that no colour has adds nothing.
void UnlockGroup(const std::map<int, ColorDefinition*>& palette, std::vector<ColorDefinition*>& unlocked, int group) {
    for (const auto& entry : palette) {
        if (entry.second->miGroup != group) continue;
        if (std::find(unlocked.begin(), unlocked.end(), entry.second) == unlocked.end())
            unlocked.push_back(entry.second);
    }
    SortByOrder(unlocked);
}

// The map runs by rising id and the loop returns at the first member, so the lowest id answers for
// its group: with colours 3 and 8, colour 3 decides. A group without colours counts as locked.
bool GroupUnlocked(const std::map<int, ColorDefinition*>& palette, const std::vector<ColorDefinition*>& unlocked,
                   int group) {
    for (const auto& entry : palette) {
        if (entry.second->miGroup == group) {
            return std::find(unlocked.begin(), unlocked.end(), entry.second) != unlocked.end();
        }
    }
    return false;
}

}  // namespace

void Config::LoadColors() {
    DataFile file("Config/colors.csv", CellRule::kCollapseRuns);
    LoadColors(file);
}

void Config::LoadColors(DataFile& file) { LoadColorTable(file, false); }

void Config::LoadCoatOfArmsColors() {
    DataFile file("Config/coat_colors.csv", CellRule::kCollapseRuns);
    LoadCoatOfArmsColors(file);
}

void Config::LoadCoatOfArmsColors(DataFile& file) { LoadColorTable(file, true); }

void Config::LoadColorTable(DataFile& file, bool coat) {
    const char* where = coat ? "Config::LoadCoatOfArmsColors" : "Config::LoadColors";
    std::map<int, ColorDefinition*>& palette = coat ? mmCoatColors : mmColors;
    std::vector<ColorDefinition*>& unlocked = coat ? mvUnlockedCoatColors : mvUnlockedColors;
    DataRow row;
    while (file.NextRow(row)) {
        int cells[8] = {};
        bool complete = true;
        // All eight cells must be whole numbers; reading stops at the first that is not, and the
        // row is dropped.
        for (size_t i = 0; i < 8 && complete; ++i) complete = row.GetWholeNumber(i, cells[i], where);
        if (!complete) continue;
        if (palette.count(cells[0])) {
            // A colour listed twice would be owned by nobody; the first row stays.
            row.LogDataError(where, "colour %d is already defined; the first row stays", cells[0]);
            continue;
        }
        auto* color = new ColorDefinition(
            cells[0], cells[7], cells[5], cells[4] != 0,
            engine::Color3B(static_cast<uint8_t>(cells[1] & 0xFF), static_cast<uint8_t>(cells[2] & 0xFF),
                            static_cast<uint8_t>(cells[3] & 0xFF)));
        palette.emplace(color->miID, color);
        if (color->mbUnlockedAtStart) unlocked.push_back(color);
        // In the coat table marker 1 names the default colour; in the building table 1 names the
        // walls and 2 the roof. The first row with a marker keeps the role, because a pointer
        // already set is not replaced.
        const int marker = cells[6];
        if (coat) {
            if (marker == 1 && !mpDefaultCoatColor) mpDefaultCoatColor = color;
        } else if (marker == 1 && !mpDefaultWallsColor) {
            mpDefaultWallsColor = color;
        } else if (marker == 2 && !mpDefaultRoofColor) {
            mpDefaultRoofColor = color;
        }
    }
    // One sort after the last row is enough, as nothing reads the order while rows are being
    // added.
    SortByOrder(unlocked);
}

ColorDefinition* Config::GetColorDefinition(int id) const { return FindOrNull(mmColors, id); }

ColorDefinition* Config::GetCoatColorDefinition(int id) const { return FindOrNull(mmCoatColors, id); }

// Group numbers are separate for each palette: unlocking group 2 here leaves group 2 of the coat
// colours as it was.
void Config::UnlockBuildingsColorGroup(int group) { UnlockGroup(mmColors, mvUnlockedColors, group); }

void Config::UnlockCoatOfArmsColorGroup(int group) { UnlockGroup(mmCoatColors, mvUnlockedCoatColors, group); }

bool Config::BuildingColourGroupUnlocked(int group) const { return GroupUnlocked(mmColors, mvUnlockedColors, group); }

bool Config::CoatColourGroupUnlocked(int group) const {
    return GroupUnlocked(mmCoatColors, mvUnlockedCoatColors, group);
}

// The lists and defaults are emptied along with the records they point at. Resetting the defaults
// also lets the next load choose them anew.
void Config::CleanupColors() {
    mvUnlockedColors.clear();
    mvUnlockedCoatColors.clear();
    mpDefaultWallsColor = mpDefaultRoofColor = mpDefaultCoatColor = nullptr;
    for (auto& entry : mmColors) delete entry.second;
    mmColors.clear();
    for (auto& entry : mmCoatColors) delete entry.second;
    mmCoatColors.clear();
}
