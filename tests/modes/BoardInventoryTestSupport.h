#pragma once
// A field board scene of the sample world whose tool panel lists tools the cases choose, with
// sounds recorded with their pitch and the bus events of the panel counted.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/BoardTestSupport.h"
#include "board/GameRuleset.h"
#include "core/audio/AudioManager.h"
#include "core/audio/AudioManagerImpl.h"
#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "core/startup/Loading.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/TableView.h"
#include "modes/inventory/BoardInventoryNode.h"
#include "modes/scene/BoardScene.h"
#include "profile/Profile.h"
#include "shop/EntityTableCell.h"
#include "ui/WidgetTestSupport.h"

namespace inventorytest {

struct Played {
    std::string msName;
    float mfPitch;
};

/// The widget kit's recording audio, keeping each sound's pitch as well.
class PitchAudio : public widgettest::RecordingAudio {
public:
    explicit PitchAudio(std::vector<Played>* record) : RecordingAudio(&mvNames), mpRecord(record) {}
    int PlaySoundFile(AudioData* data, bool loop, bool muted, float passThrough, float pitch) override {
        RecordingAudio::PlaySoundFile(data, loop, muted, passThrough, pitch);
        mpRecord->push_back({data->GetFileName(), pitch});
        return static_cast<int>(mpRecord->size());
    }

private:
    std::vector<std::string> mvNames;
    std::vector<Played>* mpRecord;
};

/// Keeps every event of some types (their payloads are read while the event is delivered).
class EventLog {
public:
    explicit EventLog(std::initializer_list<VRNEventType> types)
        : mListener([this](VRNEventListenerFunctional*, const VRNEvent* event) {
              mvTypes.push_back(event->GetType());
              if (const auto* data = event->GetDataAs<ChangeToolDescriptionData>())
                  mvDescriptions.push_back({data->mpTool, data->mfDelay});
              if (const auto* data = event->GetDataAs<ToolBoughtData>()) mvBought.push_back(*data);
              return false;
          }) {
        for (VRNEventType type : types) registerListener(&mListener, type);
    }
    int Count(VRNEventType type) const {
        int n = 0;
        for (VRNEventType t : mvTypes) n += t == type;
        return n;
    }
    std::vector<VRNEventType> mvTypes;
    std::vector<std::pair<EntityDefinition*, float>> mvDescriptions;
    std::vector<ToolBoughtData> mvBought;

private:
    VRNEventListenerFunctional mListener;
};

class InventoryFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Loading::sbSaveInitialized = true;
        Profile::Create();
        LocalisationManager::Create();
        AudioManager::Create(std::make_unique<PitchAudio>(&mvSounds), 1.f, 1.f);
        for (int sound : {87, 89, 117, 118, 119, 122, 123, 124})
            AudioManager::GetInstance()->AddSoundToDictionary(sound, "sound_" + std::to_string(sound), 100.f);
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/tools.plist");
        // The cases say which tools the board can use.
        for (const auto& entry : Config::GetInstance()->GetToolDefinitions()) entry.second->mvActions.clear();
    }
    void TearDown() override {
        boardtest::LeaveBoardScene(mWorld);
        AudioManager::Cleanup();
        LocalisationManager::Cleanup();
        Profile::Cleanup();
        Loading::sbSaveInitialized = false;
    }
    EntityDefinition* Tool(int id) const { return Config::GetInstance()->GetToolDefinition(id); }
    /// Gives the tool a switch of two tiles, which the board always offers and which waits for its
    /// picks: a tool used from the panel becomes the current tool and is not paid yet.
    void MakeUsable(int id) { Tool(id)->AddAction(ActionDesc{60, 0.f, 0.f}); }
    /// Offers the tools (unlocked, in their priority order) and opens a field of the ruleset; the
    /// other field tools move to the mine for the case.
    void OpenField(std::initializer_list<int> tools) {
        Profile* profile = Profile::GetInstance();
        for (int id : tools) {
            profile->UnlockTool(id);
            profile->SetToolQuantity(id, 0);  // a new profile holds a few; the cases say what is held
        }
        for (const auto& entry : Config::GetInstance()->GetToolDefinitions())
            if (std::find(tools.begin(), tools.end(), entry.first) == tools.end() &&
                entry.second->meBoardMode != kBoardModeSea)
                entry.second->meBoardMode = kBoardModeMine;
        GameRuleset* ruleset = mWorld.Ruleset();
        ruleset->mbAllToolsOffered = true;
        ruleset->PreprocessToolsEntities();
        mpScene = BoardScene::sceneWithRuleset(kBoardModeField, kSceneTypeNone, ruleset, -1);
        mWorld.Harness().runScene(mpScene);
        mWorld.Harness().runFor(2.5f);  // the calendar lands and the board waits
        mpInventory = mpScene->GetInventory();
        ASSERT_NE(mpInventory, nullptr);
        ASSERT_EQ(mpScene->GetBoard()->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
    }
    engine::TableViewCell* Row(int row) const { return mpInventory->GetToolListView()->cellAtIndex(row); }
    EntityTableCell* Cell(int index) const {
        engine::TableViewCell* row = Row(index / 2);
        return row ? dynamic_cast<EntityTableCell*>(row->getChildByTag(BoardInventoryNode::kFirstCellTag + index % 2))
                   : nullptr;
    }
    /// The world point of a cell's centre.
    engine::Vec2 CellCentre(int index) const {
        EntityTableCell* cell = Cell(index);
        return cell->convertToWorldSpace(
            engine::Vec2(cell->getContentSize().width / 2.f, cell->getContentSize().height / 2.f));
    }
    int IndexOfTool(int id) const {
        const auto& tools = mpInventory->GetTools();
        for (size_t i = 0; i < tools.size(); ++i)
            if (tools[i]->miID == id) return static_cast<int>(i);
        return -1;
    }
    int Plays(int sound) const {
        int n = 0;
        const std::string name = "sound_" + std::to_string(sound) + ".";
        for (const Played& played : mvSounds) n += played.msName.rfind(name, 0) == 0;
        return n;
    }

    boardtest::SampleWorld mWorld;
    BoardScene* mpScene = nullptr;
    BoardInventoryNode* mpInventory = nullptr;
    std::vector<Played> mvSounds;
};

}  // namespace inventorytest
