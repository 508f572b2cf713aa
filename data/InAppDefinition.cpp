/*
 * Fills one in-app record from its arguments and derives its text key from the id, so 7 is stored
 * along with "007".
 */
#include "data/InAppDefinition.h"

#include "data/DataKey.h"

// Lists and strings come in by value and are moved into the members, so a caller that hands over
// temporaries pays for no copy. The key is made from the parameter `id` rather than miID, so it
// doesn't depend on the order in which the members are declared.
InAppDefinition::InAppDefinition(int32_t id, InAppMode category, int priority, std::vector<int> unlockedInVillage,
                                 int sale, std::vector<BonusDesc> param1, std::string param2, int originalPrice,
                                 std::string storeDetail, bool active, bool downloadable, bool best, bool popular,
                                 std::string desc, std::vector<std::string> pngFilename,
                                 std::vector<std::string> bonusPng, std::string iosId, std::string androidId,
                                 std::string windows8Id)
    : miID(id),
      meCategory(category),
      miPriority(priority),
      mvUnlockedInVillage(std::move(unlockedInVillage)),
      miSale(sale),
      mvParam1(std::move(param1)),
      msParam2(std::move(param2)),
      miOriginalPrice(originalPrice),
      msStoreDetail(std::move(storeDetail)),
      mbActive(active),
      mbDownloadable(downloadable),
      mbBest(best),
      mbPopular(popular),
      msDesc(std::move(desc)),
      mvPngFilename(std::move(pngFilename)),
      mvBonusPng(std::move(bonusPng)),
      msIOSID(std::move(iosId)),
      msAndroidID(std::move(androidId)),
      msWindows8ID(std::move(windows8Id)),
      msIDKey(FormatDataKey(id)) {}
