/*
 * Keeps a challenge's progress, the villages that offer it and the picture of its task. The
 * challenge type decides how the objective id is read: as a tile, a resource, an entity or a board
 * kind. The two count methods only store and compare; the finished flag and the state are left to
 * the caller. Picture lookups go through Config and give null when a record is absent, so callers
 * must check the result.
 */
#include "data/ChallengeDefinition.h"

#include <algorithm>
#include <cstdint>

#include "data/Config.h"
#include "data/DataFile.h"
#include "data/EntityDefinition.h"
#include "data/PuzzleDefinition.h"
#include "data/ResourceDefinition.h"
#include "engine/scene/Sprite.h"
#include "village/buildings/EntityGraphicalRepresentation.h"

namespace {

engine::Node* Frame(const char* name) { return engine::Sprite::createWithSpriteFrameName(name); }

engine::Node* PuzzleSprite(const Config* config, int id) {
    const PuzzleDefinition* puzzle = config->GetGlobalPuzzleDefinition(id);
    return puzzle ? puzzle->CreateThisPuzzleSprite(false, false, false) : nullptr;
}

// Reads the graphic name as a sprite frame, whereas BuildingNode below has Config assemble the
// entity's building.
engine::Node* EntityPicture(const Config* config, int id) {
    const EntityDefinition* entity = config->GetEntityDefinition(id);
    return entity ? engine::Sprite::createWithSpriteFrameName(entity->msGraphicName + ".png") : nullptr;
}

engine::Node* BuildingNode(const Config* config, int id) {
    EntityDefinition* entity = config->GetEntityDefinition(id);
    return entity ? config->GenerateBuildingFromStruct(entity, false) : nullptr;
}

// Types 5 to 8 and 24: a resource's icon, or the market icon for any resource.
engine::Node* ResourceIcon(const Config* config, int id) {
    if (id == -1) return Frame("menu_ico_market_01.png");
    const ResourceDefinition* resource = config->GetResourceDefinition(id);
    return resource ? engine::Sprite::createWithSpriteFrameName(resource->msIconName) : nullptr;
}

}  // namespace

// The count is stored as given, even beyond the objective; reaching or passing the objective both
// report true.
bool ChallengeDefinition::SetCurrentObjectiveCount(int count) {
    miCurrentCount = count;
    return miCurrentCount >= miObjectiveCount;
}

bool ChallengeDefinition::ChangeCurrentObjectiveCount(int difference) {
    // Progress stops at the int range instead of wrapping round to a negative count.
    long long sum = static_cast<long long>(miCurrentCount) + difference;
    miCurrentCount = static_cast<int>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX));
    // With an objective of 10, a count of 8 changed by 5 becomes 13 and reports true. A negative
    // difference can take it below 10 again, and the call then reports false.
    return miCurrentCount >= miObjectiveCount;
}

// Adds to the villages already listed without clearing them or removing duplicates, so a second
// call extends the first. Entries that do not parse are skipped silently.
void ChallengeDefinition::SetVillages(const std::string& villages) {
    std::vector<std::string_view> parts;
    DataFile::SplitFields(villages, ';', true, parts);
    for (std::string_view part : parts) {
        int village = 0;
        if (DataFile::ReadWholeNumber(part, village)) mvVillages.push_back(village);
    }
}

bool ChallengeDefinition::IsAvailableInVillage(int village) const {
    // The match is exact: a stored -1 does not stand for every village, and an empty list means
    // none.
    return std::find(mvVillages.begin(), mvVillages.end(), village) != mvVillages.end();
}

// Each type accepted here also gets a picture choice in GetSpriteForThisTask that works with id
// -1, either a general icon or a fixed one. The reverse does not hold: types 11 and 19 have fixed
// icons and still return false.
bool ChallengeDefinition::CanAcceptNoObjectiveID() const {
    switch (meChallengeType) {
        case 0:
        case 1:
        case 2:
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
        case 12:
        case 13:
        case 20:
        case 22:
        case 23:
        case 24:
        case 25:
            return true;
        default:
            return false;
    }
}

engine::Node* ChallengeDefinition::GetSpriteForThisTask() const {
    const Config* config = Config::GetInstance();
    if (!config) return nullptr;
    switch (meChallengeType) {
        case 0:
        case 1:
        case 2:
            return miObjectiveID == -1 ? Frame("puzzle_group_0.png") : PuzzleSprite(config, miObjectiveID);
        case 4: {
            const PuzzleDefinition* target = config->GetGlobalPuzzleDefinition(miObjectiveCount);
            if (!target) return nullptr;
            // The member of the target's line whose long chains unlock it.
            for (const PuzzleDefinition* member : config->GetAllPuzzleDefinitionsFromGroup(target->GetGroup())) {
                // If the objective count is 12, this draws the tile whose chains unlock tile 12,
                // not tile 12 itself. The first match wins.
                if (member->GetUnlocksPuzzle() == miObjectiveCount)
                    return member->CreateThisPuzzleSprite(false, false, false);
            }
            return nullptr;
        }
        case 5:
        case 6:
        case 7:
        case 8:
        case 24:
            return ResourceIcon(config, miObjectiveID);
        case 9:
        case 12:
            return miObjectiveID == -1 ? Frame("menu_ico_tools_01.png") : EntityPicture(config, miObjectiveID);
        case 10:
        case 14:
            return EntityPicture(config, miObjectiveID);
        case 11:
        case 16:
            return Frame("exp_bar_star.png");
        case 13:
            return miObjectiveID == -1 ? Frame("menu_ico_buildings_01.png") : BuildingNode(config, miObjectiveID);
        case 15:
            // This type ignores the objective id and shows building 118, or nothing if Config has
            // no such entity.
            return BuildingNode(config, 118);
        case 17:
            // The ids 1, 2 and 3 agree with the field, mine and sea values of BoardMode; others,
            // including -1, have no icon.
            switch (miObjectiveID) {
                case 1:
                    return Frame("icon_farm.png");
                case 2:
                    return Frame("icon_mine.png");
                case 3:
                    return Frame("icon_sea.png");
                default:
                    return nullptr;
            }
        case 18:
            return PuzzleSprite(config, miObjectiveID);
        case 19:
            return Frame("gui_influence.png");
        case 20:
            return Frame("portal_gui.png");
        case 21:
            return Frame("icon_settlement.png");
        case 22:
            return Frame("booster_gui.png");
        case 23:
            return Frame("icon_port.png");
        case 25:
            return Frame("sea_puzzle_pirate_01.png");
        default:
            return nullptr;
    }
}
