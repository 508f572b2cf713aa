/*
 * Answers questions about a tile kind from its id, level and loaded fields, and adjusts some
 * answers to the profile. Counts and minimum group sizes depend on finished research, experience
 * takes the player's bonus, and the evolution checks walk from group to group through Config by
 * each group's active kind. Profile, Config, the audio manager and the season bar are looked up at
 * each use and may be null, in which case a plain fallback applies. A group announces a change of
 * its active kind by an event.
 */
#include "data/PuzzleDefinition.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <utility>

#include "board/ConnectionInfo.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "modes/scene/TimeFlowBar.h"
#include "profile/Profile.h"

namespace {

// The part of a graphic name before its first dot (the whole name without one).
std::string StemOf(const std::string& png) {
    size_t dot = png.find('.');
    return dot == std::string::npos ? png : png.substr(0, dot);
}

// exp + ceil(exp x bonus): the product in double precision, rounded up as a float.
int WithBonus(int value) {
    Profile* profile = Profile::GetInstance();
    if (!profile) return value;
    // With value 10 and bonus 0.25 the product 2.5 rounds up to 3, giving 13. Narrowing to float
    // before the ceiling matters: a product such as 1.0000000149 becomes exactly 1, so it adds 1
    // and not 2.
    double product = static_cast<double>(value) * profile->GetExpBonus();
    return value + static_cast<int>(std::ceil(static_cast<float>(product)));
}

// Null without a Config; callers also read null as a kind that does not exist.
const PuzzleDefinition* LookUp(PUZZLE_ID id) {
    Config* config = Config::GetInstance();
    return config ? config->GetGlobalPuzzleDefinition(id) : nullptr;
}

// Follows the active kinds of the next groups from `walker` while its level is below the target's.
bool Derives(const PuzzleDefinition* walker, PUZZLE_ID targetId) {
    const PuzzleDefinition* target = LookUp(targetId);
    if (!target) return false;
    // Not tested for null: LookUp has just found the target through it.
    Config* config = Config::GetInstance();
    // A line that loops back on itself would never rise to the target's level; the walk visits each
    // kind once at most.
    std::set<const PuzzleDefinition*> seen;
    // A start at or above the target's level takes no step, so a kind derives from itself but a
    // higher kind does not derive from a lower one. From level 1 to a target of level 3 the walk
    // goes on until the level reaches 3 or more, or until a group yields no kind.
    while (walker && walker->GetLevel() < target->GetLevel()) {
        if (!seen.insert(walker).second) return false;
        walker = config->GetGlobalPuzzleDefinitionFromGroup(walker->GetNextGroup());
    }
    // This compares addresses, not ids, so the start has to be the object Config holds; a copy
    // standing at the target's level would not match.
    return walker == target;
}

}  // namespace

// Both constructors allocate the connections, so the methods below use mpConnections without a
// null test.
PuzzleDefinition::PuzzleDefinition() : mpConnections(new ConnectionInfo()) {}

