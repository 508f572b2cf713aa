#include "data/ResourceDefinition.h"

#include <algorithm>
#include <cmath>

#include "data/Config.h"
#include "data/PuzzleDefinition.h"

namespace {

// Floor and ceiling of a real sell value, which never leaves 0 .. maximum, as a price.
int WholeValue(double value) { return static_cast<int>(std::clamp(value, -2147483648.0, 2147483647.0)); }

}  // namespace

void ResourceDefinition::IncreaseSellValue() {
    mfRealCurrentSellValue += mfSellValueRise;
    if (!(mfRealCurrentSellValue < static_cast<float>(miMaxSellValue))) {
        mfRealCurrentSellValue = static_cast<float>(miMaxSellValue);
    }
    int whole = WholeValue(std::floor(mfRealCurrentSellValue));
    if (whole > miCurrentSellValue) miCurrentSellValue = whole;
    CorrectSellValue();
}

void ResourceDefinition::DecreaseSellValue() {
    mfRealCurrentSellValue -= mfSellValueFall;
    if (!(mfRealCurrentSellValue > 0.f)) mfRealCurrentSellValue = 0.f;
    int whole = WholeValue(std::ceil(mfRealCurrentSellValue));
    if (whole < miCurrentSellValue) miCurrentSellValue = whole;
    CorrectSellValue();
}

void ResourceDefinition::CorrectSellValue() {
    miCurrentSellValue = std::min(miCurrentSellValue, miMaxSellValue);
    if (miCurrentSellValue <= 0) miCurrentSellValue = 0;
}

int ResourceDefinition::GetTotalCashinValue(int count) const {
    if (count < 1) return 0;
    // A long sale of a dear resource adds up in 64 bits and stops at the int range.
    long long total = miCurrentSellValue;
    if (count >= 2 && mfRealCurrentSellValue > 0.f) {
        int price = miCurrentSellValue;
        float real = mfRealCurrentSellValue;
        for (int unit = 1; unit < count; ++unit) {
            float before = real;
            real -= mfSellValueFall;
            if (!(real > 0.f)) real = 0.f;
            price = std::min(price, WholeValue(std::ceil(real)));
            if (real == before) {
                // The value no longer moves (no fall, or one too small for the float): every
                // remaining unit sells at this price, so a huge count needs no walk.
                total += static_cast<long long>(price) * (count - unit);
                break;
            }
            total += price;
            if (real == 0.f) break;
        }
    }
    return static_cast<int>(std::min<long long>(total, 2147483647LL));
}

PUZZLE_ID ResourceDefinition::GetMyPuzzleID() const {
    Config* config = Config::GetInstance();
    const PuzzleDefinition* puzzle = config ? config->GetGlobalPuzzleDefinitionFromGroup(miProducingGroup) : nullptr;
    return puzzle ? puzzle->GetPuzzleID() : 0;
}
