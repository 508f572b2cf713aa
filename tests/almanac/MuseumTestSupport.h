#pragma once
// The museum suites' set-up over the almanac's: the atlases of the collections, tiles and workers,
// the silhouettes' program as the game builds it at start, collections given with some of their
// items found, and the rows of a museum page.

#include "AlmanacTestSupport.h"
#include "almanac/MuseumTab.h"
#include "almanac/MuseumTabCell.h"
#include "core/effects/CustomShaderManager.h"
#include "engine/scene/SpriteFrameCache.h"

namespace almanactest {

class MuseumTest : public AlmanacTest {
protected:
    void SetUp() override {
        AlmanacTest::SetUp();
        auto* frames = engine::SpriteFrameCache::getInstance();
        for (const char* atlas :
             {"Atlases/collections_field.plist", "Atlases/collections_mine.plist", "Atlases/collections_sea.plist",
              "Atlases/puzzles.plist", "Atlases/Animations_Puzzles.plist", "Atlases/workers.plist"})
            frames->addSpriteFramesWithFile(atlas);
        mbOwnShaders = CustomShaderManager::GetInstance() == nullptr;
        if (mbOwnShaders) CustomShaderManager::Create();
    }
    void TearDown() override {
        if (mbOwnShaders) CustomShaderManager::Cleanup();
        AlmanacTest::TearDown();
    }

    /// Unlocks the collection with its first `found` items found.
    static void Give(int id, int found, bool taken = false) {
        profile()->UnlockCollection(id);
        for (int i = 0; i < 5; ++i) profile()->SetCollectionItemFound(id, i, i < found);
        profile()->SetCollectionRewardTaken(id, taken);
    }
    static MuseumTabCell* Row(MuseumTab* page, int index) {
        engine::TableViewCell* cell = page->GetTableView()->cellAtIndex(index);
        return cell ? dynamic_cast<MuseumTabCell*>(cell->getChildByTag(MuseumTab::kRowTag)) : nullptr;
    }

    bool mbOwnShaders = false;
};

}  // namespace almanactest