// The connections are cloned because each kind deletes its own; sharing the pointer would free it
// twice. The fields are listed by hand, so a new field must be added here too, or copies silently
// get its default.
PuzzleDefinition::PuzzleDefinition(const PuzzleDefinition& other)
    : mfCurrentProbability(other.mfCurrentProbability),
      mpConnections(new ConnectionInfo(*other.mpConnections)),
      meBoardMode(other.meBoardMode),
      msPng(other.msPng),
      mvParticles(other.mvParticles),
      meSound(other.meSound),
      mvBackgroundSounds(other.mvBackgroundSounds),
      miId(other.miId),
      miType(other.miType),
      miGroup(other.miGroup),
      msName(other.msName),
      msIdText(other.msIdText),
      miNextGroup(other.miNextGroup),
      miNextCountBeforeResearch(other.miNextCountBeforeResearch),
      miNextCount(other.miNextCount),
      miMinGroupBeforeResearch(other.miMinGroupBeforeResearch),
      miMinGroup(other.miMinGroup),
      miMinGroupModifier(other.miMinGroupModifier),
      miLevel(other.miLevel),
      miResource(other.miResource),
      miResourceCount(other.miResourceCount),
      miResourceCountBeforeResearch(other.miResourceCountBeforeResearch),
      miGold(other.miGold),
      miRunes(other.miRunes),
      miNextExp(other.miNextExp),
      miExp(other.miExp),
      miChestLevel(other.miChestLevel),
      mfJumpProbability(other.mfJumpProbability),
      miAlmanacOrder(other.miAlmanacOrder),
      miFreeCollections(other.miFreeCollections),
      mbSeasonalGraphics(other.mbSeasonalGraphics),
      miRare(other.miRare),
      mfChanceToUnlockPuzzle(other.mfChanceToUnlockPuzzle),
      miUnlocksPuzzle(other.miUnlocksPuzzle),
      mbInAlmanac(other.mbInAlmanac),
      miUnlockType(other.miUnlockType),
      miUnlockValue(other.miUnlockValue),
      miSpeedUpPrice(other.miSpeedUpPrice),
      mmResearchPrices(other.mmResearchPrices),
      mvUnlockedBy(other.mvUnlockedBy),
      mvUnlockActions(other.mvUnlockActions),
      mvDescriptions(other.mvDescriptions),
      miSpecialProperties(other.miSpecialProperties),
      miAnimation(other.miAnimation),
      mbHasParticles(other.mbHasParticles),
      miResearchTime(other.miResearchTime),
      miLongChainsToUnlock(other.miLongChainsToUnlock),
      miAltNextGroup(other.miAltNextGroup),
      miUnlockMethod(other.miUnlockMethod),
      mbNavigable(other.mbNavigable) {
    // A member array cannot be initialised from another array in the list above, so it is copied
    // here.
    for (int i = 0; i < 4; ++i) mvSeasonProbabilities[i] = other.mvSeasonProbabilities[i];
}

// Defined here, where ConnectionInfo is a complete type, so that delete runs its destructor.
PuzzleDefinition::~PuzzleDefinition() { delete mpConnections; }

void PuzzleDefinition::SetPuzzleID(PUZZLE_ID id) {
    miId = id;
    char text[16];
    // Pads by prefix: 7 gives 007, 42 gives 042 and 150 stays 150. The buffer holds even the
    // longest int with the prefix.
    std::snprintf(text, sizeof(text), id < 10 ? "00%i" : (id < 100 ? "0%i" : "%i"), id);
    msIdText = text;
}

bool PuzzleDefinition::IsObstacle() const {
    int id = miId;
    return (id >= 34 && id <= 36) || (id >= 79 && id <= 81) || id == 246 || id == 247 || id == 249 || id == 250 ||
           (id >= 251 && id <= 253) || id == 263 || id == 264 || id == 265;
}

// The obstacles of IsObstacle without 79, 81 and 263. Kind 80 is both a changer and a destroyer,
// so the two predicates do not exclude each other. The lists are separate, and a new obstacle id
// may belong in both.
bool PuzzleDefinition::IsObstacle_Changer() const {
    int id = miId;
    return (id >= 34 && id <= 36) || id == 80 || id == 246 || id == 247 || id == 249 || id == 250 ||
           (id >= 251 && id <= 253) || id == 264 || id == 265;
}

bool PuzzleDefinition::IsCollectibleAtBoardFinish() const {
    if (miId == 38) return true;
    // Kind 38 has passed already whatever its level. Other kinds need exactly -1 free collections:
    // a coin (level 6) with the default of 0 is not collected.
    return miFreeCollections == -1 && (miLevel == 6 || miLevel == 7 || miLevel == 10);
}

const std::set<PUZZLE_ID>& PuzzleDefinition::GetAllChestsIds() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::set<PUZZLE_ID> kChests = [] {
        std::set<PUZZLE_ID> ids;
        for (PUZZLE_ID id = 103; id <= 120; ++id) ids.insert(id);
        return ids;
    }();
    return kChests;
}

