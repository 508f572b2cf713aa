#pragma once
// A collection of five items found in the chests of one chest level and mode, shown in the museum
// ("Config/collections.csv"). Which items the player found lives in the profile.

#include <string>
#include <vector>

#include "core/helpers/StableOrder.h"
#include "data/BoardMode.h"
#include "data/RewardType.h"

class CollectionDefinition {
public:
    CollectionDefinition(int id, int chestLevel, BoardMode mode, int order, std::string name,
                         std::vector<std::string> itemPictures, std::vector<int> itemZOrders, RewardType rewardType,
                         int rewardId, float rewardAmount, bool stackedItems)
        : miID(id),
          miChestLevel(chestLevel),
          meBoardMode(mode),
          miOrder(order),
          msName(std::move(name)),
          mvItemPictures(std::move(itemPictures)),
          mvItemZOrders(std::move(itemZOrders)),
          meRewardType(rewardType),
          miRewardID(rewardId),
          mfRewardAmount(rewardAmount),
          mbStackedItems(stackedItems) {}

    /// The amount; an experience reward adds the profile's experience bonus on it, rounded up.
    float getRewardCount() const;

    int miID;
    int miChestLevel;
    BoardMode meBoardMode;
    /// Museum order, ascending.
    int miOrder;
    std::string msName;
    std::vector<std::string> mvItemPictures;
    std::vector<int> mvItemZOrders;
    RewardType meRewardType;
    /// A CurrencyType or a tile id, by reward type.
    int miRewardID;
    /// For an experience bonus (6) the fraction added to the player's bonus.
    float mfRewardAmount;
    /// The museum draws the items over each other instead of side by side.
    bool mbStackedItems;
    /// The lists by chest level iterate in the order of the table's rows.
    CreationNumber mCreation;
};
