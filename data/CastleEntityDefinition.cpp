/*
 * Computes a castle's or decoration's price from the state of its land, and keeps the text key in
 * step with the id.
 */
#include "data/CastleEntityDefinition.h"

#include <cstdint>

#include "data/Config.h"
#include "data/DataKey.h"
#include "kingdom/LandDefinition.h"
#include "kingdom/LandSave.h"

int CastleEntityDefinition::GetBuyNowPrice() const {
    if (mbCastle) return miBuyNowPrice;
    Config* config = Config::GetInstance();
    const LandDefinition* land = config ? config->GetLandDefinition(miLandID) : nullptr;
    // Without a configuration, land or land save there is no count to add, so the base price
    // stands.
    if (!land || !land->GetLandSave()) return miBuyNowPrice;
    // Widened so that a long-played land cannot wrap the price round to a bargain.
    long long price = static_cast<long long>(miBuyNowPrice) +
                      static_cast<long long>(land->GetLandSave()->getBuiltDecorationsCount()) *
                          static_cast<long long>(config->miLandDecoPriceRise);
    // A base of 100 with 3 decorations built and a rise of 20 gives 160.
    if (price > INT32_MAX) return INT32_MAX;
    if (price < INT32_MIN) return INT32_MIN;
    return static_cast<int>(price);
}

void CastleEntityDefinition::SetID(int id) {
    miID = id;
    msIDKey = FormatDataKey(id);
}