void PuzzleDefinition::SetChanceToUnlockPuzzle(float chance) {
    mfChanceToUnlockPuzzle = chance;
    if (chance <= 0.f) {
        miLongChainsToUnlock = INT_MAX;
        return;
    }
    // A chance of 0.3 gives 3.33, rounded up to 4 long chains; a chance of 1 gives 1.
    double chains = std::ceil(1.0 / static_cast<double>(chance));
    // Converting a double beyond the int range is undefined, so a tiny chance such as 1e-10, which
    // asks for about ten billion chains, is capped first.
    miLongChainsToUnlock = chains >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(chains);
}

void PuzzleDefinition::AddConnectionToPuzzle(PUZZLE_ID id) { mpConnections->AddPuzzleConnection(id); }
void PuzzleDefinition::AddConnectionToPuzzle(const std::set<PUZZLE_ID>& ids) {
    mpConnections->AddPuzzleConnections(ids);
}
void PuzzleDefinition::AddConnectionToGroup(int group) { mpConnections->AddGroupConnection(group); }
void PuzzleDefinition::AddConnectionToGroup(const std::set<int>& groups) { mpConnections->AddGroupConnections(groups); }
void PuzzleDefinition::ClearConnections() { mpConnections->ClearConnection(); }

// Repeats are dropped because PlayPuzzleSound plays each entry, and a sound held twice would play
// twice. The order of first adding is kept.
void PuzzleDefinition::AddBackgroundSoundName(SoundName sound) {
    for (SoundName held : mvBackgroundSounds)
        if (held == sound) return;
    mvBackgroundSounds.push_back(sound);
}

void PuzzleDefinition::AddUnlockedBy(PUZZLE_ID id) {
    for (PUZZLE_ID held : mvUnlockedBy)
        if (held == id) return;
    mvUnlockedBy.push_back(id);
}

void PuzzleDefinition::AddSpecialProperty(SpecialProperty property) {
    int next = miSpecialProperties | property;
    // Only the pair the new property belongs to is checked. Adding RatRepeller (4) to a set
    // holding RatAttractor (1) would give 5 and is refused, while adding kSpecialProperty16 passes
    // whatever the set holds.
    bool rats = (property == RatAttractor || property == RatRepeller) && (next & RatAttractor) && (next & RatRepeller);
    bool wolves =
        (property == WolfAttractor || property == WolfRepeller) && (next & WolfAttractor) && (next & WolfRepeller);
    if (rats || wolves) {
        engine::log("PuzzleDefinition", engine::LogLevel::Debug,
                    rats ? "Puzzle with ID: %i has both RatAttractor and RatRepeller properties set!"
                         : "Puzzle with ID: %i has both WolfAttractor and WolfRepeller properties set!",
                    miId);
        return;
    }
    miSpecialProperties = next;
}

std::vector<int> PuzzleDefinition::GetSpecialPropertiesAsVector() const {
    std::vector<int> bits;
    // Splits the int into its single bits in rising order: 5 gives 1 and 4. Bits above 128 are
    // left out.
    for (int bit = 1; bit <= 128; bit <<= 1)
        if (miSpecialProperties & bit) bits.push_back(bit);
    return bits;
}

bool PuzzleDefinition::IsNotResearched() const {
    Profile* profile = Profile::GetInstance();
    return profile && miResearchTime > 0 && profile->GetPuzzleResearchStatus(miId) != kResearchStatusResearched;
}

int PuzzleDefinition::GetMinGroup() const {
    // The modifier counts only once the kind is researched: a base of 3 with modifier -1 gives 2,
    // while the value before research is returned unchanged.
    return IsNotResearched() ? miMinGroupBeforeResearch : miMinGroup + miMinGroupModifier;
}

int PuzzleDefinition::GetNextPuzzleCount() const { return IsNotResearched() ? miNextCountBeforeResearch : miNextCount; }

int PuzzleDefinition::GetResourceCount() const {
    return IsNotResearched() ? miResourceCountBeforeResearch : miResourceCount;
}

