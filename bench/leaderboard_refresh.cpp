// One refresh of the friends leaderboard (LeaderboardTab::refresh(true)) over 500 friends' kingdom
// records: the cache's list copied, the player's record from the save appended, the validity filter,
// the ranking sort and the table's reload with the visible rows' setData; beside the same steps in
// plain code: the same copy, own record, filter and std::sort on the same key, and setData on as
// many rows directly, without the table view.
// Goal: within 1.5x.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "BenchGameSupport.h"
#include "BenchReporter.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/scene/SpriteFrameCache.h"
#include "online/ServerDataManager.h"
#include "online/ServerKingdomData.h"
#include "quests/LeaderboardTab.h"
#include "quests/LeaderboardTableRow.h"

namespace {

constexpr int kFriends = 500;

// The launched game with a filled friends list, the tab, and as many loose rows as the tab shows,
// so that both benchmarks can fill the same number of rows.
struct World : gamebench::LaunchedGame {
    World() : LaunchedGame("leaderboard") {
        for (const char* atlas : {"Atlases/gui.plist", "Atlases/coatOfArms.plist", "Atlases/tools.plist",
                                  "Atlases/Animations_Village.plist"})
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
        ServerDataManager* server = ServerDataManager::GetInstance();
        server->setUserID("u-me");
        server->setUserName("Me");
        for (int i = 0; i < kFriends; ++i) {
            ServerKingdomData kingdom;
            kingdom.UserID = "u-" + std::to_string(i);
            kingdom.Name = "Friend " + std::to_string(i);
            kingdom.IsMale = i % 2 == 0;
            // KingdomLevel follows from Level here, since 40 is a multiple of 5, so friends of
            // equal level tie on both and Score decides. 37 shares no factor with 1000, so the 500
            // scores all differ.
            kingdom.Level = 1 + i % 40;
            kingdom.KingdomLevel = 1 + i % 5;
            kingdom.Score = (i * 37) % 1000;
            // Every tenth has no kingdom name yet: not valid, filtered out.
            kingdom.KingdomName = i % 10 == 9 ? std::string() : "Vale " + std::to_string(i);
            kingdom.CrestDescription = {"200,40,40", "coat_srlogo.png", "40,40,200"};
            kingdom.Puzzles = {1, 2, 3, 4, 5, 6, 7, 8};
            server->mvFriendsKingdomData.push_back(kingdom);
        }
        tab = LeaderboardTab::create(750.f, 540.f);
        // The benchmarks empty the autorelease pool after each iteration; this reference, like
        // those on the rows below, keeps the object alive through that.
        tab->retain();
        // Counts the cells the table holds at the moment, leaving out cell 0; a null result is a
        // cell that is not there now.
        for (int i = 1; i < tab->GetTableView()->getNumberOfCells(); ++i)
            if (tab->GetTableView()->cellAtIndex(i)) ++visibleRows;
        for (int i = 0; i < visibleRows; ++i) {
            rows.push_back(LeaderboardTableRow::create(static_cast<unsigned>(i + 1)));
            rows.back()->retain();
        }
    }
    // Gives back the references taken in the constructor. This body runs before the base
    // destructor, so they go while the launched game is still up.
    ~World() {
        for (LeaderboardTableRow* row : rows) row->release();
        tab->release();
    }
    LeaderboardTab* tab = nullptr;
    int visibleRows = 0;
    std::vector<LeaderboardTableRow*> rows;
};

// Borrowed: points to main's local World, set before the benchmarks run and nulled before that
// object ends.
World* gWorld = nullptr;

void BM_TabRefresh(benchmark::State& state) {
    for (auto _ : state) {
        gWorld->tab->refresh(true);
        state.PauseTiming();
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFriends);
}
BENCHMARK(BM_TabRefresh)->Unit(benchmark::kMicrosecond);

void BM_PlainRefresh(benchmark::State& state) {
    ServerDataManager* server = ServerDataManager::GetInstance();
    // Lives outside the loop because the rows are given addresses of its elements; those hold
    // until the next iteration moves a new vector in.
    std::vector<ServerKingdomData> list;
    for (auto _ : state) {
        std::vector<ServerKingdomData> kingdoms = server->getFriendsKingdomData(true);
        // Null means there is no own record, and the list is then ranked without it.
        if (std::unique_ptr<ServerKingdomData> own = server->createKingdomDataForCurrentUser())
            kingdoms.push_back(std::move(*own));
        kingdoms.erase(std::remove_if(kingdoms.begin(), kingdoms.end(),
                                      [](const ServerKingdomData& record) { return !record.isValid(); }),
                       kingdoms.end());
        // Greater-than on the tuples ranks from the highest down. Friends 1 and 41 both have level
        // 2 and kingdom level 2, so their scores, 37 and 517, put 41 first. UserID settles full
        // ties, which keeps the order repeatable.
        std::sort(kingdoms.begin(), kingdoms.end(), [](const ServerKingdomData& a, const ServerKingdomData& b) {
            return std::tie(a.Level, a.KingdomLevel, a.Score, a.UserID) >
                   std::tie(b.Level, b.KingdomLevel, b.Score, b.UserID);
        });
        list = std::move(kingdoms);
        for (size_t i = 0; i < gWorld->rows.size() && i < list.size(); ++i)
            gWorld->rows[i]->setData(static_cast<int>(i + 1), &list[i]);
        state.PauseTiming();
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFriends);
}
BENCHMARK(BM_PlainRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    engine::setLogLevel(engine::LogLevel::Error);
    RecordingReporter reporter;
    // Copied out of the World, which is destroyed before the results are printed.
    int visible = 0;
    {
        World world;
        gWorld = &world;
        visible = world.visibleRows;
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        gWorld = nullptr;
    }
    auto s = [&reporter](const char* name) { return reporter.seconds(name); };
    if (s("BM_TabRefresh") > 0 && s("BM_PlainRefresh") > 0) {
        std::printf("\none refresh of 500 friends, %d rows shown: %8.1f us\n", visible, s("BM_TabRefresh") * 1e6);
        std::printf("the same steps in plain code:          %8.1f us\n", s("BM_PlainRefresh") * 1e6);
        std::printf("ratio %.2f (goal: within 1.5x)\n", s("BM_TabRefresh") / s("BM_PlainRefresh"));
    }
    return 0;
}