int PuzzleDefinition::GetExp() const { return WithBonus(miExp); }

int PuzzleDefinition::GetNextPuzzleExp() const { return WithBonus(miNextExp); }

float PuzzleDefinition::GetSeasonProbability(int season) const {
    return season >= 1 && season <= 4 ? mvSeasonProbabilities[season - 1] : 0.f;
}

void PuzzleDefinition::SetSeasonProbability(int season, float probability) {
    if (season >= 1 && season <= 4) mvSeasonProbabilities[season - 1] = probability;
}

std::string PuzzleDefinition::GetPngNameForDefaultGraphic() const {
    if (!mbSeasonalGraphics) return msPng;
    // Everything from the first dot on is replaced, so oak.png becomes oak_2.png.
    return StemOf(msPng) + "_2.png";
}

std::string PuzzleDefinition::GetPngNameForSmallGraphic() const {
    size_t dot = msPng.find('.');
    // Without a dot the suffix goes at the end.
    if (dot == std::string::npos) return msPng + "_small";
    return msPng.substr(0, dot) + "_small" + msPng.substr(dot);
}

engine::Sprite* PuzzleDefinition::CreateThisPuzzleSprite(bool withQuestionMark, bool hideLocked, bool small) const {
    Profile* profile = Profile::GetInstance();
    bool unlocked = profile && profile->IsPuzzleUnlocked(miId);
    // Without a profile nothing counts as unlocked, so a hidden almanac kind shows the bushes.
    // Kinds outside the almanac are drawn even when locked.
    if (hideLocked && !unlocked && mbInAlmanac) return engine::Sprite::createWithSpriteFrameName("bushes.png");
    std::string frame = GetPngNameForDefaultGraphic();
    // The suffix follows the seasonal one: oak.png of a seasonal kind becomes oak_2_small.png,
    // whereas GetPngNameForSmallGraphic starts from the plain name and gives oak_small.png.
    if (small) frame = StemOf(frame) + "_small.png";
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return nullptr;
    // The test of unlocked must come before the research status: it is true only with a profile,
    // and so guards the pointer used next.
    if (withQuestionMark && unlocked && miResearchTime > 0 &&
        profile->GetPuzzleResearchStatus(miId) == kResearchStatusNotStarted) {
        if (engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName("gui_almanac_questionmark.png")) {
            mark->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            // Cancels the parent's scale so the mark keeps its own size: a sprite at 0.5 gets a
            // mark at 2. A scale of 0 is skipped, as it would divide by zero.
            if (sprite->getScale() != 0.f) mark->setScale(1.f / sprite->getScale());
            engine::Size size = sprite->getContentSize();
            mark->setPosition(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
            sprite->addChild(mark);
        }
    }
    return sprite;
}

// Unlike the mark in CreateThisPuzzleSprite, this does not ask whether the kind is unlocked.
bool PuzzleDefinition::ShouldShowQuestionMark(const PuzzleDefinition* definition) {
    if (!definition || definition->miResearchTime < 1) return false;
    Profile* profile = Profile::GetInstance();
    return profile && profile->GetPuzzleResearchStatus(definition->miId) == kResearchStatusNotStarted;
}

std::string PuzzleDefinition::GetOpenedChestPngName() const {
    char name[48];
    // Level 3 gives chest_03_open.png. A level of -1 is printed as it is, giving
    // chest_-1_open.png.
    std::snprintf(name, sizeof(name), "chest_%02d_open.png", GetChestLevel());
    return name;
}

int PuzzleDefinition::GetChestLevel() const {
    if (!IsMap()) return miChestLevel;
    // Map 85 reads the level of chest 103. The chest's field is read directly, so no second lookup
    // follows.
    const PuzzleDefinition* chest = LookUp(GetAssociatedChestID());
    return chest ? chest->miChestLevel : -1;
}

void PuzzleDefinition::PlayPuzzleSound() const {
    AudioManager* audio = AudioManager::GetInstance();
    if (!audio) return;
    audio->PlaySoundFile(meSound, false, 0.f, 1.f);
    for (SoundName sound : mvBackgroundSounds) audio->PlaySoundFile(sound, false, 0.f, 1.f);
}

SoundName PuzzleDefinition::GetPuzzleLoopedSoundName(PUZZLE_ID id) {
    if (id == 246) return static_cast<SoundName>(93);
    // The same id range as IsMorpher; the two must change together.
    if (id >= 254 && id <= 262) return static_cast<SoundName>(108);
    if (id == 263) return static_cast<SoundName>(106);
    return kSoundNone;
}

// Pirates share one value and 264 lies just below them, while 247 lies above the ids of all other
// obstacles, which use their own id (34 to 265).
int PuzzleDefinition::GetObstaclePriority() const {
    if (IsPirate()) return -1000;
    if (miId == 247) return 1000;
    if (miId == 264) return -1001;
    return miId;
}

bool PuzzleDefinition::ArePuzzlesSimilar(const PuzzleDefinition* a, const PuzzleDefinition* b) {
    if (!a || !b) return false;
    // Similar is not the same as equal: two tiles of kind 36 are not similar, while pirates 251
    // and 253 are.
    return (a->IsPirate() && b->IsPirate()) || (a->IsMap() && b->IsMap()) || (a->miId == 264 && b->miId == 264);
}

bool PuzzleDefinition::CanBeTargetOfToolAction(VRNEventType action) const {
    return !(static_cast<int>(action) == 14 && miId == 253);
}

bool PuzzleDefinition::HasDerivationOfPuzzleID(PUZZLE_ID target) const { return Derives(this, target); }

bool PuzzleDefinition::IsDeepWaterBased() const {
    // These two kinds are ruled out before the walk, so they never count even if the line from 28
    // reaches them. Kind 28 itself does count, since a kind derives from itself.
    if (miId == 33 || miId == 121) return false;
    // Looked up each time: a pointer kept across a reload of the tile data would dangle.
    return Derives(LookUp(28), miId);
}

bool PuzzleDefinition::IsLowWaterBased() const {
    if (miId == 33 || miId == 121) return false;
    return Derives(LookUp(23), miId);
}

void PuzzleDefinition::ResetCurrentProbability() {
    int season = TimeFlowBar::mpInstance ? TimeFlowBar::mpInstance->GetCurrentSeason() : 1;
    // Any season outside 2 to 4 falls back to the first entry, so the index stays within the
    // array. This overwrites a value set by SetCurrentProbability.
    mfCurrentProbability = season >= 2 && season <= 4 ? mvSeasonProbabilities[season - 1] : mvSeasonProbabilities[0];
}

bool PuzzleSort(const PuzzleDefinition* a, const PuzzleDefinition* b) {
    // Strictly less, as a sort needs: two kinds with equal order compare false both ways.
    return a && b && a->GetAlmanacOrder() < b->GetAlmanacOrder();
}

bool IsNextPuzzleGroupInPreset(int group, const std::map<PUZZLE_ID, PuzzleDefinition*>& kinds) {
    for (const auto& entry : kinds)
        if (entry.second && entry.second->GetGroup() == group) return true;
    return false;
}

void PuzzleGroup::SetActivePuzzle(PUZZLE_ID id) {
    if (id == miActive) return;
    // Stored before the event goes out, so a listener that reads the group finds the new kind.
    // Setting the kind already active returns above and sends nothing.
    miActive = id;
    sendEvent(new VRNEvent("kVRNEventActivePuzzleInGroupChanged", kVRNEventActivePuzzleInGroupChanged,
                           new VRNEventData<std::pair<int, int>>(std::make_pair(miId, id))));
}

PUZZLE_ID PuzzleGroup::GetBasePuzzleID(PuzzleGroupID group) {
    // Group 102 gives tile 3, and in the next range group 112 gives tile 8.
    if (group >= 100 && group <= 104) return group - 99;
    if (group >= 110 && group <= 114) return group - 104;
    return 0;
}
